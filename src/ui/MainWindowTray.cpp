// The tray icon, its menu and animation, and minimising into it.
#include "lists/ReminderListButtons.h"
#include "lists/ReminderListCells.h"
#include "lists/ReminderListOrder.h"
#include "rules/SoundFileRules.h"
#include "rules/TimeFields.h"
#include "schedule/AdjustTimeMenu.h"
#include "store/DataFile.h"
#include "store/Formats.h"
#include "store/IniFile.h"
#include "store/MessageBoxes.h"
#include "store/ProgramDir.h"
#include "store/Settings.h"
#include "ui/Help.h"
#include "ui/Hints.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowTexts.h"
#include "ui/OneTimeEditor.h"
#include "ui/Pictures.h"
#include "ui/PreferencesDialog.h"
#include "ui/RepeatingEditor.h"
#include "ui/RepeatingEditorSpinEdit.h"
#include "ui/ScreenFit.h"
#include "ui/Splash.h"
#include "ui/TabSet.h"
#include "ui/UserFormats.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <string_view>

namespace nudgeon {
namespace {

constexpr int TrayClickDelayMs = 400;
constexpr int AnimationIntervalMs = 600;

} // namespace

void TMainForm::CreateTray()
{
    TrayMenu = new QMenu(this);
    TrayMenu->setObjectName("TrayMenu");
    QAction* show = TrayMenu->addAction(TrayMenuCaptions[0]);
    show->setObjectName("mnuShowNudgeon");
    QAction* exit = TrayMenu->addAction(TrayMenuCaptions[1]);
    exit->setObjectName("Exit1");
    connect(show, &QAction::triggered, this, &TMainForm::mnuShowNudgeonClick);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    TrayIcon = new QSystemTrayIcon(AlarmClockIcon(), this);
    TrayIcon->setContextMenu(TrayMenu);
    animationTimer_ = new QTimer(this);
    connect(animationTimer_, &QTimer::timeout, this, &TMainForm::AdvanceTrayFrame);
    // A single click waits to be sure it is not the start of a double-click.
    trayClickTimer_ = new QTimer(this);
    trayClickTimer_->setSingleShot(true);
    trayClickTimer_->setInterval(TrayClickDelayMs);
    connect(trayClickTimer_, &QTimer::timeout, this, &TMainForm::mnuShowNudgeonClick);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
                    trayClickTimer_->start();
                else if (reason == QSystemTrayIcon::DoubleClick)
                    TrayIconDblClick();
            });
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

void TMainForm::TrayIconDblClick()
{
    trayClickTimer_->stop();
    RestoreFromTray();
}

void TMainForm::SetUpTrayIcon()
{
    TrayIcon->setVisible(UseTray);
    if (AnimateTrayIcon) {
        LoadAndAnimateIcons();
        trayFrame_ = 1;
        animationTimer_->start();
    } else {
        animationTimer_->stop();
        trayFrame_ = 0;
    }
    TrayIcon->setIcon(AlarmClockIcon(trayFrame_));
}

void TMainForm::LoadAndAnimateIcons()
{
    animationTimer_->setInterval(AnimationIntervalMs);
}

void TMainForm::AdvanceTrayFrame()
{
    trayFrame_ = trayFrame_ % AnimationFrameCount + 1;
    if (TrayIcon->isVisible())
        TrayIcon->setIcon(AlarmClockIcon(trayFrame_));
}

void TMainForm::HideInTray()
{
    if (!TrayIcon->isVisible() || !SystemTrayAvailable())
        return;
    inTray_ = true;
    hide();
}

void TMainForm::RestoreFromTray()
{
    const bool wasAway = inTray_ || isMinimized() || !isVisible();
    inTray_ = false;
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
