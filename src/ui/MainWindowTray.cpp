// The tray icon's requests, and minimising into the tray.
#include "store/Settings.h"
#include "ui/MainWindow.h"

namespace nudgeon {

void TMainForm::CreateTray()
{
    // Exit goes through close(), so closeEvent and FormCloseQuery still run, and a failed save can
    // keep the program open.
    TrayIcon = new TTrayIcon(this);
    connect(TrayIcon, &TTrayIcon::ShowRequested, this, &TMainForm::mnuShowNudgeonClick);
    connect(TrayIcon, &TTrayIcon::ExitRequested, this, &QWidget::close);
}

void TMainForm::ExitClick()
{
    close();
}

void TMainForm::MinimizebuttonClick()
{
    showMinimized();
}

void TMainForm::mnuShowNudgeonClick()
{
    RestoreFromTray();
}

void TMainForm::SetUpTrayIcon()
{
    TrayIcon->SetUp(UseTray, AnimateTrayIcon);
}

void TMainForm::HideInTray()
{
    // Hiding with no visible icon or no tray would leave the window with no way back.
    if (!TrayIcon->isVisible() || !SystemTrayAvailable())
        return;
    inTray_ = true;
    hide();
}

void TMainForm::RestoreFromTray()
{
    const bool wasAway = inTray_ || isMinimized() || !isVisible();
    inTray_ = false;
    // A window that is already up is only raised, because showNormal would also undo a maximized
    // state.
    if (!wasAway) {
        raise();
        activateWindow();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

} // namespace nudgeon
