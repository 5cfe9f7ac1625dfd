// Every command of the main window, its menus, its tray menu, its dialogs and the notification
// window, reached as a user reaches it: keys and clicks on the real program on an X server
// with a window manager and a notification area.
#include "AppProcess.h"
#include "CommandSurface.h"
#include "store/DataFile.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace nudgeon::test {
namespace {

// Places in the main window's client area (the design's sizes at 96 pixels per inch).
const QPoint AdjustTimeButton(310, 34);
// Each of these points is a client-area offset handed to ClickInMain. The tabs switch the main
// list between one-time and repeating reminders, and FirstRow selects the list's first reminder.
const QPoint MinimizeButton(40, 363);
const QPoint RepeatingTab(120, 332);
const QPoint OneTimeTab(30, 332);
const QPoint FirstRow(100, 87);

// The notification window's buttons by their order in the window: the eight snoozes in two
// rows of four, Delete, Ok. Its client area starts below its border and its own caption.
QPoint NotificationButton(int index)
{
    // Every button point is offset by this client origin. For index 5 (column 1, row 1) the point
    // is (1 + 8 + 94 + 43, 21 + 56 + 28 + 32 + 12), which is (146, 149).
    const QPoint client(1, 21);
    // Index 8, Delete, sits alone below the two snooze rows. The test never asks for index 9,
    // because it reaches Ok by keys.
    if (index == 8)
        return client + QPoint(8 + 43, 56 + 146 + 12);
    const int column = index % 4;
    const int row = index / 4;
    return client + QPoint(8 + column * 94 + 43, 56 + 28 + row * 32 + 12);
}
// The snooze lengths in button order 0 to 7, so SnoozeMinutes[i] is what button i should add.
const int SnoozeMinutes[] = {5, 10, 30, 60, 120, 240, 1440, 10080};

// One run of the program on its own desktop.
class CommandSurface : public testing::Test {
protected:
    // Each test gets its own X display. SetUp fails at once if the display is not running.
    XvfbServer server{{QSize(1024, 768), true, true}};
    RuntimeDir runtime;
    // This folder holds a fake xdg-open script and the "opened" file that the script appends to.
    // Its path goes to ProgramCopy::Start.
    QTemporaryDir opener;
    ProgramCopy program;
    QString main;
    // The names of the rows that have run. At the end each entry of MainWindowCommands must appear
    // here.
    std::set<std::string> reached;

    QString Display() const { return server.Display(); }
    QString DataFile() const { return program.FilePath("Nudgeon.dat"); }
    StoredLists Stored() const { return ReadDataFile(DataFile()); }

    void SetUp() override
    {
        ASSERT_TRUE(server.IsRunning()) << "Xvfb, openbox and trayer are needed";
        // The desktop's URL opener, standing in for a browser: it notes what it was given.
        const QString script = opener.filePath("xdg-open");
        // The script appends its first argument to "opened", one line per call.
        // VisitOurInternetWebsite1 reads that file back.
        std::ofstream(script.toStdString())
            << "#!/bin/sh\necho \"$1\" >> '" << opener.filePath("opened").toStdString() << "'\n";
        // The script must be executable before the program can run it as the URL opener.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The settings are written before the program starts, so it comes up with its tray icon,
        // which the tray-menu rows need.
        std::ofstream(program.FilePath("Nudgeon.INI").toStdString()) << "[Tray]\nUse=1\n";
    }

    void Start()
    {
        program.Start(runtime.path(), Display(), {opener.path()});
        // main holds the window id that later xdotool calls target. An empty result means no
        // window with this title appeared in time.
        main = WaitForWindow("Nudgeon!", Display());
        ASSERT_FALSE(main.isEmpty()) << program.Report(Display());
    }

    void FocusMain()
    {
        // Keys go to whichever window has the focus, so each row starts with the main window
        // activated. --sync waits for the activation, and the short sleep lets the focus settle.
        RunCommand("xdotool", {"windowactivate", "--sync", main}, Display());
        QThread::msleep(100);
    }

