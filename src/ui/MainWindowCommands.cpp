// The main window's reminder commands: New, Edit, Delete, Clone, the purges, the dialogs of
// the menus.
#include "rules/SoundFileRules.h"
#include "rules/TimeFields.h"
#include "schedule/AdjustTimeMenu.h"
#include "store/DataFile.h"
#include "store/Formats.h"
#include "store/MessageBoxes.h"
#include "store/Settings.h"
#include "ui/AboutBox.h"
#include "ui/Help.h"
#include "ui/MainWindow.h"
#include "ui/OneTimeEditor.h"
#include "ui/PreferencesDialog.h"
#include "ui/RepeatingEditor.h"
#include "ui/RepeatingEditorSpinEdit.h"
#include "ui/ScreenFit.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <exception>
#include <utility>

namespace nudgeon {
namespace {

// The page the Online menu opens.
const QUrl ProjectWebsite("https://nudgeon.app/");

// The lists show minutes: seconds in a proposed time would only delay the firing unseen.
TDateTime WholeMinute(TDateTime value)
{
    // Seconds are dropped and the date kept: 14:32:47 becomes 14:32:00 of the same day.
    const TimeParts time = DecodeTime(value);
    return DateOf(value) + EncodeTime(time.hour, time.minute);
}

// Stops the tick while a command has a dialog or question open, and restarts it however the
// command ends.
class TickPause {
public:
    // The timer is stopped on construction and started on destruction, so it restarts on every way
    // out of the scope, including the early return of a cancelled editor and an exception.
    explicit TickPause(QTimer& timer) : timer_(timer) { timer_.stop(); }
    ~TickPause() { timer_.start(); }
    TickPause(const TickPause&) = delete;
    TickPause& operator=(const TickPause&) = delete;

private:
    QTimer& timer_;
};

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::unique_ptr<TReminder> OneTimeReminderFrom(const TEditAlarmExact& editor)
{
    return TReminder::CreateOneTime(rkOneTime, editor.AlarmTime,
                                    editor.Descript->text().toStdString(), editor.SoundFile,
                                    editor.EventType);
}

} // namespace

void TMainForm::RunCommand(const std::function<void()>& command)
{
    // Only std::exception is caught; anything else passes on to the caller.
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
}

void TMainForm::AddAlarmButtonClick()
{
    // SetButtons runs only when the add ended without an error.
    RunCommand([this] {
        if (ShownPage() == 0)
            AddNormal();
        else
            AddRepeating();
        SetButtons();
    });
}

void TMainForm::EditAlarmButtonClick()
{
    RunCommand([this] {
        if (ShownPage() == 0)
            EditNormal();
        else
            EditRepeating();
        SetButtons();
    });
}

void TMainForm::AddNormal()
{
    // The tick stays stopped for the whole life of the editor, and starts again when this method
    // returns.
    TickPause pause(*Timer1);
    TEditAlarmExact editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = KeptSoundFile(DefaultWaveFile);
    // Five minutes from now, on tomorrow's date when that passes midnight.
    const TDateTime proposed = WholeMinute(AddMinutes(5, Now()));
    // The time text is written in the system's formats, and the program's formats are put back
    // before anything else is formatted.
    UseSystemFormats();
    editor.TimeEdit->setText(FromUtf8(FormatDateTime("t", TimeOf(proposed))));
    UseProgramFormats();
    editor.SetCalendarDate(DateOf(proposed));
    editor.EventType = DefaultEventType;
    // Only a result of 1 adds the reminder; any other result leaves the list unchanged.
    if (ExecDialog(editor) != 1)
        return;
    commands_->AddOneTime(OneTimeReminderFrom(editor));
    AlarmGrid->RowsChanged();
}

void TMainForm::EditNormal()
{
    const int row = AlarmGrid->Row();
    // Row 0 is never taken as a reminder, so a row below 1 means nothing is chosen; std::as_const
    // makes the call go to the const Rows.
    const TReminder* reminder = row >= 1 ? std::as_const(*AlarmGrid).Rows().Reminder(row) : nullptr;
    if (reminder == nullptr)
        return;
    TickPause pause(*Timer1);
    TEditAlarmExact editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = reminder->SoundFile;
    UseSystemFormats();
    std::string time = FormatDateTime("t", reminder->AlarmTimeOfDay());
    // An empty time text falls back to the current time, so the editor never opens with a blank
    // time.
    if (time.empty())
        time = FormatDateTime("t", CurrentTime());
    editor.TimeEdit->setText(FromUtf8(time));
    UseProgramFormats();
    // If the editor does not take the stored date, today's date is used.
    if (!editor.SetCalendarDate(reminder->AlarmDate()))
        editor.SetCalendarDate(Today());
    editor.EventType = reminder->EventType;
    editor.Descript->setText(FromUtf8(reminder->Description));
    if (ExecDialog(editor) != 1)
        return;
    // The reminder built from the editor is a temporary that lives only for this call, and
    // EditOneTime receives it by reference.
    commands_->EditOneTime(row, *OneTimeReminderFrom(editor));
    AlarmGrid->RowsChanged();
    AlarmGrid->RepaintNow();
}

namespace {

std::unique_ptr<TReminder> RepeatingReminderFrom(const TEditAlarmRepeating& editor)
{
    // "Once per day" is stored as a RepeatEvery of 0; EditRepeating reads 0 back as that choice.
    const std::int32_t repeatEvery =
        editor.OncePerDayCheck->isChecked() ? 0 : editor.RepeatEverySpinner->Value();
    return TReminder::CreateRepeating(rkRepeating, editor.StartTime, editor.UntilTime->isChecked(),
                                      editor.EndTime, editor.DaysSpec, repeatEvery,
                                      editor.Descript->text().toStdString(), editor.SoundFile,
                                      editor.EventType);
}

} // namespace

void TMainForm::AddRepeating()
{
    TickPause pause(*Timer1);
    TEditAlarmRepeating editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = KeptSoundFile(DefaultWaveFile);
    // The start is the current time to the minute, and the until time is an hour later: 09:15
    // gives 10:15.
    const TDateTime start = WholeMinute(CurrentTime());
    editor.TimeEdit->setText(FromUtf8(UserTimeText(start)));
    editor.UntilTimeEdit->setText(FromUtf8(UserTimeText(AddMinutes(60, start))));
    editor.DaysSpec = "12345";
    editor.EventType = DefaultEventType;
    if (ExecDialog(editor) != 1)
        return;
    commands_->AddRepeating(RepeatingReminderFrom(editor));
    RepeatingAlarmGrid->RowsChanged();
}

void TMainForm::EditRepeating()
{
    const int row = RepeatingAlarmGrid->Row();
    const TReminder* reminder =
        row >= 1 ? std::as_const(*RepeatingAlarmGrid).Rows().Reminder(row) : nullptr;
    if (reminder == nullptr)
        return;
    TickPause pause(*Timer1);
    TEditAlarmRepeating editor(this, Preview);
    CenterForm(editor, this);
    editor.SoundFile = reminder->SoundFile;
    // The times go in first: choosing a radio button checks the start time.
    std::string start = UserTimeText(reminder->StartTime);
    std::string end = UserTimeText(reminder->EndTime);
    // An empty stored time falls back to the current time, the same way as in EditNormal.
    editor.TimeEdit->setText(FromUtf8(start.empty() ? UserTimeText(CurrentTime()) : start));
    editor.UntilTimeEdit->setText(FromUtf8(end.empty() ? UserTimeText(CurrentTime()) : end));
    editor.DaysSpec = reminder->DaysSpec;
    editor.EventType = reminder->EventType;
    editor.Descript->setText(FromUtf8(reminder->Description));
    if (reminder->RepeatEvery == 0) {
        editor.OncePerDayCheck->setChecked(true);
    } else {
        editor.RepeatEveryCheck->setChecked(true);
        editor.RepeatEverySpinner->SetValue(reminder->RepeatEvery);
    }
    if (reminder->HasUntil)
        editor.UntilTime->setChecked(true);
    else
        editor.ForRemainderOfDay->setChecked(true);
    if (ExecDialog(editor) != 1)
        return;
    // A new reminder in the same row: its status and next firing start afresh.
    commands_->ReplaceRepeating(row, RepeatingReminderFrom(editor));
    RepeatingAlarmGrid->RowsChanged();
    RepeatingAlarmGrid->RepaintNow();
}

void TMainForm::mnuSetPreferencesClick()
{
    RunCommand([this] {
        TickPause pause(*Timer1);
        // The callback handed to the dialog runs SetUpTrayIcon, so the dialog can have its tray
        // settings applied to the main window.
        RunPreferencesDialog({this, settingsFile_, Preview, SystemTrayAvailable(), [this] {
                                  SetUpTrayIcon();
                              }});
    });
}

void TMainForm::mnuAboutClick()
{
    // This dialog is not run through RunCommand, so an error raised here is not shown in the error
    // box.
    TickPause pause(*Timer1);
    TSplashform box(this);
    CenterForm(box, this);
    ExecDialog(box);
}

void TMainForm::mnuContentsClick()
{
    ShowHelpTopic(HelpMainWindow, this);
}

void TMainForm::VisitOurInternetWebsite1Click()
{
    QDesktopServices::openUrl(ProjectWebsite);
}

void TMainForm::DeleteAlarmButtonClick()
{
    // The tick is stopped by hand around the question and the delete, and restarted on both the
    // confirmed and the declined path.
    Timer1->stop();
    const ReminderListId list =
        ShownPage() == 0 ? ReminderListId::OneTime : ReminderListId::Repeating;
    TClickableStringGrid& grid = Grid(list);
    // With no row chosen the question is not asked at all.
    if (grid.Row() >= 1 && AskConfirm("Delete this reminder?")) {
        commands_->Delete(list, grid.Row());
        grid.RowsChanged();
    }
    SetButtons();
    Timer1->start();
}

void TMainForm::CloneButtonClick()
{
    // Cloning always acts on the one-time list, whatever page is shown; the grid is refreshed only
    // when a clone was made.
    if (commands_->CloneOneTime(AlarmGrid->Row()))
        AlarmGrid->RowsChanged();
}

void TMainForm::AdjustTimeButtonClick()
{
    // The menu opens just under the button: the point is the button's bottom-left corner mapped to
    // screen coordinates.
    AdjustItemTimeMenu->popup(AdjustTimeButton->mapToGlobal(QPoint(0, AdjustTimeButton->height())));
}

void TMainForm::mnuDeleteremindersmarkedasdoneClick()
{
    if (AskConfirm("Delete all reminders which are marked as Done?"))
        DeleteAllWithStatus(rsDone, "Done");
}

void TMainForm::Deleteremindersmarkedasexpired1Click()
{
    if (AskConfirm("Delete all reminders which are marked as Expired?"))
        DeleteAllWithStatus(rsExpired, "Expired");
}

// The purges change only the list in memory; the next save takes them to the file.
void TMainForm::DeleteAllWithStatus(TReminderStatus status, const std::string& word)
{
    // A row count of 1 or less means no reminder rows in the one-time grid, so there is nothing to
    // purge and no report is shown.
    if (AlarmGrid->RowCount() <= 1)
        return;
    // The number of reminders removed goes into the report together with the status word, such as
    // "Done" or "Expired".
    const int count = commands_->Purge(status);
    AlarmGrid->RowsChanged();
    ShowInfo(ReminderCommands::PurgeReport(count, word));
}

} // namespace nudgeon
