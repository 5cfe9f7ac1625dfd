// Helpers for tests that run the real program: a copy of it in a folder of its own, and a
// virtual X server to show its windows on.
#pragma once

#include "model/Reminder.h"

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace nudgeon::test {

// What runs on a virtual X server besides the program.
struct DesktopOptions {
    QSize Screen{1024, 768};
    // A window manager (openbox) that frames, stacks and minimises windows as a desktop does.
    bool WindowManager = false;
    // A notification area (trayer) for the tray icon; it needs the window manager.
    bool Tray = false;
};

// A virtual X server on a free display, ended with the object.
class XvfbServer {
public:
    explicit XvfbServer(const DesktopOptions& options = {});
    ~XvfbServer();
    bool IsRunning() const { return !display_.isEmpty() && ready_; }
    QString Display() const { return display_; }

private:
    QProcess process_;
    QProcess windowManager_;
    QProcess tray_;
    QString display_;
    bool ready_ = true;
};

// What a command-line run of the program gave.
struct CommandRun {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

// A fresh folder standing for the user's runtime folder, where the single-instance lock and
// sockets live: only its owner may enter it, as the system makes it.
class RuntimeDir : public QTemporaryDir {
public:
    RuntimeDir();
};

// The program copied under `fileName` into a fresh folder, which is its program folder.
class ProgramCopy {
public:
    explicit ProgramCopy(const QString& fileName = "nudgeon");
    QString Dir() const { return folder_.path(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }
    bool Exists(const QString& name) const;

    // Starts the copy; display empty means the offscreen platform. runtimeDir stands for the
    // user's runtime folder, where the single-instance lock lives.
    void Start(const QString& runtimeDir, const QString& display = {},
               const QStringList& extraPath = {});
    // Waits until the program has shown its main window (its placement is then saved).
    bool WaitUntilRunning(int timeoutMs = 30000);
    QProcess& Process() { return process_; }
    // Variables added to the program's environment at the next start.
    QProcessEnvironment Extra;
    // What the program printed, for the report of a failed test.
    QString Output() const;
    // For the report of a test that waited in vain for a window: what the program printed,
    // each of its windows on the display with its title and whether it is shown, and the
    // stacks of its threads.
    std::string Report(const QString& display);
    // Asks it to end as the system does at log-out, and waits.
    bool Terminate(int timeoutMs = 10000);

private:
    QTemporaryDir folder_;
    QString program_;
    QProcess process_;
};

// Runs the program at its next start on a clock set by libfaketime's FAKETIME value (an
// absolute "@2026-06-15 12:00:00" or an offset such as "+3600"); false without libfaketime.
bool UseFakeClock(ProgramCopy& program, const QString& faketime);

// The program's clock, shifted to read noon today as the test begins, so that nothing a test
// does crosses midnight whenever it runs.
struct NoonClock {
    double shift = 0; // days added to the machine's clock
    TDateTime Now() const { return nudgeon::Now() + shift; }
};
// Sets the program's clock at its next start; nothing without libfaketime.
std::optional<NoonClock> UseNoonClock(ProgramCopy& program);

// The program's clock, read from a file libfaketime looks at every second: it starts at noon
// today and the test puts it forward while the program runs. Not available without
// libfaketime.
class MovableClock {
public:
    explicit MovableClock(ProgramCopy& program);
    bool Available() const { return available_; }
    TDateTime Now() const;
    void PutForward(std::int64_t seconds);

private:
    void Write();

    QString file_;
    std::int64_t offsetSeconds_ = 0;
    bool available_ = false;
};

// Polls until `ready` holds, up to timeoutMs. With a watched process it gives up as soon as
// that process has ended.
bool WaitFor(const std::function<bool()>& ready, int timeoutMs, QProcess* watched = nullptr);
// The environment the program runs in under the tests; display empty means the offscreen
// platform, runtimeDir stands for the user's runtime folder.
QProcessEnvironment ProgramEnvironment(const QString& runtimeDir, const QString& display);

// Runs a command and returns its standard output, trimmed; empty on failure.
QString RunCommand(const QString& program, const QStringList& arguments, const QString& display,
                   int timeoutMs = 10000);

// The first visible window whose title is exactly `title`, waiting up to timeoutMs for it.
QString WaitForWindow(const QString& title, const QString& display, int timeoutMs = 30000);
// Waits until no visible window has that title.
bool WaitForWindowGone(const QString& title, const QString& display, int timeoutMs = 30000);
// The ids of the visible windows of a process.
QStringList VisibleWindowsOf(qint64 pid, const QString& display);
// Waits until the process shows at least `count` windows (an open menu is one).
bool WaitForWindowCount(qint64 pid, int count, const QString& display);
// Both lists as the data file holds them now.
struct StoredLists {
    ReminderList oneTime;
    ReminderList repeating;
};
StoredLists ReadDataFile(const QString& file);

// A window's top-left corner on the screen.
QPoint WindowPosition(const QString& window, const QString& display);
// Clicks at a point of a window's client area.
void ClickIn(const QString& window, QPoint point, const QString& display, int button = 1);
// A window's client rectangle on the screen.
QRect WindowGeometry(const QString& window, const QString& display);
// The values of a window's X property, as xprop prints them; empty when it has none.
QString WindowProperty(const QString& window, const QString& property, const QString& display);
// Makes the window the active one through the window manager and waits until it has the focus,
// so keys sent next reach it.
bool Activate(const QString& window, const QString& display);
// Sends keys (xdotool names, e.g. "alt+f", "Return") to the focused window, one by one.
void Keys(const QStringList& keys, const QString& display);
// Clicks with a button (1 left, 3 right) at a point of the screen.
void ClickAt(QPoint point, const QString& display, int button = 1);
// Saves a picture of the whole screen under the build's artifacts folder; returns its path.
QString Screenshot(const QString& name, const QString& display);
// Saves a picture of the screen and checks that the window is drawn in it: a window with its
// controls painted holds many colours, one that is not painted one or two.
void ExpectWindowDrawn(const QString& name, const QString& window, const QString& display);
// The file's inode and modification time: a file written anew changes it, even where the
// file system gives the new file an inode freed by an earlier write.
QString VersionOf(const QString& path);

} // namespace nudgeon::test
