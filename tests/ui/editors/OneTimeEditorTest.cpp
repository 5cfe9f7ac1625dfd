/*
 * Exercises the one-time reminder editor the way a user would. Each test opens the dialog, types
 * into its fields and clicks its buttons, then checks the saved alarm time, the sound file, the
 * calendar and any messages raised. A fake clock pinned to 14:20:10 on 31 January 2024 fixes
 * "now", so the current time reads 2:20 PM and the calendar opens on that day. Before each test
 * the fixture switches the user to a 12-hour clock and builds a fresh editor wired to a recorded
 * sound preview; infos and sound collect the messages and the playing it causes. Modal dialogs
 * opened by a click are answered from zero-delay timers that fire inside their own event loops.
 */
#include "ui/OneTimeEditor.h"

#include "store/Formats.h"
#include "store/MessageBoxes.h"
#include "store/ProgramDir.h"
#include "support/FakeClock.h"
#include "ui/CaptionPanel.h"
#include "ui/Help.h"
#include "ui/QuickTimeDialog.h"
#include "ui/dialogs/DialogTestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace nudgeon {
namespace {

using test::Click;

// Today under the fake clock; a valid Save combines the calendar's date, which opens here, with
// the typed time.
const TDateTime Jan31 = EncodeDate(2024, 1, 31);
// The exact text expected, once, for every time the editor cannot read.
const std::string InvalidTimeText =
    "Invalid time. Please use your system time format\n   Example: 2:20 PM";

class OneTimeEditorTest : public test::UserFormatsFixture {
protected:
    // The seconds are there to show they are dropped: the reset field reads "2:20 PM" and saves
    // 14:20.
    test::FakeClock clock{Jan31 + EncodeTime(14, 20, 10)};
    // Formats in force when the fixture is built, the base that UseUserTimeFormat changes only the
    // time fields of.
    const TFormatSettings saved = FormatsInForce();
    test::InfoRecorder infos;
    test::SoundRecorder sound;
    // Tests that loop replace it with a fresh editor per case, so result, visibility and fields
    // start clean each time.
    std::unique_ptr<TEditAlarmExact> editor;

    void SetUp() override
    {
        // The default user clock, under which the current time reads "2:20 PM".
        UseUserTimeFormat("h:nn AMPM");
        editor = std::make_unique<TEditAlarmExact>(nullptr, sound.Preview());
    }

    // The user's clock: a 12-hour or a 24-hour short time format, English designators.
    void UseUserTimeFormat(const std::string& shortTimeFormat)
    {
        TFormatSettings user = saved;
        user.ShortTimeFormat = shortTimeFormat;
        user.TimeSeparator = ":";
        user.TimeAMString = "AM";
        user.TimePMString = "PM";
        // The user clock goes both in force and into the saved system formats before
        // UseProgramFormats is called, and the tests later compare the formats in force against
        // WithProgramFormats.
        SetFormatsInForce(user);
        SaveSystemFormats(user);
        UseProgramFormats();
    }

