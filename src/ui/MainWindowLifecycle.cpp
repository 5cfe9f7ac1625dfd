// The main window's start, first showing, window events and closing.
#include "lists/ReminderListButtons.h"
#include "store/DataFile.h"
#include "store/IniFile.h"
#include "store/MessageBoxes.h"
#include "store/Settings.h"
#include "ui/AboutBox.h"
#include "ui/Hints.h"
#include "ui/MainWindow.h"
#include "ui/OneTimeEditor.h"
#include "ui/PreferencesDialog.h"
#include "ui/RepeatingEditor.h"
#include "ui/TabSet.h"
#include "ui/UserFormats.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <chrono>
#include <exception>

namespace nudgeon {
namespace {

// The private message the first activation posts to go into the tray.
const QEvent::Type GoToTrayEvent = static_cast<QEvent::Type>(QEvent::User + 43);

// The events by which a window learns that the window manager has framed it.
bool IsFrameEvent(QEvent::Type type)
{
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate ||
           type == QEvent::Expose;
}

} // namespace

void TMainForm::FormCreate()
{
    SetUpProgramFormats();
    firstActivation_ = true;
    ShowTime(FormatDateTime("hh:mm:ssam/pm", Now()));
    ReadSettings(settingsFile_);
    ProcessMessages();
    SetUpTrayIcon();
    SetHintsEnabled(UseHints);
    // The single-instance guard holds this folder: a new file of a save is no one's any more.
    dataStore_.RemoveAbandonedSaves();
    RemoveAbandonedSaves(settingsFile_, std::chrono::seconds(0));
    // Reload empties both lists and reads the data file, keeping what was read on an error.
    engine_->Reload();
    // What came due since the last run is shown by the first tick.
    if (const auto lastSeen = dataStore_.LastSeenBeforeStart())
        engine_->TimeLostSince(*lastSeen);
    AlarmGrid->RowsChanged();
    RepeatingAlarmGrid->RowsChanged();
    if (AlarmGrid->RowCount() > 1)
        AlarmGrid->SetRow(1);
    if (RepeatingAlarmGrid->RowCount() > 1)
        RepeatingAlarmGrid->SetRow(1);
    TabSet->setCurrentIndex(0);
    TabSetClick();
    closing_ = false;
    StartAutoSync();
}

void TMainForm::FormActivate()
{
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    AlarmGrid->FitDesignToClient();
    RepeatingAlarmGrid->FitDesignToClient();
    try {
        RestorePlacement(*this, settingsFile_);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
    if (ShowState == StartupShowState::Minimized) {
        if (UseTray && SystemTrayAvailable())
            QCoreApplication::postEvent(this, new QEvent(GoToTrayEvent));
        else
            showMinimized();
    } else {
        show();
        raise();
    }
    SetButtons();
    Timer1->start();
}

bool TMainForm::FormCloseQuery()
{
    closing_ = true;
    // The placement is a convenience; failing to keep it must not keep the program open. A
    // settings file that could not be read is left as it is (the user was told at start).
    try {
        if (ProfileReadProblem(settingsFile_).empty())
            nudgeon::SavePlacement(*this, settingsFile_);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
    // A data file that could not be read is not saved over; unchanged lists have nothing to keep.
    const bool refused = !dataStore_.SaveRefusal().empty();
    if (refused && !engine_->HasUnsavedChanges())
        return true;
    try {
        dataStore_.SaveToDisk(AlarmGrid->Rows().Reminders(),
                              RepeatingAlarmGrid->Rows().Reminders());
    } catch (const std::exception& error) {
        // Such a file refuses every save of this run: the user must still be able to quit.
        if (refused)
            return AskConfirm(std::string(error.what()) +
                              "\n\nQuit anyway? The changes made since Nudgeon started will "
                              "be lost.");
        ShowErrorBox(QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    Timer1->stop();
    // Up to the last moment: what fired in the minute before is not missed at the next start.
    dataStore_.NoteRunning(Now());
    TrayIcon->hide();
    event->accept();
    QApplication::quit();
}

bool TMainForm::event(QEvent* event)
{
    // The first showing stands for the first activation: a window manager may never
    // activate the window, and the tick must start all the same.
    if (event->type() == QEvent::Show && firstActivation_)
        QMetaObject::invokeMethod(this, &TMainForm::FormActivate, Qt::QueuedConnection);
    if (wantedOuter_ && IsFrameEvent(event->type()) && !FrameMargins().isNull())
        QMetaObject::invokeMethod(this, &TMainForm::ApplyWantedBounds, Qt::QueuedConnection);
    if (event->type() == GoToTrayEvent) {
        HideInTray();
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon->isVisible())
        QMetaObject::invokeMethod(this, &TMainForm::HideInTray, Qt::QueuedConnection);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (closing_)
        return;
    // Once the pending events have run, the lists have their new size too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closing_)
                return;
            AlarmGrid->AdjustColumnWidths();
            RepeatingAlarmGrid->AdjustColumnWidths();
        },
        Qt::QueuedConnection);
}

int TMainForm::ShownPage() const
{
    return Notebook->currentIndex();
}

void TMainForm::TabSetClick()
{
    if (Notebook->currentIndex() != TabSet->currentIndex())
        Notebook->setCurrentIndex(TabSet->currentIndex());
    else
        NotebookPageChanged();
}

void TMainForm::NotebookPageChanged()
{
    Grid(ShownPage() == 0 ? ReminderListId::OneTime : ReminderListId::Repeating)
        .AdjustColumnWidths();
    SetButtons();
}

void TMainForm::SetButtons()
{
    const ButtonStates states =
        SetButtonsStates(ShownPage() == 0 ? ReminderListId::OneTime : ReminderListId::Repeating,
                         AlarmGrid->RowCount(), RepeatingAlarmGrid->RowCount());
    AddAlarmButton->setEnabled(states.AddEnabled);
    EditAlarmButton->setEnabled(states.EditEnabled);
    DeleteAlarmButton->setEnabled(states.DeleteEnabled);
    CloneButton->setVisible(states.CloneVisible);
    CloneButton->setEnabled(states.CloneEnabled);
    AdjustTimeButton->setVisible(states.AdjustTimeVisible);
    AdjustTimeButton->setEnabled(states.AdjustTimeEnabled);
    if (states.FixAlarmGridHeader)
        AlarmGrid->SetFixedRows(1);
    if (states.FixRepeatingAlarmGridHeader)
        RepeatingAlarmGrid->SetFixedRows(1);
}

} // namespace nudgeon
