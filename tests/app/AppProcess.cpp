/*
 * Runs a copy of the program, and the X tools that drive it, for end-to-end tests. XvfbServer
 * starts a virtual display, optionally with openbox and then trayer on it. ProgramCopy copies the
 * binary into a temporary folder and starts it with a test environment. UseFakeClock, UseNoonClock
 * and MovableClock only add libfaketime variables to ProgramCopy::Extra, so they must run before
 * Start to take effect. The free functions run xdotool, xwininfo, xprop and import through
 * RunCommand, and poll with WaitFor until the screen shows the expected state.
 */
#include "AppProcess.h"

#include "store/DataFile.h"
#include "support/PictureChecks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace nudgeon::test {

namespace {

// Starts a helper on the given display with the rest of the test's environment; its errors reach
// the test's error stream and its ordinary output is discarded.
void StartOnDisplay(QProcess& process, const QString& program, const QStringList& arguments,
                    const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
}

// Returns at once for a process never started or already ended, so the destructor may stop every
// member. Otherwise it asks the process to end, and kills it after five seconds.
void Stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

// Polls roughly every 50 ms. With a watched process, the 50 ms waitForFinished is both the pause
// and how QProcess learns of the process's end. Once the process is not running, ready is checked
// one last time, so a condition met just before the end still counts.
bool WaitFor(const std::function<bool()>& ready, int timeoutMs, QProcess* watched)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeoutMs) {
        if (ready())
            return true;
        if (watched == nullptr) {
            QThread::msleep(50);
            continue;
        }
        // Waiting on the process also takes in the news of its end.
        if (watched->state() != QProcess::Running)
            return ready();
        watched->waitForFinished(50);
    }
    return ready();
}

bool UseFakeClock(ProgramCopy& program, const QString& faketime)
{
    // With no library nothing is added to Extra and the result is false.
    const QString library = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    if (!QFile::exists(library))
        return false;
    program.Extra.insert("LD_PRELOAD", library);
    program.Extra.insert("FAKETIME", faketime);
    // Timers keep the machine's steady clock: an offset could take it below zero.
    program.Extra.insert("DONT_FAKE_MONOTONIC", "1");
    // The sanitizer's runtime need not come first when the clock's library does.
    program.Extra.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
    return true;
}

std::optional<NoonClock> UseNoonClock(ProgramCopy& program)
{
    // Today() + 0.5 is noon in days. At 09:00 the difference is 0.125 day, which gives +10800; at
    // 13:00 "%+lld" gives -3600.
    const qint64 seconds = std::llround((Today() + 0.5 - Now()) * SecondsPerDay);
    if (!UseFakeClock(program, QString::asprintf("%+lld", static_cast<long long>(seconds))))
        return std::nullopt;
    // The shift is the same whole number of seconds, so the test's NoonClock::Now matches the
    // program's clock.
    return NoonClock{double(seconds) / SecondsPerDay};
}

RuntimeDir::RuntimeDir()
{
    // The base constructor has made the folder; it is narrowed to owner-only access.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

MovableClock::MovableClock(ProgramCopy& program) : file_(program.FilePath("faketime"))
{
    // Uses the same noon offset as UseNoonClock. The file is written before the program starts, so
    // its first read already finds a value.
    offsetSeconds_ = std::llround((Today() + 0.5 - nudgeon::Now()) * SecondsPerDay);
    Write();
    const QString library = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    available_ = QFile::exists(library);
    program.Extra.insert("LD_PRELOAD", library);
    // libfaketime reads the offset from this file, and with a cache duration of 1 it rereads it at
    // most each second, so PutForward reaches the program within about a second.
    program.Extra.insert("FAKETIME_TIMESTAMP_FILE", file_);
    program.Extra.insert("FAKETIME_CACHE_DURATION", "1");
    program.Extra.insert("DONT_FAKE_MONOTONIC", "1");
    program.Extra.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
}

// The test's reading of the program's clock: machine time plus the offset turned into days.
TDateTime MovableClock::Now() const
{
    return nudgeon::Now() + double(offsetSeconds_) / SecondsPerDay;
}

void MovableClock::PutForward(std::int64_t seconds)
{
    // The offset accumulates; each call rewrites the whole file.
    offsetSeconds_ += seconds;
    Write();
}

// Truncates and writes a signed number. QByteArray::number only adds "-", so "+" is prefixed for
// zero and positive values: 300 becomes "+300" and -60 stays "-60".
void MovableClock::Write()
{
    QFile out(file_);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(QByteArray::number(static_cast<qlonglong>(offsetSeconds_))
                  .prepend(offsetSeconds_ >= 0 ? "+" : ""));
}

QProcessEnvironment ProgramEnvironment(const QString& runtimeDir, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeDir);
    // An empty display selects the offscreen platform, which needs no X server.
    if (display.isEmpty()) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display);
    }
    environment.insert("SDL_AUDIODRIVER", "dummy");
    // Leaks inside the system's font and window libraries are not the program's to fix.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    return environment;
}