    void Open() { editor->show(); }
    void TypeTime(const QString& text)
    {
        // Clearing first makes the keystrokes replace the field rather than add to it.
        editor->TimeEdit->clear();
        QTest::keyClicks(editor->TimeEdit, text);
    }
    void Save() { Click(editor->SetAlarmButton); }
    QDate Shown() const { return editor->Calendar->selectedDate(); }
    QString LongDate(const QDate& date) const
    {
        return QLocale::system().toString(date, QLocale::LongFormat);
    }
};

// One row per typed text; saved and shown are only read when valid is true.
struct TimeCase {
    const char* typed;
    bool valid;
    TDateTime saved;   // time of day, when valid
    const char* shown; // the field after Save, when valid
};

TEST_F(OneTimeEditorTest, SaveReadsTheTypedTimeOrResetsTheFieldAndStaysOpen)
{
    // Under the 12-hour format "19:30" is still accepted and shown back as "7:30 PM", and a lone
    // "8" reads as 8:00 AM; "13:00 pm" and "12:60" are rejected.
    const TimeCase cases[] = {
        {"9:15:40 am", true, EncodeTime(9, 15), "9:15 AM"}, // seconds dropped
        {"7:30 pm", true, EncodeTime(19, 30), "7:30 PM"},
        {"19:30", true, EncodeTime(19, 30), "7:30 PM"},
        {"12:00 AM", true, EncodeTime(0, 0), "12:00 AM"},
        {"8", true, EncodeTime(8, 0), "8:00 AM"},
        {"25:00", false, 0, ""},
        {"13:00 pm", false, 0, ""},
        {"12:60", false, 0, ""},
        {"half past", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.typed);
        editor = std::make_unique<TEditAlarmExact>();
        // Cleared per case so the size checks count only this case's messages.
        infos.texts.clear();
        Open();
        TypeTime(c.typed);
        Save();
        if (c.valid) {
            EXPECT_TRUE(infos.texts.empty());
            EXPECT_EQ(editor->result(), mrOk);
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(editor->TimeEdit->text(), c.shown);
            EXPECT_NEAR(editor->AlarmTime, Jan31 + c.saved, 1e-9);
            continue;
        }
        // On a rejected time there is exactly one message, the field is reset to now, and the
        // dialog stays open with result 0.
        ASSERT_EQ(infos.texts.size(), 1u);
        EXPECT_EQ(infos.texts[0], InvalidTimeText);
        EXPECT_EQ(editor->TimeEdit->text(), "2:20 PM"); // the current time
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->result(), 0);

        // A second Save raises no new message and saves today at 14:20, which shows that the reset
        // text is itself readable.
        Save(); // the reset field now reads
        EXPECT_EQ(infos.texts.size(), 1u);
        EXPECT_EQ(editor->result(), mrOk);
        EXPECT_NEAR(editor->AlarmTime, Jan31 + EncodeTime(14, 20), 1e-9);
    }
    // The program's own formats are back in force afterwards.
    EXPECT_EQ(FormatsInForce(), WithProgramFormats(FormatsInForce()));
}

TEST_F(OneTimeEditorTest, ATwentyFourHourUserSeesAndTypesTwentyFourHourTimes)
{
    // Under "hh:nn" the editor still reads "7:30 pm" but writes it back as "19:30".
    UseUserTimeFormat("hh:nn");
    Open();
    TypeTime("7:30 pm");
    Save();
    EXPECT_EQ(editor->TimeEdit->text(), "19:30");
    EXPECT_NEAR(editor->AlarmTime, Jan31 + EncodeTime(19, 30), 1e-9);
}

TEST_F(OneTimeEditorTest, SaveKeepsAPastDateWithoutAWord)
{
    Open();
    // SetCalendarDate reports whether it took the date; a past date is then saved with no warning.
    ASSERT_TRUE(editor->SetCalendarDate(EncodeDate(2023, 6, 1)));
    TypeTime("6:00 AM");
    Save();
    EXPECT_TRUE(infos.texts.empty());
    EXPECT_EQ(editor->result(), mrOk);
    EXPECT_NEAR(editor->AlarmTime, EncodeDate(2023, 6, 1) + EncodeTime(6, 0), 1e-9);
}

TEST_F(OneTimeEditorTest, MessageTabTimeAndEnterSaveAReminder)
{
    // Preset before showing; tabbing from the message into the time field and typing replaces this
    // text rather than appending to it.
    editor->TimeEdit->setText("2:25 PM"); // as the New command proposes
    Open();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QTest::keyClicks(QApplication::focusWidget(), "Call the dentist");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "4:45 pm"); // replaces the proposed time
    // Return saves from the time field, with no click on the save button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor->result(), mrOk);
    EXPECT_EQ(editor->Descript->text(), "Call the dentist");
    EXPECT_EQ(editor->TimeEdit->text(), "4:45 PM");
    EXPECT_NEAR(editor->AlarmTime, Jan31 + EncodeTime(16, 45), 1e-9);
}