    void ClickInMain(QPoint point) { ClickIn(main, point, Display()); }

    // Opens a window by keys, checks its title, and closes it by keys.
    void OpensAndCloses(const QStringList& open, const QString& title, const QStringList& close)
    {
        Keys(open, Display());
        const QString window = WaitForWindow(title, Display());
        ASSERT_FALSE(window.isEmpty()) << "no window \"" << title.toStdString() << "\"";
        Keys(close, Display());
        EXPECT_TRUE(WaitForWindowGone(title, Display())) << title.toStdString() << " stayed";
    }

    QPoint TrayIcon()
    {
        // The first visible trayer window. Its centre is where ChooseFromTrayMenu right-clicks.
        const QString tray =
            RunCommand("xdotool", {"search", "--onlyvisible", "--class", "trayer"}, Display())
                .section('\n', 0, 0);
        return WindowGeometry(tray, Display()).center();
    }

    // Opens the tray menu with the right button and chooses an item by its key, until `done`.
    void ChooseFromTrayMenu(const QString& key, const std::function<bool()>& done)
    {
        // The icon may still be docking, and the menu takes the keyboard a moment after it
        // shows: a try that did nothing is made again.
        for (int attempt = 0; attempt < 4 && !done(); ++attempt) {
            // The pointer comes from elsewhere, as a hand's does: the icon sees it enter.
            RunCommand("xdotool", {"mousemove", "--sync", "512", "400"}, Display());
            // Button 3 is the right button, which opens the tray menu. The 700 ms pause gives the
            // menu time to take the keyboard.
            ClickAt(TrayIcon(), Display(), 3);
            QThread::msleep(700);
            Keys({key}, Display());
            WaitFor(done, 3000);
        }
    }

    // Types a file's whole path into the file chooser that has the keyboard, and accepts.
    void TypeFileName(const QString& file)
    {
        // ctrl+a selects whatever name the chooser already shows, so the typed path replaces it
        // rather than adding to it.
        QThread::msleep(300);
        Keys({"ctrl+a"}, Display());
        RunCommand("xdotool", {"type", "--delay", "10", file}, Display());
        Keys({"Return"}, Display());
    }

    static QString ReadText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Returns true only if the process ended, within 15 seconds when it was still running, with a
    // normal exit and code 0. A crash or a nonzero code gives false.
    bool Exited()
    {
        QProcess& process = program.Process();
        const bool ended =
            process.state() == QProcess::NotRunning || process.waitForFinished(15000);
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

// Builds a show-only one-time reminder with the given status, pending unless told otherwise.
std::unique_ptr<TReminder> OneTime(TDateTime when, const std::string& text,
                                   TReminderStatus status = rsPending)
{
    auto reminder = TReminder::CreateOneTime(rkOneTime, when, text, "", etShowOnly);
    reminder->Status = status;
    return reminder;
}

// rfind(prefix, 0) == 0 is a starts-with test. With "Ring" it counts "Ring 0" through "Ring 9".
int CountWith(const ReminderList& list, const std::string& prefix)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& reminder) {
        return reminder->Description.rfind(prefix, 0) == 0;
    }));
}

