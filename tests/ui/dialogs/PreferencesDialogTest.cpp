/*
 * Tests the preferences dialog in two layers. The first layer is the pure mapping between a stored
 * timeout (seconds and action) and the dialog's controls (waiting flag, minutes and answer index).
 * The second layer runs the whole command: each test writes a settings file, queues its user
 * actions with WhenModalOpens, calls RunPreferencesDialog, and then checks the program-wide
 * settings variables, the file text, the recorded sounds and the hint and tray side effects. The
 * fixture's destructor restores the hint state and the settings variables, so tests do not depend
 * on their order.
 */
#include "ui/PreferencesDialog.h"

#include "rules/PreferencesTimeout.h"
#include "store/ProgramDir.h"
#include "store/Settings.h"
#include "ui/Help.h"
#include "ui/Hints.h"
#include "ui/QuickTimeDialog.h"
#include "ui/RepeatingEditorSpinEdit.h"
#include "ui/dialogs/DialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace nudgeon {
namespace {

using test::Click;

// Worked values from the table: 600 seconds show as 10 minutes and 90 seconds as 1 minute, so the
// minutes are rounded down. 59 seconds still show as 1 minute, and zero or negative seconds show
// as not waiting with 1 minute. Actions map to answer indexes: 1→0, -5→1, -10→2, -30→3, -60→4, and
// 7→NoAnswer.
TEST(TimeoutMappingTest, StoredTimeoutsShowAsMinutesAndAnswer)
{
    struct Case {
        TTimeoutSetting stored;
        TTimeoutChoice shown;
    };
    // Even when not waiting, the action is still mapped: {-60, -10} shows answer 2.
    const Case cases[] = {
        {{600, -30}, {true, 10, 3}},  {{120, -30}, {true, 2, 3}},       {{90, -5}, {true, 1, 1}},
        {{59, 1}, {true, 1, 0}},      {{0, 0}, {false, 1, 0}},          {{-60, -10}, {false, 1, 2}},
        {{7200, -60}, {true, 60, 4}}, {{600, 7}, {true, 10, NoAnswer}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the stored seconds and action, because the loop alone would not
        // say which case failed.
        SCOPED_TRACE(testing::Message() << c.stored.Seconds << "/" << c.stored.Action);
        EXPECT_EQ(TimeoutChoiceFor(c.stored), c.shown);
    }
}

// The reverse mapping stores minutes times 60 as seconds and maps the answer index back to an
// action. When no answer is chosen, the previous action is kept (7 stays 7). When not waiting, {0,
// 0} is stored whatever minutes and previous action were.
TEST(TimeoutMappingTest, TheControlsAreReadBackIntoSecondsAndAction)
{
    struct Case {
        TTimeoutChoice shown;
        // The action already stored; the read-back falls back to it only when the choice has
        // NoAnswer.
        std::int32_t previousAction;
        TTimeoutSetting stored;
    };
    const Case cases[] = {
        {{true, 10, 3}, 0, {600, -30}},      {{true, 2, 3}, 1, {120, -30}},
        {{true, 1, 0}, -5, {60, 1}},         {{true, 60, 4}, 0, {3600, -60}},
        {{true, 10, NoAnswer}, 7, {600, 7}}, {{false, 45, 2}, -10, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.shown.Minutes << " minutes, answer " << c.shown.Answer);
        EXPECT_EQ(TimeoutSettingFor(c.shown, c.previousAction), c.stored);
    }
}

// The settings variables are program-wide: each test starts from known values and leaves
// the defaults behind.
class PreferencesDialogTest : public testing::Test {
protected:
    // Gives each test its own empty folder, which is removed with the fixture.
    QTemporaryDir directory;
    // Must be declared after directory: members are built in declaration order, and this path is
    // taken from directory.
    std::filesystem::path settingsFile = directory.filePath("Nudgeon.INI").toStdString();
    test::InfoRecorder infos;
    test::SoundRecorder sound;
    // Counts calls of the command's ApplyTray hook; a test expects 1 after OK and 0 after Cancel
    // or a failed write.
    int trayApplied = 0;
    // Read when Command() builds the command, so a test changes it before Run.
    bool trayAvailable = true;
    // Captured when the fixture is built, so the destructor can undo any SetHintsEnabled a test
    // made.
    bool hintsBefore = HintsEnabled();

    ~PreferencesDialogTest() override
    {
        SetHintsEnabled(hintsBefore);
        // none.ini is never written, so ReadSettings reads a missing file and the settings
        // variables go back to their defaults.
        ReadSettings(directory.filePath("none.ini").toStdString());
    }

    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before the dialog reads it; an empty string leaves an empty file.
    void Store(const std::string& text) { std::ofstream(settingsFile) << text; }
    std::string FileText() const
    {
        std::ifstream in(settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Built afresh on each call, so it picks up the current settingsFile and trayAvailable; the
    // last member is the ApplyTray hook.
    TPreferencesCommand Command()
    {
        return {nullptr, settingsFile, sound.Preview(), trayAvailable, [this] {
                    ++trayApplied;
                }};
    }
    // Runs the command; `use` plays the user's part while the dialog is open.
    bool Run(std::function<void(TPreferences&)> use)
    {
        // The timer must be queued before RunPreferencesDialog, which blocks in the dialog's exec;
        // `use` must close the dialog, or the call never returns.
        test::WhenModalOpens<TPreferences>(std::move(use));
        return RunPreferencesDialog(Command());
    }
};

// Round trip: stored values appear in the controls, and OK writes the same values back to the
// file.
TEST_F(PreferencesDialogTest, AStoredTimeoutOpensAsWaitForAndOkStoresItAgain)
{
    Store("[Timeout]\nSeconds=600\nAction=-30\n");
    const bool ok = Run([](TPreferences& dialog) {
        EXPECT_TRUE(dialog.WaitFor->isChecked());
        EXPECT_EQ(dialog.Minutes->text(), "10");
        EXPECT_EQ(dialog.Action->currentText(), "Click the 30 minutes button");
        EXPECT_TRUE(dialog.Action->isEnabled());
        EXPECT_TRUE(dialog.Minutes->isEnabled());
        Click(dialog.Okbutton);
    });
    ASSERT_TRUE(ok);
    // Zeroing the variables before ReadSettings proves that 600 and -30 come from the file and are
    // not left over from the dialog.
    TimeoutSeconds = 0;
    TimeoutAction = 0;
    ReadSettings(settingsFile);
    EXPECT_EQ(TimeoutSeconds, 600);
    EXPECT_EQ(TimeoutAction, -30);
}

TEST_F(PreferencesDialogTest, TheTimeoutControlsAreStoredAsSecondsAndAction)
{
    struct Case {
        const char* what;
        const char* stored;
        std::function<void(TPreferences&)> use;
        std::int32_t seconds;
        std::int32_t action;
    };
    // The first case starts from an empty file. Three Down keys move the action from index 0 to 3,
    // which the mapping turns into -30; 2 minutes become 120 seconds.
    const Case cases[] = {
        {"wait 2 minutes, then 30 minutes", "",
         [](TPreferences& d) {
             Click(d.WaitFor);
             d.Minutes->selectAll();
             QTest::keyClicks(d.Minutes, "2");
             QTest::keyClick(d.Action, Qt::Key_Down); // from the first entry
             QTest::keyClick(d.Action, Qt::Key_Down);
             QTest::keyClick(d.Action, Qt::Key_Down);
         },
         120, -30},
        {"continue waiting whatever the others show", "[Timeout]\nSeconds=600\nAction=-30\n",
         [](TPreferences& d) { Click(d.Continue); }, 0, 0},
        {"90 seconds show as one minute", "[Timeout]\nSeconds=90\nAction=-5\n",
         [](TPreferences& d) { EXPECT_EQ(d.Minutes->text(), "1"); }, 60, -5},
        {"an action outside the list is kept", "[Timeout]\nSeconds=300\nAction=7\n",
         [](TPreferences& d) { EXPECT_EQ(d.Action->currentIndex(), -1); }, 300, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop shares one fixture, so each case overwrites the file before running.
        Store(c.stored);
        ASSERT_TRUE(Run([&c](TPreferences& d) {
            c.use(d);
            Click(d.Okbutton);
        }));
        // Checks the variables right after OK, then again after re-reading the file, which shows
        // both were updated.
        EXPECT_EQ(TimeoutSeconds, c.seconds);
        EXPECT_EQ(TimeoutAction, c.action);
        // A sentinel that no case expects, so a ReadSettings that changed nothing would fail the
        // check.
        TimeoutSeconds = TimeoutAction = 12345;
        ReadSettings(settingsFile);
        EXPECT_EQ(TimeoutSeconds, c.seconds);
        EXPECT_EQ(TimeoutAction, c.action);
    }
}

TEST_F(PreferencesDialogTest, NoTimeoutShowsContinueWithTheOtherControlsDisabled)
{
    // An empty file carries no timeout, so the dialog opens with Continue chosen.
    Store("");
    Run([](TPreferences& dialog) {
        EXPECT_TRUE(dialog.Continue->isChecked());
        EXPECT_EQ(dialog.Minutes->text(), "1");
        EXPECT_FALSE(dialog.Minutes->isEnabled());
        EXPECT_FALSE(dialog.Action->isEnabled());
        Click(dialog.WaitFor);
        EXPECT_TRUE(dialog.Minutes->isEnabled());
        EXPECT_TRUE(dialog.Action->isEnabled());
        // Cancel closes the dialog, so Run returns; its result is not checked here.
        Click(dialog.CancelButton);
    });
}

TEST_F(PreferencesDialogTest, OkStoresEverySettingAndAppliesHintsAndTrayAtOnce)
{
    Store("[Events]\nType=0\n[Misc]\nHints=1\n");
    SetHintsEnabled(true);
    std::string fileWhenTrayApplied;
    TPreferencesCommand command = Command();
    // Records the file at the moment the tray is applied. This shows the file is already written
    // and UseTray and AnimateTrayIcon are already set when ApplyTray runs.
    command.ApplyTray = [&] {
        ++trayApplied;
        fileWhenTrayApplied = FileText();
        EXPECT_TRUE(UseTray);
        EXPECT_TRUE(AnimateTrayIcon);
    };
    test::WhenModalOpens<TPreferences>([](TPreferences& dialog) {
        EXPECT_TRUE(dialog.ShowHints->isChecked());
        EXPECT_TRUE(dialog.AnimateIcon->isVisibleTo(&dialog));
        // End selects the last event type; after re-reading the file it comes back as etNothing.
        QTest::keyClick(dialog.EventTypeCombo, Qt::Key_End);
        Click(dialog.ShowHints);
        Click(dialog.MiniMizeToTray);
        Click(dialog.AnimateIcon);
        QTest::keyClick(dialog.Okbutton, Qt::Key_Return);
    });
    ASSERT_TRUE(RunPreferencesDialog(command));
    EXPECT_EQ(trayApplied, 1);
    EXPECT_NE(fileWhenTrayApplied.find("AnimateIcon=1"), std::string::npos);
    // Clicking ShowHints switched hints off, and OK applied that at once.
    EXPECT_FALSE(HintsEnabled());
    // Sets the opposite values, so ReadSettings must supply etNothing and a false UseHints.
    UseHints = true;
    DefaultEventType = etShowAndPlay;
    ReadSettings(settingsFile);
    EXPECT_EQ(DefaultEventType, etNothing);
    EXPECT_FALSE(UseHints);
}

// First case: an empty file shows Show checked with 10 minutes; unchecking and typing 45 writes
// Show=0 and 45. Second case: 5000 typed is stored as 1440, so the late minutes are pulled down to
// that limit.
TEST_F(PreferencesDialogTest, TheSettingsOfMissedRemindersAreShownAndStoredUnderTheirOwnKeys)
{
    const struct {
        const char* stored;
        bool shownChecked;
        int shownMinutes;
        const char* typed;
        const char* written;
    } cases[] = {
        {"", true, 10, "45", "[Missed]\nShow=0\nLateMinutes=45\n"},
        {"[Missed]\nShow=0\nLateMinutes=30\n", false, 30, "5000",
         "[Missed]\nShow=1\nLateMinutes=1440\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The [Misc] section is prepended so the test can check that writing the missed-reminder
        // keys keeps other sections intact.
        Store(std::string("[Misc]\nHints=1\n") + c.stored);
        test::WhenModalOpens<TPreferences>([&](TPreferences& dialog) {
            EXPECT_EQ(dialog.ShowMissed->isChecked(), c.shownChecked);
            EXPECT_EQ(dialog.LateMinutes->Value(), c.shownMinutes);
            Click(dialog.ShowMissed);
            dialog.LateMinutes->setFocus();
            // Ctrl+A selects the spin edit's text, so the typed digits replace it instead of being
            // appended.
            QTest::keyClick(dialog.LateMinutes, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.LateMinutes, c.typed);
            Click(dialog.Okbutton);
        });
        ASSERT_TRUE(RunPreferencesDialog(Command()));
        EXPECT_NE(FileText().find(c.written), std::string::npos) << FileText();
        EXPECT_NE(FileText().find("[Misc]\nHints=1\n"), std::string::npos) << FileText();
    }
    // What the status rules use from now on.
    EXPECT_EQ(GraceMinutes, 1440);
    // These globals hold the second case's values, because that case ran last.
    EXPECT_TRUE(ShowMissedReminders);
}

TEST_F(PreferencesDialogTest, DesktopNotificationChoicesAreShownAndStoredUnderTheirOwnKeys)
{
    // Stored 1 shows the middle notification choice, and 60 minutes shows as "1 hour".
    Store("[Desktop]\nNotifications=1\nSnoozeMinutes=60\n");
    test::WhenModalOpens<TPreferences>([](TPreferences& dialog) {
        EXPECT_EQ(dialog.DesktopNotify->currentText(),
                  "Only when the window cannot come to the front");
        EXPECT_EQ(dialog.DesktopSnooze->currentText(), "1 hour");
        EXPECT_EQ(dialog.DesktopSnooze->count(), 8);
        QTest::keyClick(dialog.DesktopNotify, Qt::Key_End);
        QTest::keyClick(dialog.DesktopSnooze, Qt::Key_Home);
        Click(dialog.Okbutton);
    });
    ASSERT_TRUE(RunPreferencesDialog(Command()));
    // End picks the last notification choice, stored as 2 and read as Never; Home picks the first
    // snooze entry, stored as 5 minutes.
    EXPECT_NE(FileText().find("[Desktop]\nNotifications=2\nSnoozeMinutes=5\n"), std::string::npos)
        << FileText();
    EXPECT_EQ(DesktopNotificationMode, DesktopNotifications::Never);
}

TEST_F(PreferencesDialogTest, CancelAfterChangingEverythingLeavesFileHintsAndTrayAlone)
{
    QTemporaryDir sounds;
    const std::string bell = sounds.filePath("Bell.wav").toStdString();
    // The chosen sound must exist on disk for the dialog to take it; the content is only a few
    // bytes.
    std::ofstream(bell) << "RIFF";
    Store("[Tray]\nUse=1\n[Timeout]\nSeconds=600\nAction=-30\n");
    const std::string before = FileText();
    SetHintsEnabled(true);
    const bool ok = Run([&](TPreferences& dialog) {
        // Replaces the file chooser so the test runs without a system file dialog.
        dialog.ChooseSoundFile = [&](const TSoundFileRequest&) {
            return bell;
        };
        Click(dialog.SelectWavButton);
        QTest::keyClick(dialog.EventTypeCombo, Qt::Key_Down);
        Click(dialog.Continue);
        Click(dialog.ShowHints);
        Click(dialog.MiniMizeToTray);
        Click(dialog.AnimateIcon);
        // Escape closes the dialog as Cancel, so RunPreferencesDialog returns false.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok);
    // The file must be unchanged byte for byte, so Cancel writes nothing.
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(trayApplied, 0);
    EXPECT_TRUE(HintsEnabled());
    EXPECT_TRUE(UseTray);
    EXPECT_EQ(TimeoutSeconds, 600);
    // The chosen sound file was not copied into the program-wide default.
    EXPECT_EQ(DefaultWaveFile, "");
    EXPECT_EQ(sound.shutups, 1); // the close stopped any sound
}

TEST_F(PreferencesDialogTest, WithoutATrayAnimationIsNotOfferedAndItsValueIsKept)
{
    trayAvailable = false;
    Store("[Misc]\nAnimateIcon=1\n");
    ASSERT_TRUE(Run([](TPreferences& dialog) {
        EXPECT_FALSE(dialog.AnimateIcon->isVisibleTo(&dialog));
        Click(dialog.Okbutton);
    }));
    AnimateTrayIcon = false;
    ReadSettings(settingsFile);
    EXPECT_TRUE(AnimateTrayIcon);
}

TEST_F(PreferencesDialogTest, TheDefaultSoundIsChosenOnlyAsWaveOrMidiAndPlaysWhenItExists)
{
    QTemporaryDir sounds;
    const std::string bell = sounds.filePath("Bell.wav").toStdString();
    std::ofstream(bell) << "RIFF";
    Store("");
    std::vector<TSoundFileRequest> requests;
    ASSERT_TRUE(Run([&](TPreferences& dialog) {
        // The first answer is an .mp3; the edit staying empty and Play Now playing nothing show it
        // is refused. The second answer, a .wav, is taken.
        std::string answer = sounds.filePath("Bell.mp3").toStdString();
        dialog.ChooseSoundFile = [&](const TSoundFileRequest& request) {
            requests.push_back(request);
            return answer;
        };
        Click(dialog.SelectWavButton);
        EXPECT_EQ(dialog.WaveFileEdit->text(), "");
        Click(dialog.PlayNowButton);
        answer = bell;
        Click(dialog.SelectWavButton);
        EXPECT_EQ(dialog.WaveFileEdit->text().toStdString(), bell);
        Click(dialog.PlayNowButton);
        // BitBtn1 is the first of the two shut-ups counted below; closing the dialog is the
        // second.
        Click(dialog.BitBtn1);
        Click(dialog.Okbutton);
    }));
    EXPECT_EQ(sound.played, std::vector<std::string>{bell});
    EXPECT_EQ(sound.shutups, 2); // Shhhh and the close
    ASSERT_EQ(requests.size(), 2u);
    // Only the first request's folder is checked; it opens in the program's folder.
    EXPECT_EQ(requests[0].Folder, ProgramDir());
    EXPECT_EQ(DefaultWaveFile, bell);
    DefaultWaveFile.clear();
    ReadSettings(settingsFile);
    EXPECT_EQ(DefaultWaveFile, bell);
}

TEST_F(PreferencesDialogTest, HelpOpensThePreferencesTopicOverTheModalDialog)
{
    Store("");
    Run([](TPreferences& dialog) {
        Click(dialog.Helpbutton);
        // Runs inside the modal callback, so the help window opens while the dialog is still
        // modal.
        test::ExpectHelpShows(HelpPreferences);
        Click(dialog.CancelButton);
    });
}

TEST_F(PreferencesDialogTest, AFailedWriteAppliesNothing)
{
    // A settings file inside a "folder" that is a plain file cannot be written.
    const std::filesystem::path blocker = directory.filePath("blocker").toStdString();
    // Creates a plain file where the settings folder should be.
    std::ofstream(blocker) << "";
    settingsFile = blocker / "Nudgeon.INI";
    SetHintsEnabled(true);
    test::WhenModalOpens<TPreferences>([](TPreferences& dialog) {
        Click(dialog.ShowHints);
        Click(dialog.Okbutton);
    });
    // The write error escapes RunPreferencesDialog as an exception.
    EXPECT_ANY_THROW(RunPreferencesDialog(Command()));
    EXPECT_FALSE(UseHints); // copied out before the write
    // Hints were not applied: they are still on although the user turned them off.
    EXPECT_TRUE(HintsEnabled());
    EXPECT_EQ(trayApplied, 0);
}

TEST_F(PreferencesDialogTest, ControlsCarryTheirTextsAndTheWindowItsSize)
{
    TPreferences dialog;
    // Fills the controls directly and shows the dialog without exec, so no modal callback is
    // needed.
    CopySettingsIn(dialog, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    // Taller than the first version by the settings of missed reminders and of desktop
    // notifications.
    EXPECT_EQ(dialog.size(), QSize(512, 520));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.Continue->text(), "Continue waiting ");
    EXPECT_EQ(dialog.Continue->toolTip(),
              "Select here to have Nudgeon! continue waiting\nindefinately");
    EXPECT_EQ(dialog.Label1->text(),
              "When Nudgeon! shows a reminder,  there may be times when you are not at your "
              "desk and cannot respond by clicking one of the buttons. In this situation, "
              "Nudgeon should:");
    EXPECT_TRUE(dialog.Label7->font().italic());
    EXPECT_EQ(dialog.Label6->toolTip(),
              "Nudgeon will place its icon in the System \nTray when minimized");
    EXPECT_EQ(dialog.Action->count(), 5);
    EXPECT_EQ(dialog.Action->itemText(4), "Click the 60 minutes button");
    EXPECT_EQ(dialog.Okbutton->toolTip(), "Save this time");
    EXPECT_TRUE(dialog.Okbutton->isDefault());
    // Each direct child must lie wholly inside the dialog; deeper children are placed relative to
    // their own parents and are skipped.
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        SCOPED_TRACE(control->objectName().toStdString());
        if (control->parentWidget() == &dialog) {
            EXPECT_TRUE(dialog.rect().contains(control->geometry()));
        }
    }
    // Also checks that each visible button and label with content is drawn.
    test::SaveScreenshot(dialog, "preferences");
}

} // namespace
} // namespace nudgeon