XvfbServer::XvfbServer(const DesktopOptions& options)
{
    // A display number drawn at random from a wide range: a server that has just ended may
    // still remove its socket after a new one took over the same number, so numbers are not
    // reused from one test to the next. Xvfb writes the number once it accepts connections.
    const QString screen =
        QString("%1x%2x24").arg(options.Screen.width()).arg(options.Screen.height());
    // Up to ten tries. On failure display_ stays empty and IsRunning is false.
    for (int attempt = 0; attempt < 10 && display_.isEmpty(); ++attempt) {
        const QString number = QString::number(QRandomGenerator::global()->bounded(100, 30000));
        // An existing socket or lock file means another server may hold that number.
        if (QFile::exists("/tmp/.X11-unix/X" + number) ||
            QFile::exists("/tmp/.X" + number + "-lock"))
            continue;
        process_.start(
            "Xvfb", {":" + number, "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
        // If Xvfb cannot start at all, no further numbers are tried.
        if (!process_.waitForStarted(5000))
            return;
        // With -displayfd 1 the number arrives on standard output, and it must match the number
        // asked for.
        if (process_.waitForReadyRead(10000) &&
            QString::fromUtf8(process_.readLine()).trimmed() == number) {
            display_ = ":" + number;
            break;
        }
        // Otherwise this server is stopped and another number is drawn.
        Stop(process_);
    }
    if (display_.isEmpty())
        return;
    if (options.WindowManager) {
        // openbox announces itself on the root window early in its start; a window mapped
        // before the start is over may never be managed. It runs its start-up command once it
        // is ready for windows.
        QTemporaryDir marks;
        // The marks folder is removed when the constructor returns; only the file's appearance
        // matters.
        const QString started = marks.filePath("started");
        StartOnDisplay(windowManager_, "openbox",
                       {"--sm-disable", "--startup", "touch '" + started + "'"}, display_);
        // If openbox does not run its start-up command within 20 s, ready_ becomes false and
        // trayer is not started.
        ready_ = WaitFor([&] { return QFile::exists(started); }, 20000);
    }
    // The tray starts only when the window manager is ready.
    if (options.Tray && ready_) {
        StartOnDisplay(tray_, "trayer",
                       {"--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                        "32", "--SetDockType", "true", "--expand", "true"},
                       display_);
        ready_ = WaitFor(
            [this] {
                // With no icon docked yet the tray may have no size, and so show nothing.
                return !RunCommand("xdotool", {"search", "--class", "trayer"}, display_).isEmpty();
            },
            20000);
    }
}

// Stops the helpers in the reverse order of their start, the server last.
XvfbServer::~XvfbServer()
{
    Stop(tray_);
    Stop(windowManager_);
    Stop(process_);
}

// folder_ is declared before program_, so the folder exists when the path is built. The copy keeps
// the binary's permissions, including its executable bit.
ProgramCopy::ProgramCopy(const QString& fileName) : program_(folder_.filePath(fileName))
{
    QFile::copy(NUDGEON_BINARY, program_);
    QFile::setPermissions(program_, QFile::permissions(NUDGEON_BINARY));
}

bool ProgramCopy::Exists(const QString& name) const
{
    return QFile::exists(folder_.filePath(name));
}

// The environment is layered: system variables, then ProgramEnvironment, then extraPath before
// PATH, then Extra last, so Extra wins. For example, {"/a","/b"} gives PATH "/a:/b:" followed by
// the old PATH. The log is appended to, so output from several starts accumulates.
void ProgramCopy::Start(const QString& runtimeDir, const QString& display,
                        const QStringList& extraPath)
{
    QProcessEnvironment environment = ProgramEnvironment(runtimeDir, display);
    if (!extraPath.isEmpty())
        environment.insert("PATH", extraPath.join(':') + ":" + environment.value("PATH"));
    environment.insert(Extra);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(folder_.path());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(folder_.filePath("output.log"), QIODevice::Append);
    process_.start(program_, {});
    // Nothing checks whether the start succeeded; WaitUntilRunning or the tests notice.
    process_.waitForStarted(5000);
}

QString ProgramCopy::Output() const
{
    QFile log(folder_.filePath("output.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

std::string ProgramCopy::Report(const QString& display)
{
    QString report = "output:\n" + Output() + "\nwindows:\n";
    const QString pid = QString::number(process_.processId());
    const QStringList windows =
        RunCommand("xdotool", {"search", "--pid", pid}, display).split('\n', Qt::SkipEmptyParts);
    for (const QString& window : windows) {
        // Takes the text after the label up to the end of its line, for example "IsViewable".
        const QString state = RunCommand("xwininfo", {"-id", window}, display)
                                  .section("Map State: ", 1, 1)
                                  .section('\n', 0, 0);
        report +=
            window + " \"" + RunCommand("xdotool", {"getwindowname", window}, display) + "\" " +
            state + "\n" +
            RunCommand("xprop", {"-id", window, "WM_STATE", "_NET_WM_STATE", "WM_HINTS"}, display) +
            "\n";
    }
    report += "managed by the window manager: " +
              RunCommand("xprop", {"-root", "_NET_CLIENT_LIST"}, display) + "\n";
    // gdb gets 60 s to attach and print up to 12 frames per thread.
    report +=
        "stacks:\n" +
        RunCommand("gdb", {"-p", pid, "-batch", "-ex", "thread apply all bt 12"}, display, 60000);
    return report.toStdString();
}

bool ProgramCopy::WaitUntilRunning(int timeoutMs)
{
    // Nudgeon.INI appearing in the program folder is the sign. A process that ended after writing
    // it still yields false.
    return WaitFor([this] { return Exists("Nudgeon.INI"); }, timeoutMs, &process_) &&
           process_.state() == QProcess::Running;
}

bool ProgramCopy::Terminate(int timeoutMs)
{
    // A process already ended counts as terminated.
    if (process_.state() == QProcess::NotRunning)
        return true;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    return process_.waitForFinished(timeoutMs);
}

// A timeout or a nonzero exit gives an empty string, the same as empty output. DISPLAY is always
// set to the given value, even when it is empty.
QString RunCommand(const QString& program, const QStringList& arguments, const QString& display,
                   int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

namespace {

QString VisibleWindowNamed(const QString& title, const QString& display)
{
    // The title is wrapped in ^ and $ so the match covers the whole title; only the first id found
    // is kept.
    return RunCommand("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}, display)
        .section('\n', 0, 0);
}

} // namespace

QString WaitForWindow(const QString& title, const QString& display, int timeoutMs)
{
    QString found;
    // found is assigned inside the check, so the last id seen is returned; it is empty on timeout.
    WaitFor([&] { return !(found = VisibleWindowNamed(title, display)).isEmpty(); }, timeoutMs);
    return found;
}

bool WaitForWindowGone(const QString& title, const QString& display, int timeoutMs)
{
    return WaitFor([&] { return VisibleWindowNamed(title, display).isEmpty(); }, timeoutMs);
}

QStringList VisibleWindowsOf(qint64 pid, const QString& display)
{
    return RunCommand("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)},
                      display)
        .split('\n', Qt::SkipEmptyParts);
}

bool WaitForWindowCount(qint64 pid, int count, const QString& display)
{
    // At least count windows, with a fixed 10 s limit.
    return WaitFor([&] { return VisibleWindowsOf(pid, display).size() >= count; }, 10000);
}

StoredLists ReadDataFile(const QString& file)
{
    StoredLists lists;
    // The last date stored in the file is read and then discarded.
    TDateTime lastDate = 0;
    LoadFromDisk(file.toStdString(), lists.oneTime, lists.repeating, lastDate);
    return lists;
}

QPoint WindowPosition(const QString& window, const QString& display)
{
    const QString geometry =
        RunCommand("xdotool", {"getwindowgeometry", "--shell", window}, display);
    // Reads the X= and Y= lines of xdotool's shell output; a missing line gives 0.
    return {geometry.section("X=", 1).section('\n', 0, 0).toInt(),
            geometry.section("Y=", 1).section('\n', 0, 0).toInt()};
}

void ClickAt(QPoint point, const QString& display, int button)
{
    // A move with --sync to where the pointer already is waits for a motion that never comes.
    const QString location = RunCommand("xdotool", {"getmouselocation", "--shell"}, display);
    const QPoint pointer(location.section("X=", 1).section('\n', 0, 0).toInt(),
                         location.section("Y=", 1).section('\n', 0, 0).toInt());
    if (pointer == point) {
        RunCommand("xdotool", {"click", QString::number(button)}, display);
        return;
    }
    RunCommand("xdotool",
               {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()),
                "click", QString::number(button)},
               display);
}

void ClickIn(const QString& window, QPoint point, const QString& display, int button)
{
    // Relative to the window's client area: a window manager's frame does not shift it.
    RunCommand("xdotool",
               {"mousemove", "--sync", "--window", window, QString::number(point.x()),
                QString::number(point.y()), "click", QString::number(button)},
               display);
}

QRect WindowGeometry(const QString& window, const QString& display)
{
    // xwininfo tells where a framed window's client area really is on the screen.
    const QString info = RunCommand("xwininfo", {"-id", window}, display);
    const auto value = [&](const char* key) {
        // The text after "key:" up to the end of its line; for example "Width: 300" gives 300.
        return info.section(QString(key) + ":", 1).section('\n', 0, 0).trimmed().toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height")};
}

QString WindowProperty(const QString& window, const QString& property, const QString& display)
{
    // The word "root" selects the root window instead of a window id.
    const QStringList target = window == "root" ? QStringList{"-root"} : QStringList{"-id", window};
    const QString line = RunCommand("xprop", target + QStringList{property}, display);
    // xprop's messages for a missing property or atom become an empty result.
    return line.contains("not found") || line.contains("no such atom") ? QString() : line;
}

bool Activate(const QString& window, const QString& display)
{
    RunCommand("xdotool", {"windowactivate", "--sync", window}, display);
    // The result of windowactivate is not used; success means xdotool reports this id as focused
    // within 10 s.
    return WaitFor([&] { return RunCommand("xdotool", {"getwindowfocus"}, display) == window; },
                   10000);
}

void Keys(const QStringList& keys, const QString& display)
{
    for (const QString& key : keys) {
        RunCommand("xdotool", {"key", "--clearmodifiers", key}, display);
        // Keys are sent one per call, 60 ms apart, with held modifiers cleared for each.
        QThread::msleep(60);
    }
}

void ExpectWindowDrawn(const QString& name, const QString& window, const QString& display)
{
    // A window just mapped may not have painted yet.
    int colours = 0;
    WaitFor(
        [&] {
            // Each poll takes a fresh screenshot into the same file and counts colours only inside
            // the window's client rectangle.
            colours = ColoursIn(QImage(Screenshot(name, display)), WindowGeometry(window, display));
            return colours >= 8;
        },
        10000);
    EXPECT_GE(colours, 8) << name.toStdString() << ": the window is not drawn";
}

QString Screenshot(const QString& name, const QString& display)
{
    const QString artifacts = QString(NUDGEON_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    const QString path = artifacts + "/" + name;
    // Removing the old file first means a failed capture leaves no stale picture. The path is
    // returned either way.
    QFile::remove(path);
    RunCommand("/usr/bin/import", {"-window", "root", path}, display);
    return path;
}

QString VersionOf(const QString& path)
{
    struct stat info = {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return {};
    // Gives the inode, then seconds and nanoseconds, padded to 9 digits: inode 42 with 100 s and
    // 5000 ns gives "42 100.000005000". A failed stat gives an empty string.
    return QString("%1 %2.%3")
        .arg(info.st_ino)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec, 9, 10, QChar('0'));
}

} // namespace nudgeon::test
