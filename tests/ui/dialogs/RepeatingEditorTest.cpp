/*
 * Drives the repeating reminder dialog by clicks and keystrokes, as a user would, and checks what
 * it shows, the rule text it writes back into DaysSpec and the messages it raises. Each test gets
 * a new dialog from Open or Create. These fill public fields before show, and the dialog then sets
 * its controls from them. The fake clock stands at 2:07:42 PM and supplies every "now". The info
 * recorder collects each message and the sound recorder takes the place of playback. A save counts
 * only when the dialog is hidden with mrOk. A refused save leaves it visible with one recorded
 * message.
 */
#include "ui/RepeatingEditor.h"

#include "store/ProgramDir.h"
#include "ui/CaptionPanel.h"
#include "ui/Help.h"
#include "ui/QuickTimeDialog.h"
#include "ui/RepeatingEditorSpinEdit.h"
#include "ui/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace nudgeon {
namespace {

using test::Click;
using test::Type;

// With EncodeTime(14, 7, 42) added below, the clock reads 2:07:42 PM. Shown times drop the
// seconds, which is why Now is "2:07 PM" in the en_US short format.
const TDateTime March5 = EncodeDate(2024, 3, 5);
const QString Now = "2:07 PM";
// The example time inside these messages is the clock's time, so the exact texts depend on the
// fake clock and on en_US being in force.
const QString BadTime = "Invalid time. Please use your system time format\n   Example: 2:07 PM";
const QString BadEnding =
    "Invalid ENDING time. Please use your system time format\n   Example: 2:07 PM";
const QString EndingNotLater = "Invalid ENDING time. Must be greater than starting time";
const QString BadInterval = "Repeat interval must be greater than 10 minutes";

// The fixture's constructor picks en_US, so every test reads and shows 12-hour times unless it
// calls UseLocale itself.
class RepeatingEditorTest : public test::UserFormatsFixture {
protected:
    test::FakeClock clock{March5 + EncodeTime(14, 7, 42)};
    test::InfoRecorder infos;
    test::SoundRecorder sound;
    // Held by unique_ptr so that each Open or Create destroys the previous dialog; loop tests
    // therefore start each case on a fresh one.
    std::unique_ptr<TEditAlarmRepeating> dialog;

    RepeatingEditorTest() { UseLocale("en_US"); }

    // Fills the dialog as the New command does and shows it.
    void Open(const std::string& daysSpec = "12345", const QString& start = Now,
              const QString& until = "3:07 PM")
    {
        // The fields are set before show because the dialog applies DaysSpec and the time texts
        // when it appears. setText skips the typing path, so no check runs here.
        Create();
        dialog->DaysSpec = daysSpec;
        dialog->TimeEdit->setText(start);
        dialog->UntilTimeEdit->setText(until);
        dialog->show();
    }
    // The sound recorder's preview is handed in at construction, and the tests read played paths
    // and stop counts from it.
    void Create() { dialog = std::make_unique<TEditAlarmRepeating>(nullptr, sound.Preview()); }