// A step button's object name, looked up with findChild, and the date expected after one click.
struct CalendarStep {
    const char* button;
    QDate expected;
};

TEST_F(OneTimeEditorTest, StepButtonsBrowseTheCalendarAndTheDateLabelFollows)
{
    // The clamped day carries on: Jan 31 goes to Feb 29 (2024 is a leap year) and then to Mar 29,
    // not Mar 31. Feb 29 goes to Feb 28, 2025 and stays on the 28th going back; Dec 31 crosses
    // into January 2025.
    const struct {
        QDate start;
        std::vector<CalendarStep> steps;
    } cases[] = {
        {QDate(2024, 1, 31),
         {{"NextMonth", QDate(2024, 2, 29)}, {"NextMonth", QDate(2024, 3, 29)}}},
        {QDate(2024, 2, 29), {{"NextYear", QDate(2025, 2, 28)}, {"PrevYear", QDate(2024, 2, 28)}}},
        {QDate(2024, 3, 31), {{"PrevMonth", QDate(2024, 2, 29)}, {"PrevYear", QDate(2023, 2, 28)}}},
        {QDate(2024, 12, 31), {{"NextMonth", QDate(2025, 1, 31)}}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(
            editor->SetCalendarDate(EncodeDate(c.start.year(), c.start.month(), c.start.day())));
        EXPECT_EQ(editor->DateLabel->text(), LongDate(c.start));
        for (const CalendarStep& step : c.steps) {
            SCOPED_TRACE(step.button);
            // findChild yields nullptr if no button has that name.
            Click(editor->findChild<QAbstractButton*>(step.button));
            EXPECT_EQ(Shown(), step.expected);
            // The page shown must follow the selection, not only the selected day.
            EXPECT_EQ(editor->Calendar->monthShown(), step.expected.month());
            EXPECT_EQ(editor->Calendar->yearShown(), step.expected.year());
            EXPECT_EQ(editor->DateLabel->text(), LongDate(step.expected));
            EXPECT_DOUBLE_EQ(
                editor->CalendarDate(),
                EncodeDate(step.expected.year(), step.expected.month(), step.expected.day()));
        }
    }
}

TEST_F(OneTimeEditorTest, TodayComesBackAfterBrowsing)
{
    Open();
    EXPECT_EQ(Shown(), QDate(2024, 1, 31)); // opens on today
    // Jan 31, 2024 plus two years is Jan 31, 2026, and one month back is Dec 31, 2025.
    Click(editor->NextYear);
    Click(editor->NextYear);
    Click(editor->PrevMonth);
    ASSERT_EQ(Shown(), QDate(2025, 12, 31));
    // The Today button must read the clock at the moment of the click, not the date seen when the
    // dialog opened.
    clock.Set(2024, 2, 1, 0, 0, 5); // midnight passed while the dialog was open
    Click(editor->CurrentDate);
    EXPECT_EQ(Shown(), QDate(2024, 2, 1));
    EXPECT_EQ(editor->DateLabel->text(), LongDate(QDate(2024, 2, 1)));
}

TEST_F(OneTimeEditorTest, ClickingADayOnTheCalendarChoosesIt)
{
    Open();
    // Setting the selection directly stands in for a mouse click; Save then combines that day with
    // the typed time.
    editor->Calendar->setSelectedDate(QDate(2024, 1, 9)); // as a click on the 9th would
    TypeTime("10:00");
    Save();
    EXPECT_NEAR(editor->AlarmTime, EncodeDate(2024, 1, 9) + EncodeTime(10, 0), 1e-9);
    EXPECT_EQ(editor->DateLabel->text(), LongDate(QDate(2024, 1, 9)));
}

// A keyboard user reaches the calendar by Tab and picks the day with the arrow keys and the
// month with Page Up and Page Down.
TEST_F(OneTimeEditorTest, TheCalendarIsReachedByTabAndUsedWithTheKeys)
{
    // A Sunday-first week; Down moves the selection seven days whatever the first day is.
    EXPECT_EQ(editor->Calendar->firstDayOfWeek(), Qt::Sunday);
    editor->TimeEdit->setText("10:00 AM");
    Open();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    ASSERT_EQ(QApplication::focusWidget(), editor->Descript); // activation focuses the message
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor->TimeEdit); // straight from message to time
    QWidget* calendarFocus = nullptr;
    // The loop is bounded at 30 Tabs so a calendar missing from the tab chain fails instead of
    // looping. Focus may land on an inner child of the calendar, so descendants count too.
    for (int i = 0; i < 30 && calendarFocus == nullptr; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (focused == editor->Calendar || editor->Calendar->isAncestorOf(focused))
            calendarFocus = focused;
    }
    ASSERT_NE(calendarFocus, nullptr);
    // The steps are relative to the selected date: from Jan 31, Right gives Feb 1, Down gives Feb
    // 8, and Page Down gives Mar 8.
    const QDate start = editor->Calendar->selectedDate();
    const struct {
        Qt::Key key;
        QDate expected;
    } steps[] = {{Qt::Key_Right, start.addDays(1)},
                 {Qt::Key_Down, start.addDays(8)},
                 {Qt::Key_PageDown, start.addDays(8).addMonths(1)}};
    for (const auto& step : steps) {
        QTest::keyClick(calendarFocus, step.key);
        EXPECT_EQ(editor->Calendar->selectedDate(), step.expected);
    }
    EXPECT_EQ(editor->DateLabel->text(),
              QLocale::system().toString(steps[2].expected, QLocale::LongFormat));
    // Enter saves from the calendar as from every other control.
    QTest::keyClick(calendarFocus, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), mrOk);
    const QDate picked = steps[2].expected;
    // The saved alarm is the date picked by keys plus the preset 10:00.
    EXPECT_NEAR(editor->AlarmTime,
                EncodeDate(picked.year(), picked.month(), picked.day()) + EncodeTime(10, 0), 1e-9);
}

