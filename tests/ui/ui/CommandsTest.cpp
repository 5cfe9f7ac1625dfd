/*
 * Drives the main window's New, Edit, Help and About commands over the sample data, with a United
 * States English locale so that times read like "9:30 AM". The modal editors never run a real
 * loop: AnswerOneTime or AnswerRepeating installs a lambda in ExecDialog that records what the
 * editor showed into the fixture's fields and then clicks Save or Cancel. The command hands its
 * dialog to that lambda before returning, so the recorded values, the grid rows, the data file and
 * the tick timer can all be checked right after the call. The answer must be installed before the
 * command is called.
 */
#include "MainFormFixture.h"
#include "ui/AboutBox.h"
#include "ui/Help.h"
#include "ui/OneTimeEditor.h"
#include "ui/RepeatingEditor.h"
#include "ui/RepeatingEditorSpinEdit.h"
#include "ui/TabSet.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace nudgeon {
namespace {

// The shown fields hold what the last opened editor displayed. dialogs counts the calls to
// ExecDialog, so a test can prove that no editor opened at all.
class CommandsTest : public MainFormTest {
protected:
    // What the editor showed when it opened, and how the test answered it.
    QString shownTime;
    QString shownUntil;
    QDate shownDate;
    std::string shownDays;
    bool shownRepeatEvery = false;
    int shownInterval = 0;
    bool shownUntilChecked = false;
    QString shownDescription;
    int dialogs = 0;

    // The default locale is set before the fixture's SetUp and Create, so the window and every
    // editor it opens format times on a 12-hour clock.
    void SetUp() override
    {
        // A user with a 12-hour clock.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MainFormTest::SetUp();
        WriteSampleData();
        Create();
        ShowAndActivate();
    }

    // Answers the one-time editor: types the given time (if any) and saves, or cancels.
    void AnswerOneTime(const QString& description, const QString& time, bool save)
    {
        // description and time are captured by copy because the lambda outlives this call. this is
        // captured so the lambda can fill the recording fields.
        form->ExecDialog = [=, this](QDialog& dialog) {
            ++dialogs;
            auto& editor = dynamic_cast<TEditAlarmExact&>(dialog);
            editor.show();
            shownTime = editor.TimeEdit->text();
            shownDate = editor.Calendar->selectedDate();
            shownDescription = editor.Descript->text();
            // This runs while the command waits on the dialog, so it proves the tick is stopped
            // during editing. Other tests check that the timer is active again once the command
            // returns.
            EXPECT_FALSE(form->Timer1->isActive()); // no firing while the editor is open
            if (!save) {
                // The command receives whatever result the button click left on the editor,
                // exactly as it would from a real modal run.
                editor.CancelButton->click();
                return editor.result();
            }
            editor.Descript->setText(description);
            // With an empty time the editor keeps its own proposal, which is what the cancel case
            // inspects.
            if (!time.isEmpty())
                editor.TimeEdit->setText(time);
            editor.SetAlarmButton->click();
            return editor.result();
        };
    }

    // Records the repeating rule as the editor shows it. Only the description is typed, so a saved
    // reminder keeps the times and days the editor proposed.
    void AnswerRepeating(const QString& description, bool save)
    {
        form->ExecDialog = [=, this](QDialog& dialog) {
            ++dialogs;
            auto& editor = dynamic_cast<TEditAlarmRepeating&>(dialog);
            editor.show();
            shownTime = editor.TimeEdit->text();
            shownUntil = editor.UntilTimeEdit->text();
            shownDays = editor.DaysSpec;
            shownRepeatEvery = editor.RepeatEveryCheck->isChecked();
            shownInterval = editor.RepeatEverySpinner->Value();
            shownUntilChecked = editor.UntilTime->isChecked();
            shownDescription = editor.Descript->text();
            if (!save) {
                editor.CancelButton->click();
                return editor.result();
            }
            editor.Descript->setText(description);
            editor.SetAlarmButton->click();
            return editor.result();
        };
    }
};

// At 23:57 the proposal of five minutes on is 00:02. Because At places every time on 11 December
// 2026, that proposal belongs to the 12th. The file's write time is read before the command, so an
// unchanged value proves that cancelling did not save.
TEST_F(CommandsTest, NewLateInTheEveningProposesTomorrow)
{
    clock.Set(At(23, 57));
    const quint64 before =
        std::filesystem::last_write_time(dir / "Nudgeon.dat").time_since_epoch().count();
    AnswerOneTime("", "", false);
    form->AddAlarmButtonClick();
    EXPECT_EQ(dialogs, 1);
    // Five minutes on is past midnight: the proposal is tomorrow's, not a time already gone.
    EXPECT_EQ(shownTime, "12:02 AM");
    EXPECT_EQ(shownDate, QDate(2026, 12, 12));
    // Cancelled: the list and the file stay as they were, and the tick runs again.
    EXPECT_EQ(form->AlarmGrid->RowCount(), 4);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "Nudgeon.dat").time_since_epoch().count(),
              before);
    EXPECT_TRUE(form->Timer1->isActive());
}