    void Save() { Click(dialog->SetAlarmButton); }
    // Both conditions are needed: every close hides the dialog, but only a successful save leaves
    // mrOk (the cancel test sees mrCancel).
    bool Saved() const { return dialog->isHidden() && dialog->result() == mrOk; }
    // Converts the recorded std::string texts so they compare directly with the QString message
    // constants.
    std::vector<QString> Infos() const
    {
        std::vector<QString> texts;
        for (const std::string& text : infos.texts)
            texts.push_back(QString::fromStdString(text));
        return texts;
    }
    // In DayBoxes order, index 0 is Sunday and index 6 is Saturday: "12345" leaves both ends
    // unchecked, and adding Sunday saves "012345".
    std::vector<bool> DaysChecked() const
    {
        std::vector<bool> checked;
        for (QCheckBox* day : dialog->DayBoxes())
            checked.push_back(day->isChecked());
        return checked;
    }
};

// Under "12345" the spinner already holds 60 while it is disabled, so turning on Repeat Every
// starts from an hour. The month list maps index n to month n (12 is December). SpecialDayOfWeek
// holds the seven weekdays plus "Day".
TEST_F(RepeatingEditorTest, ANewReminderOpensWithWeekdaysOncePerDayAndTheMessageHint)
{
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Repeating Reminder Description");
    EXPECT_EQ(dialog->Descript->text(), "[Type reminder message here]");
    EXPECT_EQ(dialog->Descript->maxLength(), 100);
    EXPECT_TRUE(dialog->rbDayOfweek->isChecked());
    EXPECT_TRUE(dialog->rbDayOfweek->font().bold());
    EXPECT_FALSE(dialog->rbSpecial->font().bold());
    EXPECT_EQ(DaysChecked(), (std::vector<bool>{false, true, true, true, true, true, false}));
    EXPECT_FALSE(dialog->AllDaysCheck->isChecked());
    EXPECT_TRUE(dialog->Monday->isEnabled());
    EXPECT_FALSE(dialog->DayOfMonthDay->isEnabled());
    EXPECT_FALSE(dialog->SpecialMonth->isEnabled());
    EXPECT_TRUE(dialog->OncePerDayCheck->isChecked());
    EXPECT_TRUE(dialog->ForRemainderOfDay->isChecked());
    EXPECT_EQ(dialog->RepeatEverySpinner->Value(), 60);
    EXPECT_FALSE(dialog->RepeatEverySpinner->isEnabled());
    EXPECT_TRUE(dialog->RepeatUntilPanel->isHidden());
    EXPECT_EQ(dialog->TimeEdit->text(), Now);
    EXPECT_EQ(dialog->EventTypeCombo->currentText(), "Show message and play sound");
    EXPECT_EQ(dialog->SpecialDayOfWeek->count(), 8);
    EXPECT_EQ(dialog->DayOfMonthMonth->itemText(12), "of December");
    EXPECT_TRUE(infos.texts.empty());
}

// findChild looks each control up by object name, so renaming an object fails the ASSERT. Captions
// and hints must match exactly, including the embedded line breaks, double spaces and trailing
// spaces.
TEST_F(RepeatingEditorTest, ControlsCarryTheirNamesCaptionsAndHints)
{
    Open();
    struct Expected {
        const char* name;
        QString caption;
        QString hint;
    };
    const Expected controls[] = {
        {"rbDayOfweek", "Day of the Week",
         "Check here to choose a 'Days of the Week' \nstyle Repeating Reminder"},
        {"Tuesday", "Tues", "Check to use this reminder on this day of \neach week"},
        {"AllDaysCheck", "All Days", "Check to include all days"},
        {"rbSpecial", "Special",
         "Check here to choose a 'nth Day of Month' \nstyle Repeating Reminder"},
        {"RepeatEveryCheck", "Repeat Every",
         "Check here to have this reminder repeat itself\nat predefined intervals "},
        {"ForRemainderOfDay", "For rest of day",
         "Check here to have this reminder continue \nrepeating at the defined intervals for the "
         "rest \nof the day"},
        {"SelectWavButton", "&Choose", "Select the sound file from a Windows\nFile Open dialog"},
        {"BitBtn1", "Shhhh", "Stop a sound file from playing"},
        {"SetAlarmButton", "&Save", "Save and Set the reminder as specified"},
        {"Helpbutton", "&Help", "Get Windows help for Nudgeon!"},
    };
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.name);
        auto* button = dialog->findChild<QAbstractButton*>(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->toolTip(), c.hint);
    }
    EXPECT_EQ(dialog->findChild<QWidget*>("SpecialDayOfWeek")->toolTip(),
              "Select the weekday (Sun-Sat), or select  \"Day\" \nfor any day.");
    EXPECT_EQ(dialog->findChild<QWidget*>("DayOfMonthMonth")->toolTip(),
              "Select the month, or choose \"of Each Month\"\nfor all months");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label4")->text(),
              "Specify &Sound File to play (*.wav or *.mid): ");
    // The buddy ties the label's mnemonic to the message field, and the default button is the
    // reason why Enter in a line edit saves, as the modal test relies on.
    EXPECT_EQ(dialog->Label5->buddy(), dialog->Descript);
    EXPECT_TRUE(dialog->SetAlarmButton->isDefault());
}

