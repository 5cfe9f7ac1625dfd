// "While you were away" over a main window on the offscreen platform: what the first tick
// after a start lists, and what its buttons do to the lists and the data file.
#include "MainFormFixture.h"
#include "store/LastSeen.h"
#include "store/Settings.h"
#include "ui/OneTimeEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace nudgeon {
namespace {

class AwayWindowTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ReminderList oneTime;
        oneTime.push_back(TReminder::CreateOneTime(rkOneTime, At(8, 0), "Call", "", etShowOnly));
        oneTime.push_back(TReminder::CreateOneTime(rkOneTime, At(9, 0), "Walk", "", etShowOnly));
        ReminderList repeating;
        repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(7, 0), false, 0,
                                                       "0123456", 0, "Pills", "", etShowOnly));
        WriteData(std::move(oneTime), std::move(repeating));
        WriteLastSeen(LastSeenFileFor(dir / "Nudgeon.dat"), At(6, 0));
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        ReadSettings(dir / "none.INI");
    }

    // Starts the program and waits for its first tick.
    void StartAndTick()
    {
        Create();
        ShowAndActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Engine().TickCounter() > 0; }, 5000));
    }
    QPushButton* LineButton(int line, const QString& text)
    {
        const auto buttons = form->AwayWindow->findChildren<QPushButton*>();
        int seen = 0;
        for (QPushButton* button : buttons) {
            if (button->text() == text && button->isVisible() && seen++ == line)
                return button;
        }
        return nullptr;
    }
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (const MissedReminder& line : form->AwayWindow->Lines())
            names.push_back(line.Description + " x" + std::to_string(line.Count));
        return names;
    }
};

TEST_F(AwayWindowTest, TheFirstTickListsWhatCameDueSinceTheLastRunAndTheButtonsAnswerIt)
{
    StartAndTick();
    ASSERT_NE(form->AwayWindow, nullptr);
    EXPECT_TRUE(form->AwayWindow->isVisible());
    EXPECT_EQ(form->AwayWindow->windowTitle(), "While you were away");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Call x1", "Walk x1", "Pills x1"}));

    // Open shows the reminder in its editor; cancelled, the line stays.
    std::string edited;
    form->ExecDialog = [&](QDialog& dialog) {
        if (auto* editor = dynamic_cast<TEditAlarmExact*>(&dialog))
            edited = editor->Descript->text().toStdString();
        return 0;
    };
    QTest::mouseClick(LineButton(1, "Open"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edited.empty(); }));
    EXPECT_EQ(edited, "Walk");
    EXPECT_EQ(form->AwayWindow->Lines().size(), 3u);

    // Mark done: the one-time reminder is Done in the file, and its line goes.
    QTest::mouseClick(LineButton(0, "Mark done"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->AwayWindow->Lines().size() == 2; }));
    const ReminderList stored = ReadBack();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->Description, "Call");
    EXPECT_EQ(stored[0]->Status, rsDone);
    EXPECT_EQ(form->AlarmGrid->Rows().Reminder(1)->Status, rsDone);

    // Escape dismisses the rest: nothing changes in the lists.
    QTest::keyClick(form->AwayWindow, Qt::Key_Escape);
    EXPECT_FALSE(form->AwayWindow->isVisible());
    EXPECT_TRUE(form->AwayWindow->Lines().empty());
    EXPECT_EQ(form->AlarmGrid->Rows().Reminder(2)->Status, rsExpired);
}

// At midnight the lists are read again, every reminder a new object: a line still answers
// its reminder, found by its number.
TEST_F(AwayWindowTest, ALineStillAnswersItsReminderAfterTheListsWereReadAgain)
{
    StartAndTick();
    ASSERT_NE(form->AwayWindow, nullptr);
    const TDateTime loaded = form->Engine().LastDate();
    clock.Set(At(0, 0) + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Engine().LastDate() != loaded; }, 5000));
    QTest::mouseClick(LineButton(1, "Mark done"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->AwayWindow->Lines().size() == 2; }));
    const ReminderList stored = ReadBack();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->Description, "Walk");
    EXPECT_EQ(stored[1]->Status, rsDone);
}

// "Still fire reminders up to 120 minutes late": the reminders due at 8:00 and 9:00 fire at
// the first scan after a 9:30 start instead of being listed.
TEST_F(AwayWindowTest, AWiderLateGraceFiresLateRemindersInsteadOfListingThem)
{
    WriteSettings("[Missed]\nLateMinutes=120\n");
    StartAndTick();
    ASSERT_NE(form->AwayWindow, nullptr);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Pills x1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.messages.size() == 2; }, 10000));
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{"Call", "Walk"}));
}

TEST_F(AwayWindowTest, TurnedOffInPreferencesNothingIsShown)
{
    WriteSettings("[Missed]\nShow=0\n");
    StartAndTick();
    EXPECT_EQ(form->AwayWindow, nullptr);
}

} // namespace
} // namespace nudgeon