// "&Choose" and "&Cancel" share Alt+C: the key chooses the sound; Escape cancels.
TEST_F(OneTimeEditorTest, AltCChoosesTheSoundAndEscapeCancels)
{
    int chooserCalls = 0;
    // Replaces the file chooser with a counter that answers as a cancel would, so no real file
    // dialog opens.
    editor->ChooseSoundFile = [&](const TSoundFileRequest&) -> std::optional<std::string> {
        ++chooserCalls;
        return std::nullopt;
    };
    Open();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    // A button pressed by its key shows itself pressed for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooserCalls == 1; }, 2000));
    // A cancelled chooser leaves the editor open.
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), mrCancel);
}

TEST_F(OneTimeEditorTest, ActivationShowsTheFieldsTheCallerSet)
{
    // Set before showing; activation copies these values into the controls checked below.
    editor->EventType = etPlayOnly;
    editor->SoundFile = "/sounds/chime.wav";
    editor->TimeEdit->setText("9:00 AM");
    Open();
    // etPlayOnly appears as the combo's third entry.
    EXPECT_EQ(editor->EventTypeCombo->currentIndex(), 2);
    EXPECT_EQ(editor->EventTypeCombo->currentText(), "Only play sound");
    EXPECT_EQ(editor->WaveFileEdit->text(), "/sounds/chime.wav");
    // The proposed message is shown selected, so the first keystroke replaces it.
    EXPECT_EQ(editor->Descript->selectedText(), "[Type reminder message here]");
    // Typing replaces the proposed message rather than adding to it.
    QTest::keyClicks(editor->Descript, "Water the plants");
    EXPECT_EQ(editor->Descript->text(), "Water the plants");
}

TEST_F(OneTimeEditorTest, AnEventTypeOutsideTheListShowsTheFirstEntry)
{
    // 7 is beyond the combo's entries; the editor shows entry 0 and writes etShowAndPlay back into
    // EventType.
    editor->EventType = static_cast<TEventType>(7);
    Open();
    EXPECT_EQ(editor->EventTypeCombo->currentIndex(), 0);
    EXPECT_EQ(editor->EventType, etShowAndPlay);
}