// Row 0 is the header, so 5 rows means four reminders. 9:45 sorts after the done 8:00 reminder in
// row 1 and before the 10:00 one. In the saved file it is therefore the second one-time reminder.
TEST_F(CommandsTest, NewOneTimeReminderTakesItsPlaceAndIsSaved)
{
    AnswerOneTime("Water the plants", "9:45 am", true);
    form->AddAlarmButtonClick();
    ASSERT_EQ(form->AlarmGrid->RowCount(), 5);
    // 08:00 done, 09:45 new, 10:00 today, tomorrow.
    EXPECT_EQ(form->AlarmGrid->Row(), 2);
    const TReminder& added = *form->AlarmGrid->Rows().Reminder(2);
    EXPECT_EQ(added.Description, "Water the plants");
    EXPECT_NEAR(added.AlarmTime, At(9, 45), 1e-9);
    EXPECT_EQ(added.Status, rsPending);
    const ReminderList saved = ReadBack();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[1]->Description, "Water the plants");
    EXPECT_TRUE(form->Timer1->isActive());
}

// The editor shows the stored 8:00 and description. Saved at 11:00, the edited reminder replaces
// the original rather than adding a row, and sorts after "Call & write" at 10:00. It is also
// second in the file.
TEST_F(CommandsTest, EditingADoneReminderForLaterTodayMakesItPendingAndMovesIt)
{
    form->AlarmGrid->SetRow(1); // "Past", done, 08:00
    AnswerOneTime("Past, moved", "11:00 am", true);
    form->EditAlarmButtonClick();
    EXPECT_EQ(shownTime, "8:00 AM");
    EXPECT_EQ(shownDescription, "Past");
    ASSERT_EQ(form->AlarmGrid->RowCount(), 4);
    EXPECT_EQ(form->AlarmGrid->Row(), 2); // after 10:00, before tomorrow
    const TReminder& edited = *form->AlarmGrid->Rows().Reminder(2);
    EXPECT_EQ(edited.Description, "Past, moved");
    EXPECT_EQ(edited.Status, rsPending);
    EXPECT_EQ(ReadBack()[1]->Description, "Past, moved");
}

// ClearRows leaves no current reminder, so Edit returns before reaching ExecDialog and dialogs
// stays 0.
TEST_F(CommandsTest, EditOnAnEmptyListOpensNothing)
{
    form->AlarmGrid->ClearRows();
    AnswerOneTime("", "", true);
    form->EditAlarmButtonClick();
    EXPECT_EQ(dialogs, 0);
}