// The answers of the notification window as the data file keeps them: the reminders snoozed
// by each of the eight buttons, and how many are Done.
void ExpectTheAnswers(const ReminderList& list, TDateTime firedAt, int done)
{
    // The Ring reminders that are not Done each map to the nearest snooze length. TDateTime counts
    // days, so times 1440 gives minutes. A reminder at firedAt + 30.4 minutes maps to 30.
    std::multiset<int> snoozes;
    int doneFound = 0;
    for (const auto& reminder : list) {
        if (reminder->Description.rfind("Ring", 0) != 0)
            continue;
        if (reminder->Status == rsDone) {
            ++doneFound;
            continue;
        }
        // Each snooze counts from its answer, a few seconds after the firing.
        const double minutes = (reminder->AlarmTime - firedAt) * 1440;
        snoozes.insert(*std::min_element(
            std::begin(SnoozeMinutes), std::end(SnoozeMinutes),
            [&](int a, int b) { return std::abs(a - minutes) < std::abs(b - minutes); }));
        EXPECT_LT(std::abs(minutes - *snoozes.rbegin()), 2.0) << reminder->Description;
    }
    EXPECT_EQ(doneFound, done);
    // Multiset equality requires each of the eight lengths exactly once. Two reminders snoozed by
    // the same button, or a button missed, both fail here.
    EXPECT_EQ(snoozes, std::multiset<int>(std::begin(SnoozeMinutes), std::end(SnoozeMinutes)));
}