TEST_F(OneTimeEditorTest, MessageTakesAtMostAHundredCharacters)
{
    Open();
    editor->Descript->clear();
    // 120 characters are typed and 100 are kept.
    QTest::keyClicks(editor->Descript, QString(120, 'x'));
    EXPECT_EQ(editor->Descript->text().size(), 100);
}

class OneTimeEditorSoundTest : public OneTimeEditorTest {
protected:
    QTemporaryDir directory;
    QString bell = directory.filePath("bell.wav");
    // An upper-case extension, used below to show it still plays.
    QString tune = directory.filePath("tune.MID");
    // A file with a non-sound extension, for the chooser test to reject.
    QString notes = directory.filePath("notes.txt");

    void SetUp() override
    {
        OneTimeEditorTest::SetUp();
        for (const QString& path : {bell, tune, notes}) {
            QFile file(path);
            // ASSERT ends SetUp on a failed write, and the test does not go on.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // A few bytes so the file exists on disk.
            file.write("RIFF");
        }
    }
};

TEST_F(OneTimeEditorSoundTest, EventTypesEnableTheSoundFileOnlyWhenASoundPlays)
{
    Open();
    editor->WaveFileEdit->setText(bell);
    const struct {
        TEventType type;
        bool soundFile;
    } cases[] = {
        {etShowOnly, false}, {etPlayOnly, true}, {etNothing, false}, {etShowAndPlay, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        editor->EventTypeCombo->setCurrentIndex(c.type);
        EXPECT_EQ(editor->EventType, c.type);
        EXPECT_EQ(editor->WaveFileEdit->isEnabled(), c.soundFile);
        EXPECT_EQ(editor->SelectWavButton->isEnabled(), c.soundFile);
        // Listening and stopping work whatever happens on firing.
        sound.played.clear();
        sound.shutups = 0;
        // Whatever the event type, each case expects exactly one play of bell and one stop.
        Click(editor->PlayNowButton);
        Click(editor->BitBtn1);
        EXPECT_EQ(sound.played, std::vector<std::string>{bell.toStdString()});
        EXPECT_EQ(sound.shutups, 1);
    }
}

TEST_F(OneTimeEditorSoundTest, SaveDropsASoundFileThatDoesNotExistWithoutAWord)
{
    const struct {
        QString typed;
        std::string saved;
    } cases[] = {
        {bell, bell.toStdString()},
        {directory.filePath("gone.wav"), ""},
        {directory.path(), ""}, // a folder is no sound file
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        editor = std::make_unique<TEditAlarmExact>();
        Open();
        editor->WaveFileEdit->clear();
        QTest::keyClicks(editor->WaveFileEdit, c.typed);
        // SoundFile tracks each edit of the field, before any Save.
        EXPECT_EQ(editor->SoundFile, c.typed.toStdString()); // follows the field
        TypeTime("10:00");
        Save();
        EXPECT_EQ(editor->result(), mrOk);
        EXPECT_EQ(editor->SoundFile, c.saved);
        EXPECT_EQ(editor->WaveFileEdit->text(), c.typed); // the field keeps the text
    }
    EXPECT_TRUE(infos.texts.empty());
}

TEST_F(OneTimeEditorSoundTest, PlayNowPlaysOnlyAnExistingFile)
{
    Open();
    // A missing file plays nothing; the .MID file below does play.
    editor->WaveFileEdit->setText(directory.filePath("gone.wav"));
    Click(editor->PlayNowButton);
    EXPECT_TRUE(sound.played.empty());
    editor->WaveFileEdit->setText(tune);
    Click(editor->PlayNowButton);
    EXPECT_EQ(sound.played, std::vector<std::string>{tune.toStdString()});
}

TEST_F(OneTimeEditorSoundTest, EveryWayOfClosingStopsTheSound)
{
    // Each way of closing must stop the preview exactly once, with Save giving mrOk and the rest
    // mrCancel.
    const struct {
        const char* name;
        std::function<void(TEditAlarmExact&)> close;
        int result;
    } cases[] = {
        {"Save", [](TEditAlarmExact& e) { Click(e.SetAlarmButton); }, mrOk},
        {"Cancel", [](TEditAlarmExact& e) { Click(e.CancelButton); }, mrCancel},
        {"Esc", [](TEditAlarmExact& e) { QTest::keyClick(&e, Qt::Key_Escape); }, mrCancel},
        {"close box", [](TEditAlarmExact& e) { e.close(); }, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sound.shutups = 0;
        // Built with the sound preview so shutups counts calls from this editor only.
        editor = std::make_unique<TEditAlarmExact>(nullptr, sound.Preview());
        // A readable time, so the Save case can close.
        editor->TimeEdit->setText("10:00");
        // The zero-delay timer runs once exec has started its loop, so the close happens while the
        // dialog is modal.
        QTimer::singleShot(0, editor.get(), [&] { c.close(*editor); });
        EXPECT_EQ(editor->exec(), c.result);
        EXPECT_EQ(sound.shutups, 1);
    }
}

TEST_F(OneTimeEditorTest, CancelChecksNothing)
{
    Open();
    // Cancel does not read the unreadable time: no message, and AlarmTime stays 0.
    TypeTime("99:99");
    Click(editor->CancelButton);
    EXPECT_EQ(editor->result(), mrCancel);
    EXPECT_TRUE(infos.texts.empty());
    EXPECT_DOUBLE_EQ(editor->AlarmTime, 0);
}

// What the file dialog showed when it opened.
struct FileDialogSeen {
    // Absolute path of the folder the dialog opened in.
    QString directory;
    QStringList selected;
};

class OneTimeEditorChooseTest : public OneTimeEditorSoundTest {
protected:
    // Clicks "Choose" and answers the file dialog with `choice`, or cancels it when empty.
    FileDialogSeen Choose(const QString& choice)
    {
        FileDialogSeen seen;
        // The timer fires inside the file dialog's modal loop. Click returns only after that
        // dialog closes, so seen and choice, taken by reference, are still alive.
        QTimer::singleShot(0, editor.get(), [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                // Records the failure and returns; with no dialog there is nothing to close.
                ADD_FAILURE() << "no file dialog";
                return;
            }
            seen = {dialog->directory().absolutePath(), dialog->selectedFiles()};
            if (choice.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(choice);
            static_cast<QDialog*>(dialog)->accept(); // as the Open button does
        });
        Click(editor->SelectWavButton);
        return seen;
    }
};

TEST_F(OneTimeEditorChooseTest, ChoosingStartsAtTheSoundFileAndTakesOnlySoundFiles)
{
    editor->SoundFile = bell.toStdString();
    Open();
    // The dialog opens in the sound file's folder with that file selected.
    const FileDialogSeen seen = Choose(tune);
    EXPECT_EQ(seen.directory, QDir(directory.path()).absolutePath());
    EXPECT_EQ(seen.selected, QStringList{bell});
    EXPECT_EQ(editor->SoundFile, tune.toStdString());
    EXPECT_EQ(editor->WaveFileEdit->text(), tune);

    Choose(notes); // not a sound file: ignored without a message
    EXPECT_EQ(editor->SoundFile, tune.toStdString());
    EXPECT_EQ(editor->WaveFileEdit->text(), tune);

    Choose(""); // cancelled
    EXPECT_EQ(editor->SoundFile, tune.toStdString());
    EXPECT_TRUE(infos.texts.empty());
}

TEST_F(OneTimeEditorChooseTest, WithoutASoundFileChoosingStartsInTheProgramFolder)
{
    Open();
    const FileDialogSeen seen = Choose(bell);
    // With no sound file, the dialog is expected in the program's folder.
    const QString programDir = QString::fromStdString(ProgramDir().string());
    EXPECT_EQ(seen.directory, QDir(programDir).absolutePath());
    EXPECT_EQ(editor->SoundFile, bell.toStdString());
}

TEST_F(OneTimeEditorChooseTest, AMissingSoundFileIsNotProposedButItsFolderIsUsed)
{
    // A missing file still lends its folder to the dialog but is not preselected.
    editor->SoundFile = directory.filePath("gone.wav").toStdString();
    Open();
    const FileDialogSeen seen = Choose("");
    EXPECT_EQ(seen.directory, QDir(directory.path()).absolutePath());
    EXPECT_FALSE(seen.selected.contains(directory.filePath("gone.wav")));
}

// Clicks the quick-set button and acts on the time-set dialog when it opens.
void QuickSet(TEditAlarmExact& editor, std::function<void(TSetTimeDialog&)> act)
{
    // Fires inside the time-set dialog's modal loop, which the click below enters.
    QTimer::singleShot(0, &editor, [act] {
        auto* dialog = qobject_cast<TSetTimeDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no time-set dialog";
            return;
        }
        act(*dialog);
    });
    Click(editor.ExplorerButton1);
}

TEST_F(OneTimeEditorTest, QuickSetWritesTheChosenTimeInTheUsersFormat)
{
    Open();
    TypeTime("9:15:40 am");
    int openedAt = -1;
    QuickSet(*editor, [&](TSetTimeDialog& dialog) {
        // Hour times 100 plus minute: "9:15:40 am" opens the dialog at 915, the seconds dropped.
        openedAt = dialog.SelectedHour() * 100 + dialog.SelectedMinute();
        // Hour cell 13 and minute cell 5 give 13:05, written in the user's 12-hour format as "1:05
        // PM".
        Click(dialog.HourCell(13));
        Click(dialog.MinuteCell(5));
        Click(dialog.Okbutton);
    });
    EXPECT_EQ(openedAt, 915);
    EXPECT_EQ(editor->TimeEdit->text(), "1:05 PM");
    EXPECT_TRUE(infos.texts.empty());
    EXPECT_EQ(FormatsInForce(), WithProgramFormats(FormatsInForce()));
}

TEST_F(OneTimeEditorTest, QuickSetOnAnUnreadableTimeStartsFromNowAndCancelKeepsIt)
{
    Open();
    // An unreadable time raises the usual message, and the time-set dialog starts from now, 14:20
    // (encoded 1420).
    TypeTime("25:00");
    int openedAt = -1;
    QuickSet(*editor, [&](TSetTimeDialog& dialog) {
        openedAt = dialog.SelectedHour() * 100 + dialog.SelectedMinute();
        Click(dialog.HourCell(3));
        // Cancel discards the hour-3 click, so the field keeps its reset "2:20 PM".
        Click(dialog.CancelButton);
    });
    ASSERT_EQ(infos.texts.size(), 1u);
    EXPECT_EQ(infos.texts[0], InvalidTimeText);
    EXPECT_EQ(openedAt, 1420);
    EXPECT_EQ(editor->TimeEdit->text(), "2:20 PM");
}

TEST_F(OneTimeEditorTest, HelpButtonOpensTheOneTimeEditorTopic)
{
    Open();
    Click(editor->Helpbutton);
    test::ExpectHelpShows(HelpOneTimeEditor);
}

TEST_F(OneTimeEditorTest, IsAFixedDialogWithOnlyACloseBox)
{
    Open();
    EXPECT_EQ(editor->windowTitle(), "Reminder Description");
    const Qt::WindowFlags flags = editor->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Equal minimum and maximum sizes make the dialog fixed in size.
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    // The default button, which is why Return saves from any field.
    EXPECT_TRUE(editor->SetAlarmButton->isDefault());
}

TEST_F(OneTimeEditorSoundTest, ThePictureShowsEveryControl)
{
    editor->SoundFile = bell.toStdString();
    editor->TimeEdit->setText("2:25 PM");
    Open();
    // Fills every field so the saved image shows each control in use.
    test::SaveScreenshot(*editor, "editex");
}

} // namespace
} // namespace nudgeon
