// "While you were away" in the real program: after a stop, and after a sleep announced by the
// login manager on a private system bus, with the program's clock put forward by the test.
#include "AppProcess.h"
#include "DBusMock.h"
#include "store/DataFile.h"
#include "store/LastSeen.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace nudgeon::test {
namespace {

const QString AwayTitle = "While you were away";
const QString NotificationTitle = "Reminder Notification";
// The Ok button's centre in the notification window, below its border and caption.
const QPoint OkButton = QPoint(1, 21) + QPoint(8 + 3 * 94 + 43, 56 + 146 + 12);

// What the window lists, by its Copy key: one line per reminder.
QString CopiedList(const QString& window, const QString& display)
{
    if (!Activate(window, display))
        return {};
    Keys({"ctrl+c"}, display);
    QString text;
    WaitFor(
        [&] {
            text = RunCommand("xclip", {"-o", "-selection", "clipboard"}, display);
            return !text.isEmpty();
        },
        5000);
    return text;
}

int LinesOf(const QString& text)
{
    return static_cast<int>(text.split('\n', Qt::SkipEmptyParts).size());
}

bool AnswerOk(const QString& notification, const QString& display)
{
    ClickAt(WindowPosition(notification, display) + OkButton, display);
    return WaitForWindowGone(NotificationTitle, display);
}

template <typename Predicate> bool WaitForFile(const QString& file, Predicate done)
{
    return WaitFor([&] { return done(ReadDataFile(file)); }, 15000);
}

std::unique_ptr<TReminder> OneTime(TDateTime when, const std::string& text)
{
    return TReminder::CreateOneTime(rkOneTime, when, text, "", etShowOnly);
}

std::unique_ptr<TReminder> Hourly(TDateTime from, TDateTime until, const std::string& text)
{
    return TReminder::CreateRepeating(rkRepeating, from, true, until, "0123456", 60, text, "",
                                      etShowOnly);
}

// The program on a desktop with a window manager, on a clock the test moves.
class AwayEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.IsRunning()) << "Xvfb and openbox are needed";
        if (!clock.Available())
            GTEST_SKIP() << "libfaketime is needed";
    }

    XvfbServer server{{QSize(1024, 768), true, false}};
    RuntimeDir runtime;
    ProgramCopy program;
    MovableClock clock{program};
    const TDateTime noon = clock.Now();
    const QString dataFile = program.FilePath("Nudgeon.dat");
};

TEST_F(AwayEndToEnd, AStartAfterTwoDaysListsWhatCameDueAndRemindAgainFiresItLater)
{
    ReminderList oneTime;
    oneTime.push_back(OneTime(noon - 3, "Expired before the stop"));
    oneTime.push_back(OneTime(noon - 1 + EncodeTime(3, 0), "Dentist"));
    oneTime.push_back(OneTime(noon + 7, "Next week"));
    ReminderList repeating;
    repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(9, 0), false, 0,
                                                   "0123456", 0, "Stand-up", "", etShowOnly));
    SaveToDisk(dataFile.toStdString(), oneTime, repeating);
    WriteLastSeen(LastSeenFileFor(dataFile.toStdString()), noon - 2);

    program.Start(runtime.path(), server.Display());
    const QString window = WaitForWindow(AwayTitle, server.Display(), 60000);
    ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
    ExpectWindowDrawn("while-you-were-away.png", window, server.Display());
    const QString listed = CopiedList(window, server.Display());
    EXPECT_EQ(LinesOf(listed), 2) << listed.toStdString();
    EXPECT_TRUE(listed.contains(
        QRegularExpression("^Dentist\t.*\tOne-time$", QRegularExpression::MultilineOption)))
        << listed.toStdString();
    EXPECT_TRUE(listed.contains(QRegularExpression("^Stand-up\t2 times, .*\tRepeating$",
                                                   QRegularExpression::MultilineOption)))
        << listed.toStdString();

    // Remind me again in 5 minutes, on the first line, by keys.
    Keys({"space", "Down", "Return"}, server.Display());
    ASSERT_TRUE(WaitForFile(dataFile, [](const StoredLists& lists) {
        return lists.oneTime.size() == 3 && lists.oneTime[1]->Description == "Dentist" &&
               lists.oneTime[1]->Status == rsPending;
    })) << program.Report(server.Display());
    const TDateTime answered = clock.Now();
    EXPECT_NEAR(ReadDataFile(dataFile).oneTime[1]->AlarmTime, AddMinutes(5, answered),
                5.0 / SecondsPerDay);
    // The line is answered; the other stays.
    EXPECT_EQ(LinesOf(CopiedList(window, server.Display())), 1);

    clock.PutForward(5 * 60);
    const QString notification = WaitForWindow(NotificationTitle, server.Display(), 30000);
    ASSERT_FALSE(notification.isEmpty()) << program.Report(server.Display());
    ASSERT_TRUE(AnswerOk(notification, server.Display())) << program.Report(server.Display());
    ASSERT_TRUE(WaitForFile(dataFile, [](const StoredLists& lists) {
        return lists.oneTime.size() == 3 && lists.oneTime[1]->Status == rsDone;
    }));
    EXPECT_TRUE(program.Terminate());
}

