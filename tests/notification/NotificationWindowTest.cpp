/*
 * Tests TAlarmShow, the modal reminder window: its fixed layout, its buttons and the number each
 * returns, its keyboard handling, its timeout countdown and what it tells a DesktopNotifier. The
 * fixture makes the ticks field the tick count source, so tests set the time by hand, and puts the
 * system source back afterwards. ShowAndAnswer queues a test's actions to run once the modal
 * ShowAlarm loop is up, plus a fallback that ends a forgotten window with Abandoned after ten
 * seconds. CountdownAfter moves ticks relative to the window's StartTick and calls Timer1Timer
 * directly instead of waiting for the timer. RecordingDesktop keeps each announcement and counts
 * withdrawals so tests can check what the desktop was told.
 */
#include "notification/NotificationWindow.h"

#include "notification/AlarmTickCount.h"
#include "notification/DesktopNotifier.h"
#include "store/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace nudgeon {
namespace {

// The buttons as the window must offer them, in tab order.
struct ExpectedButton {
    const char* name;
    const char* caption;
    const char* hint;
    // Snooze buttons answer minus their minutes, e.g. 1 week is -7 * 1440 = -10080. Delete answers
    // 2 and Ok answers 1.
    int answer;
};
// The order is the expected tab order; index 8 is DeleteButton, which the tab test removes when
// Delete is not offered.
const ExpectedButton Buttons[] = {
    {"b5min", "5 minutes", "Add 5 minutes to reminder time", -5},
    {"b10min", "10 minutes", "Add 10 minutes to reminder time", -10},
    {"b30min", "30 minutes", "Add 30 minutes to reminder time", -30},
    {"b1hour", "1 hour", "Add 60 minutes to reminder time", -60},
    {"b2hr", "2 hours", "Add 2 hours to reminder time", -120},
    {"b4hr", "4 hours", "Add 4 hours to reminder time", -240},
    {"b24hr", "24 hours", "Add 24 hours (one full day) to reminder time", -1440},
    {"OneWeek", "1 week", "Add one full week  to reminder time", -10080},
    {"DeleteButton", "Delete", "Delete this reminder", 2},
    {"OkButton", "Ok", "Terminate this alarm", 1},
};

// Answered when a test leaves the window open by mistake, so that it fails instead of hanging.
constexpr int Abandoned = 99999;

// Stores every announcement and counts withdrawals without showing anything.
class RecordingDesktop : public DesktopNotifier {
public:
    std::vector<DesktopAnnouncement> Announced;
    int Withdrawn = 0;
    // Records each announcement in order, so tests can check how many there were and what each
    // said.
    void Announce(const DesktopAnnouncement& announcement) override
    {
        Announced.push_back(announcement);
    }
    void Withdraw() override { ++Withdrawn; }
};

class NotificationWindowTest : public testing::Test {
protected:
    // The time every test starts at; tests move it forward by hand.
    std::uint32_t ticks = 5000;
    TAlarmShow window;

    NotificationWindowTest()
    {
        // The window reads time through this lambda, so assigning ticks sets the time it sees.
        SetTickCountSource([this] { return ticks; });
    }
    // The tick source is set outside the fixture, so it must be restored for whatever runs next.
    ~NotificationWindowTest() override { UseSystemTickCount(); }

    // Shows the window modally as the tick does, runs `whileShown` once it is up and returns
    // the answer.
    int ShowAndAnswer(const std::function<void()>& whileShown, bool deleteOffered = true,
                      std::int32_t timeoutSeconds = 0, std::int32_t timeoutAction = 0,
                      const QString& message = "Call Bob")
    {
        // A zero-delay single shot runs only once the event loop inside ShowAlarm is running, so
        // whileShown finds the window up.
        QTimer::singleShot(0, &window, whileShown);
        // If the window is still up after ten seconds, ending it with Abandoned makes the test
        // fail instead of hang.
        QTimer::singleShot(10000, &window, [this] {
            if (window.isVisible())
                window.done(Abandoned);
        });
        return window.ShowAlarm(message, deleteOffered, timeoutSeconds, timeoutAction);
    }

    // The countdown as the window's timer would see it after `elapsedMs` since the showing.
    QString CountdownAfter(std::uint32_t elapsedMs)
    {
        // StartTick is taken when the window is shown. Adding in uint32 wraps just as the real
        // count does.
        ticks = window.StartTick + elapsedMs;
        // Calling the timer's slot directly makes each step deterministic, with no real waiting.
        window.Timer1Timer();
        return window.CountDown->text();
    }

    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(name); }
};