// The first character of the rule text chooses the type: digits mean days of the week, '#' day of
// year, '@' day of month, '$' special. "#366" opens showing 365. "$5 7 2 " shows "last", "Day" and
// "of February". Month 13 has no entry, so the month list is left at index -1.
TEST_F(RepeatingEditorTest, TheRuleTextSetsTheControlsWhenTheDialogOpens)
{
    struct Case {
        const char* daysSpec;
        QRadioButton* TEditAlarmRepeating::*chosen;
        std::function<void(TEditAlarmRepeating&)> check;
    };
    const Case cases[] = {
        {"0123456", &TEditAlarmRepeating::rbDayOfweek,
         [this](TEditAlarmRepeating& d) {
             EXPECT_EQ(DaysChecked(), std::vector<bool>(7, true));
             EXPECT_FALSE(d.AllDaysCheck->isChecked());
         }},
        {"#366", &TEditAlarmRepeating::rbDayOfYear,
         [](TEditAlarmRepeating& d) {
             EXPECT_EQ(d.DayOfYearDay->text(), "365");
         }},
        {"@15 3", &TEditAlarmRepeating::rbDayOfMonth,
         [](TEditAlarmRepeating& d) {
             EXPECT_EQ(d.DayOfMonthDay->Value(), 15);
             EXPECT_EQ(d.DayOfMonthMonth->currentText(), "of March");
         }},
        {"$5 7 2 ", &TEditAlarmRepeating::rbSpecial,
         [](TEditAlarmRepeating& d) {
             EXPECT_EQ(d.SpecialOccurrance->currentText(), "last");
             EXPECT_EQ(d.SpecialDayOfWeek->currentText(), "Day");
             EXPECT_EQ(d.SpecialMonth->currentText(), "of February");
         }},
        {"$0 0 13", &TEditAlarmRepeating::rbSpecial,
         [](TEditAlarmRepeating& d) {
             EXPECT_EQ(d.SpecialMonth->currentIndex(), -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysSpec);
        Open(c.daysSpec);
        // The member pointer is applied to the current dialog because each Open in this loop
        // builds a new one.
        QRadioButton* chosen = (*dialog).*c.chosen;
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_TRUE(chosen->font().bold());
        // One control from each group is enough: its enabled state must be true only for the
        // chosen type.
        EXPECT_EQ(dialog->rbDayOfweek->font().bold(), chosen == dialog->rbDayOfweek);
        EXPECT_EQ(dialog->Monday->isEnabled(), chosen == dialog->rbDayOfweek);
        EXPECT_EQ(dialog->DayOfYearDay->isEnabled(), chosen == dialog->rbDayOfYear);
        EXPECT_EQ(dialog->SpecialOccurrance->isEnabled(), chosen == dialog->rbSpecial);
        c.check(*dialog);
    }
}

// Each case opens a rule, acts on it and saves. It then expects either the saved rule text with no
// message, or a dialog still open with exactly one message.
TEST_F(RepeatingEditorTest, SaveBuildsTheRuleOfTheChosenTypeOrTellsWhatIsWrong)
{
    struct Case {
        const char* what;
        std::string daysSpec;
        std::function<void(TEditAlarmRepeating&)> act;
        QString saved; // empty when Save is refused
        QString message;
        // Saved with Enter in this field, so that the typed value reaches the check unchanged;
        // else with a click on Save.
        TSpinEdit* TEditAlarmRepeating::*enterIn = nullptr;
    };
    using Dialog = TEditAlarmRepeating;
    // Yields an action that types into the named spin field of whichever dialog the case runs on.
    // The member pointer is resolved only when the action is called.
    const auto keys = [](TSpinEdit* Dialog::*field, const char* text) {
        return [field, text](Dialog& d) {
            Type(d.*field, text);
        };
    };
    const Case cases[] = {
        {"weekdays unchanged", "12345", [](auto&) {}, "12345", ""},
        {"Sunday added", "12345", [](auto& d) { Click(d.Sunday); }, "012345", ""},
        {"no day", "12345",
         [](auto& d) {
             // The first click checks every day and the second clears every day (see the All Days
             // test), which leaves no day selected.
             Click(d.AllDaysCheck);
             Click(d.AllDaysCheck);
         },
         "", "You must select at least one day for this \nreminder to occur on"},
        {"all days", "1", [](auto& d) { Click(d.AllDaysCheck); }, "0123456", ""},
        {"day of year 366 opens at 365", "#366", [](auto&) {}, "#365", ""},
        {"day of year 366 typed", "#1  ", keys(&Dialog::DayOfYearDay, "366"), "#366", "",
         &Dialog::DayOfYearDay},
        {"day of year 367 typed", "#1  ", keys(&Dialog::DayOfYearDay, "367"), "",
         "Invalid day of year entered ", &Dialog::DayOfYearDay},
        {"day of month 0 typed", "@ 1 0", keys(&Dialog::DayOfMonthDay, "0"), "",
         "Invalid day of month entered ", &Dialog::DayOfMonthDay},
        {"day of month chosen", "12345",
         [](auto& d) {
             // After typing 15, one Down on the month list moves to month 1, which gives "@15 1".
             Click(d.rbDayOfMonth);
             Type(d.DayOfMonthDay, "15");
             QTest::keyClick(d.DayOfMonthMonth, Qt::Key_Down);
         },
         "@15 1", ""},
        {"special with month 13", "$0 0 13", [](auto&) {}, "",
         "Invalid value entered for Special category"},
        {"special chosen", "12345",
         [](auto& d) {
             // End selects the last occurrence, saved as 5. One Down on the weekday list gives 1.
             // The month stays at 0, and the saved text keeps its trailing space: "$5 1 0 ".
             Click(d.rbSpecial);
             QTest::keyClick(d.SpecialOccurrance, Qt::Key_End);
             QTest::keyClick(d.SpecialDayOfWeek, Qt::Key_Down);
         },
         "$5 1 0 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        infos.texts.clear();
        Open(c.daysSpec);
        c.act(*dialog);
        // Enter in the field passes the typed number to the check as typed. This is how 367 and 0
        // can reach the range checks even though the field holds 365 at most on leaving.
        if (c.enterIn != nullptr)
            QTest::keyClick((*dialog).*c.enterIn, Qt::Key_Return);
        else
            Save();
        // An empty saved text marks a refused save.
        if (c.saved.isEmpty()) {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(Infos(), std::vector<QString>{c.message});
        } else {
            EXPECT_TRUE(Saved());
            EXPECT_EQ(QString::fromStdString(dialog->DaysSpec), c.saved);
            EXPECT_TRUE(infos.texts.empty());
        }
    }
}

// All Days sets or clears every day when clicked. Unchecking one day does not clear it, so the
// next All Days click unchecks all seven.
TEST_F(RepeatingEditorTest, AllDaysSetsEveryDayButASingleDayLeavesAllDaysAlone)
{
    Open("12345");
    Click(dialog->AllDaysCheck);
    EXPECT_EQ(DaysChecked(), std::vector<bool>(7, true));
    Click(dialog->Wednesday);
    EXPECT_TRUE(dialog->AllDaysCheck->isChecked());
    EXPECT_FALSE(dialog->Wednesday->isChecked());
    Click(dialog->AllDaysCheck);
    EXPECT_EQ(DaysChecked(), std::vector<bool>(7, false));
}

// Choosing a type enables only that type's controls and bolds only its caption. Day boxes and All
// Days go disabled together.
TEST_F(RepeatingEditorTest, ChoosingARuleTypeEnablesItsControlsAndBoldsItsCaption)
{
    Open();
    Click(dialog->rbSpecial);
    EXPECT_TRUE(dialog->rbSpecial->font().bold());
    EXPECT_FALSE(dialog->rbDayOfweek->font().bold());
    EXPECT_TRUE(dialog->SpecialDayOfWeek->isEnabled());
    EXPECT_FALSE(dialog->Friday->isEnabled());
    EXPECT_FALSE(dialog->AllDaysCheck->isEnabled());
    Click(dialog->rbDayOfMonth);
    EXPECT_TRUE(dialog->DayOfMonthMonth->isEnabled());
    EXPECT_FALSE(dialog->SpecialDayOfWeek->isEnabled());
    EXPECT_FALSE(dialog->rbSpecial->font().bold());
}

// Repeat Every shows the ending panel and enables the interval. The ending time field and its
// quick-set button stay disabled until UntilTime is chosen. Once Per Day hides the panel again.
TEST_F(RepeatingEditorTest, TheTimeRadiosShowTheEndingPanelAndEnableItsControls)
{
    Open();
    Click(dialog->RepeatEveryCheck);
    EXPECT_TRUE(dialog->RepeatUntilPanel->isVisible());
    EXPECT_TRUE(dialog->RepeatEverySpinner->isEnabled());
    EXPECT_FALSE(dialog->UntilTimeEdit->isEnabled());
    EXPECT_FALSE(dialog->EndingtimeButton->isEnabled());
    Click(dialog->UntilTime);
    EXPECT_TRUE(dialog->UntilTimeEdit->isEnabled());
    EXPECT_TRUE(dialog->EndingtimeButton->isEnabled());
    Click(dialog->OncePerDayCheck);
    EXPECT_TRUE(dialog->RepeatUntilPanel->isHidden());
    EXPECT_FALSE(dialog->RepeatEverySpinner->isEnabled());
    EXPECT_TRUE(infos.texts.empty());
}

// A time radio click checks the starting time first. An unreadable one is reported, reset to now,
// and the panel stays hidden.
TEST_F(RepeatingEditorTest, ATimeRadioWithAnUnreadableStartResetsItAndHidesThePanel)
{
    Open();
    Type(dialog->TimeEdit, "half past");
    Click(dialog->RepeatEveryCheck);
    EXPECT_EQ(Infos(), std::vector<QString>{BadTime});
    EXPECT_EQ(dialog->TimeEdit->text(), Now);
    EXPECT_TRUE(dialog->RepeatUntilPanel->isHidden());
    // The next click on a time radio shows it again.
    Click(dialog->RepeatEveryCheck);
    // After the reset the start is readable, so going to Once Per Day and back to Repeat Every
    // shows the panel as usual.
    Click(dialog->OncePerDayCheck);
    Click(dialog->RepeatEveryCheck);
    EXPECT_TRUE(dialog->RepeatUntilPanel->isVisible());
}

// Save checks the start first, then the interval, then the ending. A failing step reports, resets
// what it can and stops. For example, interval 5 with an ending of 7:00 AM reports only
// BadInterval and leaves 7:00 AM as typed. An unreadable start with ending "x" reports only
// BadTime. An ending at or before the start is replaced by the start plus an hour: 8:00 AM becomes
// 9:00 AM.
TEST_F(RepeatingEditorTest, SaveChecksTheTimesAndTheIntervalInItsOrder)
{
    struct Case {
        const char* what;
        QString start;
        bool repeat;
        const char* interval; // typed, then Enter
        bool until;
        QString end;
        QStringList messages;
        QString startAfter;
        QString endAfter;
        bool secondSaveSaves; // after a refusal, with the fields as they were reset
    };
    const Case cases[] = {
        {"25:00 is reset to now",
         "25:00",
         false,
         nullptr,
         false,
         "",
         {BadTime},
         Now,
         "3:07 PM",
         true},
        {"seconds dropped",
         "7:05:30 pm",
         false,
         nullptr,
         false,
         "",
         {},
         "7:05 PM",
         "3:07 PM",
         true},
        {"interval 9", "8:00 AM", true, "9", false, "", {BadInterval}, "8:00 AM", "3:07 PM", false},
        {"interval 10", "8:00 AM", true, "10", false, "", {}, "8:00 AM", "3:07 PM", true},
        {"interval checked before the ending",
         "8:00 AM",
         true,
         "5",
         true,
         "7:00 AM",
         {BadInterval},
         "8:00 AM",
         "7:00 AM",
         false},
        {"ending equal to start",
         "8:00 AM",
         true,
         nullptr,
         true,
         "8:00 AM",
         {EndingNotLater},
         "8:00 AM",
         "9:00 AM",
         true},
        // The start plus an hour is past midnight, so the next Save refuses it again.
        {"ending after midnight",
         "11:30 PM",
         true,
         nullptr,
         true,
         "12:15 AM",
         {EndingNotLater},
         "11:30 PM",
         "12:30 AM",
         false},
        {"ending unreadable",
         "8:00 AM",
         true,
         nullptr,
         true,
         "5 o'clock",
         {BadEnding},
         "8:00 AM",
         "9:00 AM",
         true},
        {"ending later", "8:00 AM", true, nullptr, true, "5:30 pm", {}, "8:00 AM", "5:30 PM", true},
        {"start checked before the ending",
         "99",
         true,
         nullptr,
         true,
         "x",
         {BadTime},
         Now,
         "x",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        infos.texts.clear();
        Open();
        // The radios first: each click checks the starting time shown.
        if (c.repeat)
            Click(dialog->RepeatEveryCheck);
        if (c.until)
            Click(dialog->UntilTime);
        Type(dialog->TimeEdit, c.start);
        if (c.until)
            Type(dialog->UntilTimeEdit, c.end);
        // Enter keeps 9 and 5 as typed for the check. The spinner's lowest settable value is 10
        // (see the limits test), so the second Save in those cases keeps failing.
        if (c.interval != nullptr) {
            Type(dialog->RepeatEverySpinner, c.interval);
            QTest::keyClick(dialog->RepeatEverySpinner, Qt::Key_Return);
        } else {
            Save();
        }
        // A save succeeds exactly when no message is expected.
        EXPECT_EQ(Saved(), c.messages.isEmpty());
        EXPECT_EQ(Infos(), std::vector<QString>(c.messages.begin(), c.messages.end()));
        EXPECT_EQ(dialog->TimeEdit->text(), c.startAfter);
        EXPECT_EQ(dialog->UntilTimeEdit->text(), c.endAfter);
        // A second save runs on the fields as the first check left them, which shows whether the
        // reset values pass.
        if (!Saved()) {
            Save();
            EXPECT_EQ(Saved(), c.secondSaveSaves);
        }
    }
}

// The start is typed with seconds, yet StartTime comes out as 19:05 because the saved start has no
// seconds. The interval stays at its default 60.
TEST_F(RepeatingEditorTest, ASavedReminderHandsBackItsTimes)
{
    Open();
    Type(dialog->TimeEdit, "7:05:30 pm");
    Click(dialog->RepeatEveryCheck);
    Click(dialog->UntilTime);
    Type(dialog->UntilTimeEdit, "10:45 PM");
    Save();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(dialog->StartTime, EncodeTime(19, 5));
    EXPECT_EQ(dialog->EndTime, EncodeTime(22, 45));
    EXPECT_TRUE(dialog->UntilTime->isChecked());
    EXPECT_EQ(dialog->RepeatEverySpinner->Value(), 60);
}

// After Once Per Day is chosen, the save gives EndTime 0 even though UntilTime is still checked. A
// reader of the result must therefore go by EndTime rather than by the radio.
TEST_F(RepeatingEditorTest, OncePerDayAfterAnEndingTimeSavesNoEndingTime)
{
    // Filled as the Edit command fills it for a reminder repeating until 5 PM.
    Create();
    dialog->DaysSpec = "135";
    dialog->TimeEdit->setText("8:00 AM");
    dialog->UntilTimeEdit->setText("5:00 PM");
    dialog->RepeatEveryCheck->setChecked(true);
    dialog->RepeatEverySpinner->SetValue(30);
    dialog->UntilTime->setChecked(true);
    dialog->show();
    EXPECT_TRUE(dialog->RepeatUntilPanel->isVisible());
    EXPECT_TRUE(dialog->UntilTimeEdit->isEnabled());

    Click(dialog->OncePerDayCheck);
    Save();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(dialog->EndTime, 0);
    EXPECT_TRUE(dialog->UntilTime->isChecked());
    EXPECT_TRUE(dialog->RepeatUntilPanel->isHidden());
    EXPECT_EQ(dialog->DaysSpec, "135");
}

// Under de_DE, a 12-hour entry is still read and is rewritten in the 24-hour format, so "7:45 pm"
// is shown as "19:45".
TEST_F(RepeatingEditorTest, ATwentyFourHourUserTypesAndSeesTwentyFourHourTimes)
{
    UseLocale("de_DE");
    Open("12345", "14:07", "15:07");
    Type(dialog->TimeEdit, "19:30");
    Click(dialog->RepeatEveryCheck);
    Click(dialog->UntilTime);
    Type(dialog->UntilTimeEdit, "7:45 pm");
    Save();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(dialog->UntilTimeEdit->text(), "19:45");
    EXPECT_EQ(dialog->StartTime, EncodeTime(19, 30));
    EXPECT_EQ(dialog->EndTime, EncodeTime(19, 45));
    // The user's formats are used only to read and show times; afterwards the program's own
    // formats must be in force again.
    ExpectProgramFormatsInForce();
}

TEST_F(RepeatingEditorTest, NumberFieldsKeepTheirLimitsWhenLeftOrStepped)
{
    Open("#1  ");
    // The window must be active for focus to land in the field, because the Tab below must really
    // leave the field for the limit to be applied.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->DayOfYearDay->setFocus();
    // Typing 400 is allowed until the field is left. Tab then clamps it to 365.
    Type(dialog->DayOfYearDay, "400");
    EXPECT_EQ(dialog->DayOfYearDay->Value(), 400);
    QTest::keyClick(dialog->DayOfYearDay, Qt::Key_Tab);
    EXPECT_EQ(dialog->DayOfYearDay->text(), "365");

    // Letters are refused as they are typed; an emptied field reads as its minimum.
    Type(dialog->DayOfYearDay, "12x");
    EXPECT_EQ(dialog->DayOfYearDay->text(), "12");
    Type(dialog->DayOfYearDay, "");
    QTest::keyClick(dialog->DayOfYearDay, Qt::Key_Backspace);
    EXPECT_EQ(dialog->DayOfYearDay->Value(), 1);

    // The interval spinner is disabled under Once Per Day, so Repeat Every is chosen first. Up
    // from 60 gives 70, a step of 10. 715 plus a step is capped at 720. 3 is raised to 10, and
    // Down at 10 stays at 10.
    Click(dialog->RepeatEveryCheck);
    TSpinEdit* interval = dialog->RepeatEverySpinner;
    QTest::keyClick(interval, Qt::Key_Up);
    EXPECT_EQ(interval->text(), "70");
    interval->SetValue(715);
    QTest::keyClick(interval, Qt::Key_Up);
    EXPECT_EQ(interval->text(), "720");
    interval->SetValue(3);
    EXPECT_EQ(interval->text(), "10");
    QTest::keyClick(interval, Qt::Key_Down);
    EXPECT_EQ(interval->text(), "10");
}

// Combo positions equal EventType values. Positions 0 and 2 enable the sound file controls, while
// 1 and 3 disable them. Play and stop stay enabled at every position. Up from position 3 gives
// etPlayOnly, so etPlayOnly is position 2.
TEST_F(RepeatingEditorTest, TheEventTypeEnablesTheSoundFileOnlyWhereASoundPlays)
{
    Create();
    dialog->EventType = etPlayOnly;
    dialog->TimeEdit->setText(Now);
    dialog->show();
    EXPECT_EQ(dialog->EventTypeCombo->currentText(), "Only play sound");
    const struct {
        int position;
        bool soundEnabled;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dialog->EventTypeCombo->setCurrentIndex(c.position);
        EXPECT_EQ(dialog->EventType, c.position);
        EXPECT_EQ(dialog->WaveFileEdit->isEnabled(), c.soundEnabled);
        EXPECT_EQ(dialog->SelectWavButton->isEnabled(), c.soundEnabled);
        EXPECT_TRUE(dialog->PlayNowButton->isEnabled());
        EXPECT_TRUE(dialog->BitBtn1->isEnabled());
    }
    QTest::keyClick(dialog->EventTypeCombo, Qt::Key_Up);
    EXPECT_EQ(dialog->EventType, etPlayOnly);
}

// Bell.wav gets a few bytes so that it exists on disk. bell is declared after directory because
// its initializer needs the directory to be constructed first.
class RepeatingEditorSoundTest : public RepeatingEditorTest {
protected:
    QTemporaryDir directory;
    std::string bell = directory.filePath("Bell.wav").toStdString();

    RepeatingEditorSoundTest() { std::ofstream(bell) << "RIFF"; }
};

// Play Now plays only a file that exists, so the missing path adds nothing. End picks the last
// event type, which disables the file field, yet Play Now still plays. Both Shhhh and Cancel stop
// the sound, so two stops are counted.
TEST_F(RepeatingEditorSoundTest, PlayNowPlaysAnExistingFileAndEveryCloseStopsTheSound)
{
    Create();
    dialog->SoundFile = bell;
    dialog->TimeEdit->setText(Now);
    dialog->show();
    EXPECT_EQ(dialog->WaveFileEdit->text().toStdString(), bell);
    Click(dialog->PlayNowButton);
    EXPECT_EQ(sound.played, std::vector<std::string>{bell});
    Type(dialog->WaveFileEdit, "/nowhere/Gone.wav");
    Click(dialog->PlayNowButton);
    EXPECT_EQ(sound.played.size(), 1u);
    // Play Now works whatever the event type.
    Type(dialog->WaveFileEdit, QString::fromStdString(bell));
    QTest::keyClick(dialog->EventTypeCombo, Qt::Key_End);
    EXPECT_FALSE(dialog->WaveFileEdit->isEnabled());
    Click(dialog->PlayNowButton);
    EXPECT_EQ(sound.played, (std::vector<std::string>{bell, bell}));
    Click(dialog->BitBtn1);
    EXPECT_EQ(sound.shutups, 1);
    Click(dialog->CancelButton);
    EXPECT_EQ(sound.shutups, 2);
    EXPECT_EQ(dialog->result(), mrCancel);
}

TEST_F(RepeatingEditorSoundTest, AMissingSoundFileIsDroppedSilentlyEvenWhenSaveFails)
{
    Open();
    // The field text, not SoundFile, is what Save looks at. A missing file clears SoundFile at
    // once, before the days check refuses the save, and raises no message of its own.
    Type(dialog->WaveFileEdit, "/nowhere/Gone.wav");
    dialog->SoundFile = bell;
    Click(dialog->AllDaysCheck);
    Click(dialog->AllDaysCheck);
    Save();
    EXPECT_EQ(dialog->SoundFile, "");
    EXPECT_EQ(dialog->WaveFileEdit->text(), "/nowhere/Gone.wav");
    EXPECT_EQ(Infos().size(), 1u); // only the days message

    Type(dialog->WaveFileEdit, QString::fromStdString(bell));
    Click(dialog->Monday);
    Save();
    ASSERT_TRUE(Saved());
    EXPECT_EQ(dialog->SoundFile, bell);
}

// ChooseSoundFile is replaced so that no file dialog opens. It records each request and returns
// the answer prepared for the case. The .mp3 choice and the cancelled one keep bell. The other two
// replace it, including the upper-case extension.
TEST_F(RepeatingEditorSoundTest, ChooseTakesOnlyWaveAndMidiFilesAndStartsBesideTheCurrentOne)
{
    Create();
    dialog->SoundFile = bell;
    dialog->show();
    std::vector<TSoundFileRequest> requests;
    std::optional<std::string> answer;
    dialog->ChooseSoundFile = [&](const TSoundFileRequest& request) {
        requests.push_back(request);
        return answer;
    };
    struct Case {
        std::optional<std::string> chosen;
        std::string kept;
    };
    const Case cases[] = {
        {"/music/Chime.mp3", bell},
        {std::nullopt, bell},
        {"/music/tune.Mid.backup", "/music/tune.Mid.backup"},
        {"/music/Gong.WAV", "/music/Gong.WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.value_or("cancelled"));
        answer = c.chosen;
        Click(dialog->SelectWavButton);
        EXPECT_EQ(dialog->SoundFile, c.kept);
        EXPECT_EQ(dialog->WaveFileEdit->text().toStdString(), c.kept);
    }
    ASSERT_EQ(requests.size(), 4u);
    // The request starts in the current file's folder, with a trailing slash, and proposes the
    // whole current path. Case 3 asks while SoundFile names a file that doesn't exist, so only its
    // folder is passed.
    EXPECT_EQ(requests[0].Folder, directory.path().toStdString() + "/");
    EXPECT_EQ(requests[0].ProposedName, bell);
    EXPECT_EQ(requests[3].Folder, "/music/");
    EXPECT_EQ(requests[3].ProposedName, ""); // that file does not exist

    dialog->SoundFile.clear();
    Click(dialog->SelectWavButton);
    // With no current sound file, the request starts in the program's own directory.
    EXPECT_EQ(requests.back().Folder, ProgramDir());
}

TEST_F(RepeatingEditorTest, QuickSetWritesTheChosenTimeAndCancelKeepsTheField)
{
    Open();
    // The handler must be registered before the click because the quick-set dialog runs modally.
    // Its title shows the field's time zero-padded in lower case, and hour cell 13 with minute
    // cell 5 writes "1:05 PM".
    test::WhenModalOpens<TSetTimeDialog>([](TSetTimeDialog& quick) {
        EXPECT_EQ(quick.windowTitle(), "Set Time As: 02:07 pm");
        Click(quick.HourCell(13));
        Click(quick.MinuteCell(5));
        Click(quick.Okbutton);
    });
    Click(dialog->ExplorerButton1);
    EXPECT_EQ(dialog->TimeEdit->text(), "1:05 PM");

    Click(dialog->RepeatEveryCheck);
    Click(dialog->UntilTime);
    // Cancel writes nothing back, so the ending keeps the "3:07 PM" set by Open.
    test::WhenModalOpens<TSetTimeDialog>([](TSetTimeDialog& quick) {
        EXPECT_EQ(quick.windowTitle(), "Set Time As: 03:07 pm");
        Click(quick.HourCell(20));
        Click(quick.CancelButton);
    });
    Click(dialog->EndingtimeButton);
    EXPECT_EQ(dialog->UntilTimeEdit->text(), "3:07 PM");
    EXPECT_TRUE(infos.texts.empty());
}

// An unreadable start is reported and the field is reset to now before the quick-set dialog opens,
// so the dialog starts at 2:07 pm.
TEST_F(RepeatingEditorTest, QuickSetOfAnUnreadableTimeReportsItAndStartsFromNow)
{
    Open();
    Type(dialog->TimeEdit, "soon");
    test::WhenModalOpens<TSetTimeDialog>([](TSetTimeDialog& quick) {
        EXPECT_EQ(quick.windowTitle(), "Set Time As: 02:07 pm");
        Click(quick.Okbutton);
    });
    Click(dialog->ExplorerButton1);
    EXPECT_EQ(dialog->TimeEdit->text(), Now);

    Click(dialog->RepeatEveryCheck);
    Click(dialog->UntilTime);
    Type(dialog->UntilTimeEdit, "1:00 PM"); // before the start
    // The ending of 1:00 PM is earlier than the start, so EndingNotLater is recorded after
    // BadTime. The dialog still opens at 2:07 pm. Changing only the hour to 23 keeps minute 07,
    // which gives 11:07 PM.
    test::WhenModalOpens<TSetTimeDialog>([](TSetTimeDialog& quick) {
        EXPECT_EQ(quick.windowTitle(), "Set Time As: 02:07 pm");
        Click(quick.HourCell(23));
        Click(quick.Okbutton);
    });
    Click(dialog->EndingtimeButton);
    EXPECT_EQ(dialog->UntilTimeEdit->text(), "11:07 PM");
    EXPECT_EQ(Infos(), (std::vector<QString>{BadTime, EndingNotLater}));
}

TEST_F(RepeatingEditorTest, CancelEscAndTheCloseBoxCheckNothing)
{
    const std::function<void(TEditAlarmRepeating&)> ways[] = {
        [](TEditAlarmRepeating& d) { Click(d.CancelButton); },
        [](TEditAlarmRepeating& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TEditAlarmRepeating& d) { d.close(); },
    };
    // Each way of closing, even with an unreadable start, runs no time check, records no message
    // and leaves mrCancel. infos is cleared after Open so only the close is judged.
    for (const auto& close : ways) {
        Open("12345", "not a time");
        infos.texts.clear();
        close(*dialog);
        EXPECT_TRUE(dialog->isHidden());
        EXPECT_EQ(dialog->result(), mrCancel);
        EXPECT_TRUE(infos.texts.empty());
    }
}

TEST_F(RepeatingEditorTest, HelpOpensTheTopicOfTheRepeatingEditor)
{
    // The Help button opens the repeating editor's topic number.
    Open();
    Click(dialog->Helpbutton);
    test::ExpectHelpShows(HelpRepeatingEditor);
}

TEST_F(RepeatingEditorTest, AUserTypesAMessageAndPressesEnterInAModalDialog)
{
    Create();
    dialog->DaysSpec = "12345";
    dialog->TimeEdit->setText(Now);
    dialog->UntilTimeEdit->setText("3:07 PM");
    // exec blocks in a modal loop, so the user's actions run from this handler once the dialog is
    // shown. Enter in the ending field triggers the default Save button, which ends exec with
    // mrOk.
    test::WhenModalOpens<TEditAlarmRepeating>([](TEditAlarmRepeating& shown) {
        test::SaveScreenshot(shown, "repeating-editor");
        Type(shown.Descript, "Stand up and stretch");
        Click(shown.RepeatEveryCheck);
        Click(shown.UntilTime);
        test::SaveScreenshot(shown, "repeating-editor-until");
        Type(shown.UntilTimeEdit, "5:00 PM");
        QTest::keyClick(shown.UntilTimeEdit, Qt::Key_Return);
    });
    ASSERT_EQ(dialog->exec(), mrOk);
    EXPECT_EQ(dialog->Descript->text(), "Stand up and stretch");
    // The start comes from Now ("2:07 PM") and is saved without seconds, even though the clock
    // reads 14:07:42.
    EXPECT_EQ(dialog->StartTime, EncodeTime(14, 7));
    EXPECT_EQ(dialog->EndTime, EncodeTime(17, 0));
    EXPECT_EQ(dialog->DaysSpec, "12345");
    EXPECT_TRUE(infos.texts.empty());
}

} // namespace
} // namespace nudgeon