// The login manager's word, on a bus standing in for the system bus.
bool PrepareForSleep(DBusMock& loginManager, bool starting)
{
    return loginManager.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                                   {starting});
}

TEST_F(AwayEndToEnd, AResumeAnnouncedOnTheSystemBusListsWhatCameDueWhileAsleepOnce)
{
    DBusMock loginManager("logind", "org.freedesktop.login1", true);
    ASSERT_TRUE(loginManager.Ready()) << "dbus-daemon and python3-dbusmock are needed";
    program.Extra.insert("DBUS_SYSTEM_BUS_ADDRESS", loginManager.Address());
    ReminderList oneTime;
    oneTime.push_back(OneTime(noon + EncodeTime(0, 2), "Tea"));
    oneTime.push_back(OneTime(noon + EncodeTime(1, 0), "Meeting"));
    oneTime.push_back(OneTime(noon + EncodeTime(2, 58), "Call"));
    ReminderList repeating;
    repeating.push_back(Hourly(EncodeTime(9, 0), EncodeTime(17, 0), "Stretch"));
    SaveToDisk(dataFile.toStdString(), oneTime, repeating);

    program.Start(runtime.path(), server.Display());
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Report(server.Display());

    // Going to sleep, the program fires nothing: tea, due meanwhile, waits for the wake.
    clock.PutForward(std::llround((noon + EncodeTime(0, 2) - clock.Now()) * SecondsPerDay) - 30);
    ASSERT_TRUE(WaitForWindow(NotificationTitle, server.Display(), 3000).isEmpty());
    ASSERT_TRUE(PrepareForSleep(loginManager, true));
    clock.PutForward(40);
    EXPECT_TRUE(WaitForWindow(NotificationTitle, server.Display(), 8000).isEmpty());
    ASSERT_TRUE(PrepareForSleep(loginManager, false));
    QString notification = WaitForWindow(NotificationTitle, server.Display(), 30000);
    ASSERT_FALSE(notification.isEmpty()) << program.Report(server.Display());
    ASSERT_TRUE(AnswerOk(notification, server.Display())) << program.Report(server.Display());
    EXPECT_TRUE(WaitForWindow(AwayTitle, server.Display(), 1000).isEmpty());

    ASSERT_TRUE(PrepareForSleep(loginManager, true));
    clock.PutForward(3 * 3600);
    ASSERT_TRUE(PrepareForSleep(loginManager, false));

    // The call, a few minutes late, fires; the meeting and three hourly slots are listed.
    notification = WaitForWindow(NotificationTitle, server.Display(), 30000);
    ASSERT_FALSE(notification.isEmpty()) << program.Report(server.Display());
    const QString window = WaitForWindow(AwayTitle, server.Display(), 30000);
    ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
    // The list did not take the focus from the reminder firing now.
    EXPECT_TRUE(WaitFor(
        [&] { return RunCommand("xdotool", {"getwindowfocus"}, server.Display()) == notification; },
        5000));
    ASSERT_TRUE(AnswerOk(notification, server.Display())) << program.Report(server.Display());
    const QString listed = CopiedList(window, server.Display());
    EXPECT_EQ(LinesOf(listed), 2) << listed.toStdString();
    EXPECT_TRUE(listed.startsWith("Meeting\t")) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QRegularExpression("^Stretch\t3 times, .*\tRepeating$",
                                                   QRegularExpression::MultilineOption)))
        << listed.toStdString();

    // Dismissed; a second sleep in which nothing comes due shows nothing.
    Keys({"Escape"}, server.Display());
    ASSERT_TRUE(WaitForWindowGone(AwayTitle, server.Display()));
    ASSERT_TRUE(PrepareForSleep(loginManager, true));
    clock.PutForward(5 * 60);
    ASSERT_TRUE(PrepareForSleep(loginManager, false));
    EXPECT_TRUE(WaitForWindow(AwayTitle, server.Display(), 8000).isEmpty());
    EXPECT_TRUE(program.Terminate());
    const StoredLists final = ReadDataFile(dataFile);
    // The meeting did not fire late: not Done, its time as it was; the call was answered.
    ASSERT_EQ(final.oneTime.size(), 3u);
    EXPECT_EQ(final.oneTime[0]->Status, rsDone);
    EXPECT_NE(final.oneTime[1]->Status, rsDone);
    EXPECT_NEAR(final.oneTime[1]->AlarmTime, noon + EncodeTime(1, 0), 1.0 / SecondsPerDay);
    EXPECT_EQ(final.oneTime[2]->Status, rsDone);
}

} // namespace
} // namespace nudgeon::test