// Tab 1 is the repeating page. With the clock at 9:30, the proposals are a first time of 9:30, an
// until time one hour later (10:30), weekdays "12345", and no interval. The new rule is appended
// at row 3, after the header, "Daily" and "Gone".
TEST_F(CommandsTest, NewRepeatingReminderStartsWithTheProposals)
{
    form->TabSet->setCurrentIndex(1);
    AnswerRepeating("Stand up", true);
    form->AddAlarmButtonClick();
    EXPECT_EQ(shownTime, "9:30 AM");
    EXPECT_EQ(shownUntil, "10:30 AM");
    EXPECT_EQ(shownDays, "12345");
    EXPECT_FALSE(shownRepeatEvery);
    EXPECT_FALSE(shownUntilChecked);
    ASSERT_EQ(form->RepeatingAlarmGrid->RowCount(), 4);
    EXPECT_EQ(form->RepeatingAlarmGrid->Row(), 1); // appended, the current row stays
    const TReminder& added = *form->RepeatingAlarmGrid->Rows().Reminder(3);
    EXPECT_EQ(added.Description, "Stand up");
    EXPECT_EQ(added.DaysSpec, "12345");
    EXPECT_EQ(added.RepeatEvery, 0);
    EXPECT_EQ(added.Status, rsPending); // 11 December 2026 is a Friday
    EXPECT_NEAR(added.AlarmTime, At(9, 30), 1e-9);
}

// The stored reminder is altered in memory only, to give it an interval, no until time, a zero end
// time and a snoozed 11:45 firing. Edit must show these values, and on saving it must put a new
// object in row 1 whose next firing is recomputed from 11:00.
TEST_F(CommandsTest, EditingARepeatingReminderShowsItsRuleAndReplacesIt)
{
    TReminder& stored = *form->RepeatingAlarmGrid->Rows().Reminder(1);
    stored.RepeatEvery = 30;
    stored.HasUntil = false;
    stored.EndTime = 0;
    stored.AlarmTime = At(11, 45); // a snoozed firing, forgotten by the edit
    form->TabSet->setCurrentIndex(1);
    AnswerRepeating("Daily, edited", true);
    form->EditAlarmButtonClick();
    EXPECT_EQ(shownDescription, "Daily");
    EXPECT_EQ(shownTime, "11:00 AM");
    EXPECT_EQ(shownUntil, "12:00 AM"); // the stored ending time, midnight
    EXPECT_TRUE(shownRepeatEvery);
    EXPECT_EQ(shownInterval, 30);
    EXPECT_FALSE(shownUntilChecked);
    const TReminder& edited = *form->RepeatingAlarmGrid->Rows().Reminder(1);
    EXPECT_NE(&edited, &stored);
    EXPECT_EQ(edited.Description, "Daily, edited");
    EXPECT_EQ(edited.RepeatEvery, 30);
    EXPECT_NEAR(edited.AlarmTime, At(11, 0), 1e-9);
}

// A directory in the data file's place makes the save fail. The new reminder still appears in the
// list (5 rows), exactly one message reaches the ErrorBox hook, and the tick restarts.
TEST_F(CommandsTest, AFailedSaveKeepsTheChangeAndSaysWhy)
{
    std::filesystem::remove(dir / "Nudgeon.dat");
    std::filesystem::create_directory(dir / "Nudgeon.dat");
    AnswerOneTime("Kept in memory", "9:40 am", true);
    form->AddAlarmButtonClick();
    EXPECT_EQ(form->AlarmGrid->RowCount(), 5);
    ASSERT_EQ(errors.size(), 1u);
    // A folder in the data file's place is refused, and the message says why.
    EXPECT_EQ(errors[0].toStdString(),
              "Cannot create file " + (dir / "Nudgeon.dat").string() + ": not a regular file");
    EXPECT_TRUE(form->Timer1->isActive());
}

// Help opens a window that HelpWindow() can find without ExecDialog. About goes through
// ExecDialog, and the lambda answers 1 after checking that the dialog is a TSplashform.
TEST_F(CommandsTest, HelpAndAboutOpenTheirWindows)
{
    form->mnuContentsClick();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());

    bool sawAbout = false;
    form->ExecDialog = [&](QDialog& dialog) {
        sawAbout = dynamic_cast<TSplashform*>(&dialog) != nullptr;
        return 1;
    };
    form->mnuAboutClick();
    EXPECT_TRUE(sawAbout);
    EXPECT_TRUE(form->Timer1->isActive());
}

} // namespace
} // namespace nudgeon