TEST_F(CommandSurface, EveryCommandAnswersTheUserThroughTheRealWindows)
{
    // Ten reminders due at the start, one for each button of the notification window, and
    // reminders for the purges and the list commands.
    const std::optional<NoonClock> clock = UseNoonClock(program);
    // The program runs under libfaketime at a fixed time, so each reminder's place relative to now
    // is known. Without it the test is skipped.
    if (!clock)
        GTEST_SKIP() << "libfaketime is needed";
    const TDateTime now = clock->Now();
    // floor gives midnight of today, and adding 0.375 day gives 9:00. "Done one" is therefore
    // yesterday at 9:00, "Expired one" is two days ago and "Later" is tomorrow.
    const TDateTime today = std::floor(now);
    ReminderList oneTime;
    oneTime.push_back(OneTime(today - 1 + 0.375, "Done one", rsDone));
    oneTime.push_back(OneTime(today - 2 + 0.375, "Expired one"));
    // Ten Ring reminders fall due one minute before now, one for each notification the first row
    // answers.
    for (int i = 0; i < 9; ++i)
        oneTime.push_back(OneTime(now - 1.0 / 1440, "Ring " + std::to_string(i)));
    oneTime.push_back(OneTime(now - 1.0 / 1440, "Ring 9"));
    oneTime.push_back(OneTime(today + 1 + 0.375, "Later"));
    // The data file is written before Start, so the program loads these lists when it comes up.
    SaveToDisk(DataFile().toStdString(), oneTime, {});
    Start();

    // The rows run in this order, and each depends on what earlier rows left behind. CloneButton
    // expects the notification answers, the purge rows expect Done one and Expired one, and Exit1
    // ends the program so the last two rows start it again.
    const std::vector<std::pair<std::string, std::function<void()>>> rows{
        {"notification: every button, and Enter",
         [&] {
             // Windows 0 to 7 are answered by their snooze buttons, window 8 by Delete and window
             // 9 by Ok through the keyboard.
             for (int i = 0; i < 10; ++i) {
                 SCOPED_TRACE("notification " + std::to_string(i));
                 const QString window = WaitForWindow("Reminder Notification", Display(), 60000);
                 ASSERT_FALSE(window.isEmpty());
                 if (i == 0) {
                     // An Enter typed as the window opens was meant for another window: it
                     // answers nothing.
                     QElapsedTimer opened;
                     // The guard is checked only when the Enter really reached the window within
                     // 400 ms of its opening. The window must then still be there 300 ms later.
                     opened.start();
                     Keys({"Return"}, Display());
                     if (opened.elapsed() < 400) {
                         EXPECT_FALSE(WaitForWindowGone("Reminder Notification", Display(), 300));
                     }
                 }
                 if (i == 9) {
                     // Enter means Ok whichever button has the focus.
                     QThread::msleep(800);
                     // Tab moves the focus away from the first button, and Return must still
                     // answer Ok.
                     Keys({"Tab", "Return"}, Display());
                 } else {
                     QThread::msleep(800);
                     ClickIn(window, NotificationButton(i), Display());
                 }
                 // The same window comes back at once for the next reminder due.
                 if (i == 9)
                     ASSERT_TRUE(WaitForWindowGone("Reminder Notification", Display(), 5000));
                 else
                     WaitForWindowGone("Reminder Notification", Display(), 1000);
             }
         }},
        {"mnuSetPreferences",
         [&] {
             OpensAndCloses({"alt+f", "s"}, "Preferences", {"Escape"});
         }},
        {"preferences: Help and Ok",
         [&] {
             const QString before = VersionOf(program.FilePath("Nudgeon.INI"));
             Keys({"alt+f", "s"}, Display());
             ASSERT_FALSE(WaitForWindow("Preferences", Display()).isEmpty());
             // Help opened from Preferences closes with Escape and leaves Preferences open, so the
             // following Return is Ok.
             OpensAndCloses({"alt+h"}, "Nudgeon! Help", {"Escape"});
             ASSERT_FALSE(WaitForWindow("Preferences", Display()).isEmpty());
             Keys({"Return"}, Display());
             ASSERT_TRUE(WaitForWindowGone("Preferences", Display()));
             EXPECT_NE(VersionOf(program.FilePath("Nudgeon.INI")), before); // written anew
         }},
        {"mnuContents",
         [&] {
             OpensAndCloses({"alt+h", "c"}, "Nudgeon! Help", {"Escape"});
         }},
        {"mnuAbout",
         [&] {
             OpensAndCloses({"alt+h", "a"}, "About Nudgeon!", {"Escape"});
         }},
        {"VisitOurInternetWebsite1",
         [&] {
             // The keys open the File menu, move two menus to the right and choose the item
             // highlighted there. The fake xdg-open records the address it is given.
             Keys({"alt+f", "Right", "Right", "Return"}, Display());
             QFile opened(opener.filePath("opened"));
             ASSERT_TRUE(WaitFor([&] { return opened.exists(); }, 10000));
             ASSERT_TRUE(WaitFor(
                 [&] {
                     return opened.open(QIODevice::ReadOnly) &&
                            opened.readAll().startsWith("https://");
                 },
                 10000));
         }},
        {"AddAlarmButton",
         [&] {
             // alt+n opens a new one-time reminder. The text goes into the description, Tab moves
             // to the time field, and Return saves the reminder.
             Keys({"alt+n"}, Display());
             ASSERT_FALSE(WaitForWindow("Reminder Description", Display()).isEmpty());
             RunCommand("xdotool", {"type", "--delay", "20", "Typed by keys"}, Display());
             Keys({"Tab"}, Display());
             RunCommand("xdotool", {"type", "--delay", "20", "11:58 pm"}, Display());
             Keys({"Return"}, Display());
             ASSERT_TRUE(WaitForWindowGone("Reminder Description", Display()));
             // Exactly one stored reminder with this text, which shows that Return saved it and
             // did not save it twice.
             EXPECT_EQ(CountWith(Stored().oneTime, "Typed by keys"), 1);
         }},
        {"one-time editor: Help and Escape",
         [&] {
             Keys({"alt+n"}, Display());
             ASSERT_FALSE(WaitForWindow("Reminder Description", Display()).isEmpty());
             OpensAndCloses({"alt+h"}, "Nudgeon! Help", {"Escape"});
             // Escape in the editor cancels, so nothing new is stored.
             Keys({"Escape"}, Display());
             EXPECT_TRUE(WaitForWindowGone("Reminder Description", Display()));
         }},
        {"one-time editor: the calendar by keys",
         [&] {
             Keys({"alt+n"}, Display());
             ASSERT_FALSE(WaitForWindow("Reminder Description", Display()).isEmpty());
             RunCommand("xdotool", {"type", "--delay", "20", "Day picked by keys"}, Display());
             Keys({"Tab"}, Display());
             RunCommand("xdotool", {"type", "--delay", "20", "9:00 am"}, Display());
             // From the time, Tab passes the sound-folder button and the five step buttons.
             for (int i = 0; i < 7; ++i)
                 Keys({"Tab"}, Display());
             // Next moves the calendar one month on and Right one day, and Return accepts. The
             // expected date is today plus one month plus one day, at 9:00.
             Keys({"Next", "Right", "Return"}, Display());
             ASSERT_TRUE(WaitForWindowGone("Reminder Description", Display()));
             const DateParts date = DecodeDate(today);
             // QDate::addMonths clamps to the last day of a shorter month, so the expected date
             // follows the same rule as the calendar.
             const QDate picked = QDate(date.year, date.month, date.day).addMonths(1).addDays(1);
             const TDateTime expected =
                 EncodeDate(picked.year(), picked.month(), picked.day()) + 9.0 / 24;
             const StoredLists stored = Stored();
             const auto found = std::find_if(
                 stored.oneTime.begin(), stored.oneTime.end(), [](const auto& reminder) {
                     return reminder->Description == "Day picked by keys";
                 });
             ASSERT_NE(found, stored.oneTime.end());
             // The stored time must lie within one second of the expected day at 9:00.
             EXPECT_NEAR((*found)->AlarmTime, expected, 1.0 / SecondsPerDay);
         }},
        {"one-time editor: Alt+C chooses a sound, Escape cancels",
         [&] {
             const qint64 pid = program.Process().processId();
             // Counting the program's visible windows: the editor adds one and its file chooser
             // another. Escape must close only the chooser, bringing the count back to before + 1.
             const int before = static_cast<int>(VisibleWindowsOf(pid, Display()).size());
             Keys({"alt+n"}, Display());
             ASSERT_FALSE(WaitForWindow("Reminder Description", Display()).isEmpty());
             Keys({"alt+c"}, Display());
             ASSERT_TRUE(WaitForWindowCount(pid, before + 2, Display())) << "no file chooser";
             Keys({"Escape"}, Display());
             ASSERT_TRUE(WaitFor(
                 [&] { return VisibleWindowsOf(pid, Display()).size() == before + 1; }, 10000));
             // The editor is still open after the chooser closed, and the second Escape cancels
             // it.
             EXPECT_FALSE(WaitForWindow("Reminder Description", Display(), 100).isEmpty());
             Keys({"Escape"}, Display());
             EXPECT_TRUE(WaitForWindowGone("Reminder Description", Display()));
         }},
        {"EditAlarmButton",
         [&] {
             OpensAndCloses({"alt+e"}, "Reminder Description", {"Escape"});
         }},
        {"Enter in the list edits",
         [&] {
             {
                 // Clicking the first row selects it, so Return in the list opens that reminder's
                 // editor.
                 ClickInMain(FirstRow);
                 OpensAndCloses({"Return"}, "Reminder Description", {"Escape"});
             }
         }},
        {"CloneButton",
         [&] {
             // Clone adds one one-time reminder. Its save is the first time the notification
             // answers reach the file.
             const std::size_t before = Stored().oneTime.size();
             Keys({"alt+c"}, Display());
             EXPECT_TRUE(WaitFor([&] { return Stored().oneTime.size() == before + 1; }, 10000));
             // The notification's answers reach the file with this first save: one Ok,
             // one Delete and the eight snoozes.
             const StoredLists stored = Stored();
             // Nine Rings remain because Delete removed one of the ten. Exactly one is Done, from
             // the Ok given to window 9.
             EXPECT_EQ(CountWith(stored.oneTime, "Ring"), 9);
             ExpectTheAnswers(stored.oneTime, now, 1);
         }},
        {"DeleteAlarmButton",
         [&] {
             const std::size_t before = Stored().oneTime.size();
             Keys({"alt+d"}, Display());
             ASSERT_FALSE(WaitForWindow("Confirm", Display()).isEmpty());
             Keys({"alt+y"}, Display());
             // alt+y answers Yes in the confirmation, so the stored list shrinks by one.
             EXPECT_TRUE(WaitFor([&] { return Stored().oneTime.size() == before - 1; }, 10000));
         }},
        {"Delete key in the list, answered No",
         [&] {
             const std::size_t before = Stored().oneTime.size();
             // Delete in the list asks for confirmation, and alt+n answers No, so the stored count
             // must not change.
             OpensAndCloses({"Delete"}, "Confirm", {"alt+n"});
             EXPECT_EQ(Stored().oneTime.size(), before);
         }},
        {"mnuDeleteremindersmarkedasdone",
         [&] {
             OpensAndCloses({"alt+f", "d"}, "Confirm", {"alt+y"});
             // With no keys to open it, OpensAndCloses waits for the report that follows the purge
             // and dismisses it with Return.
             OpensAndCloses({}, "Information", {"Return"});
         }},
        {"Deleteremindersmarkedasexpired1",
         [&] {
             OpensAndCloses({"alt+f", "e"}, "Confirm", {"alt+y"});
             OpensAndCloses({}, "Information", {"Return"});
         }},
        {"mnuExportCalendar",
         [&] {
             const QString file = opener.filePath("exported.ics");
             Keys({"alt+f", "p"}, Display());
             ASSERT_FALSE(WaitForWindow("Export to iCalendar", Display()).isEmpty());
             TypeFileName(file);
             OpensAndCloses({}, "Information", {"Return"});
             const StoredLists stored = Stored();
             // The export holds one VEVENT for each reminder in the data file at this moment,
             // one-time and repeating together.
             EXPECT_EQ(ReadText(file).count("BEGIN:VEVENT"),
                       static_cast<qsizetype>(stored.oneTime.size() + stored.repeating.size()));
         }},
        {"mnuSync",
         [&] {
             OpensAndCloses({"alt+f", "y"}, "Sync", {"Escape"});
         }},
        {"mnuSyncNow",
         [&] {
             // With no server yet, Sync Now asks for one.
             OpensAndCloses({"alt+f", "n"}, "Sync", {"Escape"});
         }},
        {"mnuImportCalendar",
         [&] {
             const QString file = opener.filePath("import.ics");
             // The calendar holds two events: a one-time event and one that repeats every two
             // weeks.
             std::ofstream(file.toStdString())
                 << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                    "BEGIN:VEVENT\r\nUID:keys-1\r\nDTSTART:20361231T120000\r\n"
                    "SUMMARY:Imported by keys\r\nEND:VEVENT\r\n"
                    "BEGIN:VEVENT\r\nUID:keys-2\r\nDTSTART:20361229T090000\r\n"
                    "RRULE:FREQ=WEEKLY;INTERVAL=2\r\nSUMMARY:Every other week\r\nEND:VEVENT\r\n"
                    "END:VCALENDAR\r\n";
             Keys({"alt+f", "i"}, Display());
             ASSERT_FALSE(WaitForWindow("Open iCalendar File", Display()).isEmpty());
             TypeFileName(file);
             const QString report = WaitForWindow("Import from iCalendar", Display());
             ASSERT_FALSE(report.isEmpty()) << program.Report(Display());
             // The import report is compared with a stored reference picture before Return accepts
             // it.
             ExpectWindowDrawn("import-from-icalendar.png", report, Display());
             Keys({"Return"}, Display());
             ASSERT_TRUE(WaitForWindowGone("Import from iCalendar", Display()));
             OpensAndCloses({}, "Information", {"Return"});
             const StoredLists stored = Stored();
             // Each imported event appears exactly once in the one-time list.
             EXPECT_EQ(CountWith(stored.oneTime, "Imported by keys"), 1);
             // Every other week has no days rule: it came in for its next occurrence.
             EXPECT_EQ(CountWith(stored.oneTime, "Every other week"), 1);
         }},
        {"repeating page: New and Save",
         [&] {
             // Clicking the Repeating tab makes alt+n open the repeating editor. The row ends back
             // on the One-time tab so that later keys act on the one-time list again.
             ClickInMain(RepeatingTab);
             QThread::msleep(300);
             Keys({"alt+n"}, Display());
             ASSERT_FALSE(WaitForWindow("Repeating Reminder Description", Display()).isEmpty());
             RunCommand("xdotool", {"type", "--delay", "20", "Every day by keys"}, Display());
             Keys({"Return"}, Display());
             ASSERT_TRUE(WaitForWindowGone("Repeating Reminder Description", Display()));
             EXPECT_EQ(CountWith(Stored().repeating, "Every day by keys"), 1);
             ClickInMain(OneTimeTab);
             QThread::msleep(300);
         }},
        {"AdjustTimeButton",
         [&] {
             ClickInMain(AdjustTimeButton);
             // Two windows, the main window and the adjust-time window, show that the button
             // opened something. Escape then closes it.
             ASSERT_TRUE(WaitForWindowCount(program.Process().processId(), 2, Display()));
             Keys({"Escape"}, Display());
         }},
        {"Minimizebutton",
         [&] {
             ClickInMain(MinimizeButton);
             // Minimising to the tray hides the main window, so no window with its title remains.
             EXPECT_TRUE(WaitForWindowGone("Nudgeon!", Display()));
         }},
        {"mnuShowNudgeon",
         [&] {
             // The done test finds the main window shown again, which ends the retries.
             ChooseFromTrayMenu(
                 "s", [&] { return !WaitForWindow("Nudgeon!", Display(), 100).isEmpty(); });
             EXPECT_FALSE(WaitForWindow("Nudgeon!", Display()).isEmpty());
         }},
        {"Exit1",
         [&] {
             // Exit from the tray menu counts as done once the process has ended.
             ChooseFromTrayMenu("x", [&] {
                 return program.Process().state() != QProcess::Running ||
                        program.Process().waitForFinished(100);
             });
             // The program must end with code 0. Its exit save is the file that the checks below
             // read.
             ASSERT_TRUE(Exited());
             const StoredLists stored = Stored();
             // The purges' deletions reached the file with the save at the exit.
             EXPECT_EQ(CountWith(stored.oneTime, "Done one"), 0);
             EXPECT_EQ(CountWith(stored.oneTime, "Expired one"), 0);
             EXPECT_EQ(CountWith(stored.oneTime, "Typed by keys"), 1);
             // No Ring is Done any more, because the Done purge removed the Ring answered Ok. The
             // eight snoozed Rings must still be present.
             ExpectTheAnswers(stored.oneTime, now, 0);
         }},
        {"Exitbutton",
         [&] {
             // Exit1 ended the program, so this row and the next start it again on the same data
             // file.
             Start();
             FocusMain();
             Keys({"alt+x"}, Display());
             ASSERT_TRUE(Exited());
         }},
        {"Exit2",
         [&] {
             Start();
             FocusMain();
             Keys({"alt+f", "x"}, Display());
             ASSERT_TRUE(Exited());
         }},
    };
    for (const auto& [name, row] : rows) {
        SCOPED_TRACE(name);
        // After Exit1 no program runs, so there is no window to focus until Exitbutton starts it
        // again.
        if (program.Process().state() == QProcess::Running)
            FocusMain();
        row();
        reached.insert(name);
        // Kept for a person to look at; each row checks what it must show.
        Screenshot(QString("commands-%1.png").arg(reached.size(), 2, 10, QChar('0')), Display());
        // Later rows rely on the state earlier ones leave, so a fatal failure stops the table.
        if (HasFatalFailure())
            return;
    }
    // Every command listed in MainWindowCommands must be the name of some row that ran.
    for (const std::string_view command : MainWindowCommands)
        EXPECT_TRUE(reached.count(std::string(command)) == 1)
            << command << " is not reached by any row";
}

} // namespace
} // namespace nudgeon::test