TEST_F(NotificationWindowTest, TheWindowIsAFixedStayOnTopDialogWithoutCloseBox)
{
    EXPECT_EQ(window.windowTitle(), "Reminder Notification");
    const QWidget* client = window.findChild<QWidget*>("Client");
    ASSERT_NE(client, nullptr);
    // The client area keeps a fixed 384 by 239 size inside the window.
    EXPECT_EQ(client->size(), QSize(384, 239));
    EXPECT_TRUE(window.rect().contains(client->geometry()));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // No frame of the window manager's, so no box to minimise, maximise or close it.
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_EQ(window.Label1->text(), "Remind me again in:");
    EXPECT_EQ(window.font().family(), "Arial");
    EXPECT_EQ(window.font().pixelSize(), 11);
}

TEST_F(NotificationWindowTest, EachButtonHasItsCaptionAndHintAndAnswers)
{
    for (const ExpectedButton& expected : Buttons) {
        SCOPED_TRACE(expected.name);
        QPushButton* button = Button(expected.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), expected.caption);
        EXPECT_EQ(button->toolTip(), expected.hint);
        EXPECT_EQ(ShowAndAnswer([button] { QTest::mouseClick(button, Qt::LeftButton); }),
                  expected.answer);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(NotificationWindowTest, DeleteIsBoldRedAndOkIsTheBoldDefault)
{
    EXPECT_TRUE(window.DeleteButton->font().bold());
    EXPECT_EQ(window.DeleteButton->palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_TRUE(window.OkButton->font().bold());
    EXPECT_TRUE(window.OkButton->isDefault());
    EXPECT_FALSE(window.b5min->font().bold());
}

TEST_F(NotificationWindowTest, TheMessageIsShownAsWrittenInBoldWrappedText)
{
    const QString message = "Tom & Jerry: <b>pick up</b> the cake";
    ShowAndAnswer([this] { window.OkButton->click(); }, true, 0, 0, message);
    EXPECT_EQ(window.AlarmMsg->text(), message);
    // Plain text: neither "&" nor the tags are taken as markup.
    EXPECT_EQ(window.AlarmMsg->textFormat(), Qt::PlainText);
    EXPECT_TRUE(window.AlarmMsg->wordWrap());
    EXPECT_TRUE(window.AlarmMsg->font().bold());
    EXPECT_EQ(window.AlarmMsg->font().pixelSize(), 13);
}

TEST_F(NotificationWindowTest, DeleteIsOfferedOnlyWhenAskedAndTheWindowIsReused)
{
    bool deleteShown = false;
    ShowAndAnswer([&] {
        deleteShown = window.DeleteButton->isVisible();
        window.OkButton->click();
    });
    EXPECT_TRUE(deleteShown);
    ShowAndAnswer(
        [&] {
            deleteShown = window.DeleteButton->isVisible();
            window.OkButton->click();
        },
        false);
    EXPECT_FALSE(deleteShown);
}

TEST_F(NotificationWindowTest, OpensCentredOnTheScreenWithOkFocused)
{
    QPoint centre;
    QWidget* focused = nullptr;
    ShowAndAnswer([&] {
        centre = window.frameGeometry().center();
        focused = window.focusWidget();
        window.OkButton->click();
    });
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // Up to one pixel is allowed because a centre may round differently on odd sizes.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 1);
    EXPECT_EQ(focused, window.OkButton);
}

TEST_F(NotificationWindowTest, TabGoesThroughTheButtonsInTableOrder)
{
    struct Case {
        bool deleteOffered;
        std::vector<QString> order;
    };
    std::vector<QString> all;
    for (const ExpectedButton& button : Buttons)
        all.push_back(button.name);
    std::vector<QString> withoutDelete = all;
    // Index 8 is DeleteButton in Buttons, which is hidden and skipped when Delete is not offered.
    withoutDelete.erase(withoutDelete.begin() + 8);
    const Case cases[] = {{true, all}, {false, withoutDelete}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteOffered ? "with Delete" : "without Delete");
        std::vector<QString> visited;
        ShowAndAnswer(
            [&] {
                // Key clicks go to the focused widget of the active window, so the window must be
                // active first.
                window.activateWindow();
                if (!QTest::qWaitForWindowActive(&window))
                    return window.done(Abandoned);
                // Moves past the key guard so the Tab presses are not ignored.
                ticks += TAlarmShow::KeyGuardMs;
                window.b5min->setFocus();
                // The loop runs one press more than there are buttons, so the last entry checks
                // that Tab wraps round to the first.
                for (std::size_t i = 0; i <= c.order.size(); ++i) {
                    visited.push_back(QApplication::focusWidget()->objectName());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
                window.done(1);
            },
            c.deleteOffered);
        std::vector<QString> expected = c.order;
        expected.push_back(c.order.front()); // round again
        EXPECT_EQ(visited, expected);
    }
}

TEST_F(NotificationWindowTest, EnterAnswersOkAndEscapeDoesNothing)
{
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        bool openAfterEscape = false;
        const int answer = ShowAndAnswer([&] {
            // Past the key guard, so the keys that follow count.
            ticks += TAlarmShow::KeyGuardMs;
            // Escape must leave the window open.
            QTest::keyClick(&window, Qt::Key_Escape);
            openAfterEscape = window.isVisible();
            QTest::keyClick(window.focusWidget(), enter);
        });
        EXPECT_TRUE(openAfterEscape);
        EXPECT_EQ(answer, 1);
    }
}

// An Enter meant for another window, typed as the notification opens, must not answer it;
// once it can be read, Enter means Ok whichever button has the focus.
TEST_F(NotificationWindowTest, KeysAreIgnoredAtFirstAndEnterThenMeansOkOnAnyButton)
{
    struct Case {
        const char* focused;
        Qt::Key key;
    };
    const Case cases[] = {{"b5min", Qt::Key_Return},
                          {"OneWeek", Qt::Key_Enter},
                          {"DeleteButton", Qt::Key_Return},
                          {"b10min", Qt::Key_Space}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        bool openAfterEarlyKeys = false;
        const int answer = ShowAndAnswer([&] {
            QPushButton* button = Button(c.focused);
            button->setFocus();
            // One millisecond short of the guard, so every key pressed here must be ignored.
            ticks += TAlarmShow::KeyGuardMs - 1;
            for (const Qt::Key early : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
                QTest::keyClick(button, early);
            openAfterEarlyKeys = window.isVisible();
            // Now exactly KeyGuardMs after the showing, the first moment keys are read.
            ticks += 1;
            QTest::keyClick(button, c.key);
        });
        EXPECT_TRUE(openAfterEarlyKeys);
        // Space presses the focused button, as on every button; Enter is always Ok.
        const int expected = c.key == Qt::Key_Space ? -10 : 1;
        EXPECT_EQ(answer, expected);
    }
}

TEST_F(NotificationWindowTest, ACloseNoButtonAskedForAnswersOkNeverDelete)
{
    struct Case {
        const char* name;
        bool deleteOffered;
        std::function<void(TAlarmShow&)> close;
    };
    const Case cases[] = {
        {"system close of a one-time reminder", true,
         [](TAlarmShow& w) {
             // A close request that comes from outside, not from a button.
             w.close();
         }},
        {"system close of a repeating reminder", false,
         [](TAlarmShow& w) {
             w.close();
         }},
        {"the session ending", true,
         [](TAlarmShow&) {
             // Asks every top-level window to close, as when the session ends.
             QApplication::closeAllWindows();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case answers Ok (1), even when Delete is offered.
        EXPECT_EQ(ShowAndAnswer([&] { c.close(window); }, c.deleteOffered), 1);
    }
}

// Telling the program to end ends every event loop of the thread for good, so this runs in a
// child process of its own.
TEST_F(NotificationWindowTest, TheProgramToldToEndWhileTheWindowIsUpReadsAsOk)
{
    // The fast style forks and runs the statement in the child directly, reusing the fixture's
    // window.
    testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(
        {
            const int answer = ShowAndAnswer([] { QCoreApplication::exit(0); });
            std::_Exit(answer == 1 ? 0 : 10 + answer);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(NotificationWindowTest, EveryAnswerStopsTheSoundOnce)
{
    // Counts CloseQuery emissions, the signal that stops the sound.
    QSignalSpy closing(&window, &TAlarmShow::CloseQuery);
    ShowAndAnswer([this] { window.b4hr->click(); });
    EXPECT_EQ(closing.count(), 1);
    ShowAndAnswer([this] { window.close(); });
    EXPECT_EQ(closing.count(), 2);
    // With a two-second timeout and action -5, 2001 ms is past the 2000 ms limit, so the window
    // answers -5 and emits once more.
    ShowAndAnswer([this] { CountdownAfter(2001); }, true, 2, -5);
    EXPECT_EQ(closing.count(), 3);
}

TEST_F(NotificationWindowTest, ATenMinuteTimeoutCountsDownThenAnswersItsAction)
{
    std::vector<QString> texts;
    bool openAtTimeout = false;
    const int answer = ShowAndAnswer(
        [&] {
            // After 100 ms, 599.9 s remain and whole seconds round down to 599, shown as 9:59. At
            // 540100 ms, 59.9 s remain, shown as :59 with no minutes. At exactly 600000 ms the
            // text is :00 and the window is still open; one more millisecond passes the timeout.
            texts.push_back(CountdownAfter(100));
            texts.push_back(CountdownAfter(540100));
            texts.push_back(CountdownAfter(600000));
            openAtTimeout = window.isVisible();
            CountdownAfter(600001);
        },
        true, 600, -5);
    EXPECT_EQ(texts,
              (std::vector<QString>{"Timeout in   9:59", "Timeout in   :59", "Timeout in   :00"}));
    EXPECT_TRUE(openAtTimeout);
    EXPECT_EQ(answer, -5);
    // Answering by timeout clears the countdown text and stops the timer.
    EXPECT_TRUE(window.CountDown->text().isEmpty());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(NotificationWindowTest, TheTimeoutIsMeasuredAcrossTheWrapOfTheTickCount)
{
    // Starts 30000 ms before the 32-bit count wraps. Adding 60001 wraps ticks to 30000, yet the
    // unsigned difference from StartTick is still 60001, past the 60 s timeout.
    ticks = 0xFFFFFFFFu - 30000;
    QString firstText;
    const int answer = ShowAndAnswer(
        [&] {
            firstText = CountdownAfter(100);
            CountdownAfter(60001); // the count has wrapped by now
        },
        true, 60, -10);
    EXPECT_EQ(firstText, "Timeout in   :59");
    EXPECT_EQ(answer, -10);
}

TEST_F(NotificationWindowTest, TheRunningTimerArmsAtEachShowing)
{
    bool armed = false;
    ShowAndAnswer(
        [&] {
            // With a timeout, the timer is expected to run at a 100 ms interval.
            armed = window.Timer1->isActive() && window.Timer1->interval() == 100;
            // StartTick is read from the tick source when the window is shown.
            EXPECT_EQ(window.StartTick, ticks);
            window.OkButton->click();
        },
        true, 30, 1);
    EXPECT_TRUE(armed);
    ShowAndAnswer([&] {
        armed = window.Timer1->isActive();
        window.OkButton->click();
    });
    EXPECT_FALSE(armed);
}

TEST_F(NotificationWindowTest, WithoutATimeoutTheWindowWaitsAndShowsNoCountdown)
{
    // Zero and negative timeouts both mean waiting without a countdown.
    for (const std::int32_t seconds : {0, -30}) {
        SCOPED_TRACE(seconds);
        bool open = false;
        bool timerRunning = true;
        QString countdown = "unset";
        const int answer = ShowAndAnswer(
            [&] {
                // An hour passes and queued events run, yet nothing closes the window because no
                // timer runs.
                ticks += 3600 * 1000;
                QCoreApplication::processEvents();
                open = window.isVisible();
                timerRunning = window.Timer1->isActive();
                countdown = window.CountDown->text();
                window.b1hour->click();
            },
            true, seconds, -5);
        EXPECT_TRUE(open);
        EXPECT_FALSE(timerRunning);
        EXPECT_TRUE(countdown.isEmpty());
        // The b1hour click answers -60.
        EXPECT_EQ(answer, -60);
    }
}

TEST_F(NotificationWindowTest, ATimeoutActionOfZeroLeavesTheWindowOpenOnItsLastText)
{
    bool open = false;
    bool timerRunning = true;
    QString lastText;
    const int answer = ShowAndAnswer(
        [&] {
            // At 59500 ms, 0.5 s remain and the text reads :00. At 60001 ms the timeout passes,
            // but action 0 only stops the timer and keeps the text.
            CountdownAfter(59500);
            CountdownAfter(60001);
            open = window.isVisible();
            timerRunning = window.Timer1->isActive();
            lastText = window.CountDown->text();
            window.b30min->click();
        },
        true, 60, 0);
    EXPECT_TRUE(open);
    EXPECT_FALSE(timerRunning);
    EXPECT_EQ(lastText, "Timeout in   :00");
    EXPECT_EQ(answer, -30);
}

TEST_F(NotificationWindowTest, TheTickNotificationTakesTheTimeoutFromTheSettings)
{
    // TimeoutSeconds and TimeoutAction are settings kept outside the window. They are saved here
    // and restored after Notify returns, so later tests see the old values.
    const auto saved = std::make_pair(TimeoutSeconds, TimeoutAction);
    TimeoutSeconds = 60;
    TimeoutAction = -1440;
    QString message;
    bool deleteShown = true;
    // Notify also shows the window modally, so the checks are queued to run inside its loop.
    QTimer::singleShot(0, &window, [&] {
        message = window.AlarmMsg->text();
        deleteShown = window.DeleteButton->isVisible();
        CountdownAfter(60001);
    });
    // With these arguments the Delete button is hidden. The non-ASCII bytes must reach the label
    // as UTF-8, as the fromUtf8 comparison checks.
    const int answer = window.Notify("Water the plants \xE2\x80\x94 all of them", false, false);
    TimeoutSeconds = saved.first;
    TimeoutAction = saved.second;

    EXPECT_EQ(answer, -1440);
    EXPECT_EQ(message, QString::fromUtf8("Water the plants \xE2\x80\x94 all of them"));
    EXPECT_FALSE(deleteShown);
}

TEST_F(NotificationWindowTest, TheDesktopIsToldOnlyWhenTheWindowIsNotInTheForeground)
{
    RecordingDesktop desktop;
    window.SetDesktopNotifier(&desktop);
    QWidget other;

    // Prepare and show are called instead of ShowAlarm, so no modal loop runs and the test can
    // call CheckForeground itself.
    window.Prepare("Call Bob", true, 0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The window is active, so nothing is announced.
    window.CheckForeground();
    EXPECT_TRUE(desktop.Announced.empty());

    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Another window now has the foreground, so the desktop gets one announcement.
    window.CheckForeground();
    ASSERT_EQ(desktop.Announced.size(), 1u);
    EXPECT_EQ(desktop.Announced[0].Summary, "Call Bob");
    EXPECT_TRUE(desktop.Announced[0].Body.startsWith("Due at "))
        << desktop.Announced[0].Body.toStdString();

    window.OkButton->click();
    // Answering the window withdraws the announcement once.
    EXPECT_EQ(desktop.Withdrawn, 1);
    window.CheckForeground(); // a closed window announces nothing
    EXPECT_EQ(desktop.Announced.size(), 1u);
}

TEST_F(NotificationWindowTest, AlwaysTellsTheDesktopWithTheButtonsAndItsAnswerClosesTheWindow)
{
    RecordingDesktop desktop;
    window.SetDesktopNotifier(&desktop);
    // Always mode announces even while the window is in the foreground.
    window.DesktopMode = DesktopNotifications::Always;
    window.DesktopSnoozeMinutes = 30;
    window.WithSound = true;
    const struct {
        const char* name;
        int answer;
        bool deleteOffered;
    } cases[] = {
        {"snooze", -30, true},
        {"done", AnswerDone, false},
        {"delete", AnswerDelete, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.Announced.clear();
        const int answer = ShowAndAnswer(
            [&] {
                // The announcement may come only after events are processed, so the test waits for
                // it.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.Announced.empty(); }));
                ASSERT_EQ(desktop.Announced.size(), 1u);
                const DesktopAnnouncement& sent = desktop.Announced[0];
                EXPECT_EQ(sent.Summary, "Call Bob");
                EXPECT_TRUE(sent.Critical);
                EXPECT_TRUE(sent.WithButtons);
                EXPECT_EQ(sent.SnoozeMinutes, 30);
                EXPECT_EQ(sent.DeleteOffered, c.deleteOffered);
                // The body clicked brings the window forward and answers nothing.
                desktop.Answered(AnswerNone);
                EXPECT_TRUE(window.isVisible());
                desktop.Answered(c.answer);
            },
            c.deleteOffered);
        EXPECT_EQ(answer, c.answer);
    }
    // An answer arriving after the window closed answers nothing.
    desktop.Answered(AnswerDone);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(NotificationWindowTest, NeverTellsTheDesktopEvenWhenTheWindowIsHidden)
{
    RecordingDesktop desktop;
    window.SetDesktopNotifier(&desktop);
    // Never mode must stay silent even while another window hides this one.
    window.DesktopMode = DesktopNotifications::Never;
    QWidget other;
    window.Prepare("Call Bob", true, 0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.CheckForeground();
    window.OkButton->click();
    // Nothing was announced, even after the window lost the foreground.
    EXPECT_TRUE(desktop.Announced.empty());
}

} // namespace
} // namespace nudgeon
