// The real program started on the files that used to cost reminders or preferences: a data
// file it may not read, a pipe or a folder in its place, a damaged file, a settings file it may
// not read, two copies over one folder, leftovers of saves and a new folder of the user's own.
// Messages are answered on a virtual X server as a user would; where permissions decide, the
// program runs as an ordinary user.
#include "app/AppProcess.h"
#include "store/StoreTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace nudgeon::test {
namespace {

using std::filesystem::perms;

// The ordinary user the program runs as when the test runs as root.
constexpr uid_t Nobody = 65534;

QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

unsigned ModeOf(const std::filesystem::path& file)
{
    struct stat info {};
    return ::lstat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The program in a folder of its own that the user it runs as may write.
class ProgramRun {
public:
    explicit ProgramRun(bool asOrdinaryUser = false)
        : asOrdinaryUser_(asOrdinaryUser && ::geteuid() == 0)
    {
        std::filesystem::permissions(base_.Path(), perms(0755));
        std::filesystem::create_directories(folder_);
        std::filesystem::create_directories(runtime_);
        AddProgram("nudgeon");
        if (asOrdinaryUser_) {
            for (const auto& owned : {folder_, runtime_, Program("nudgeon")})
                EXPECT_EQ(::chown(owned.c_str(), Nobody, Nobody), 0);
        }
        std::filesystem::permissions(runtime_, perms(0700));
    }
    ~ProgramRun() { Stop(); }

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Base() const { return base_.Path(); }
    std::filesystem::path Program(const std::string& name) const { return folder_ / name; }
    std::filesystem::path Data() const { return folder_ / "Nudgeon.dat"; }
    std::filesystem::path Settings() const { return folder_ / "Nudgeon.INI"; }
    QProcess& Process() { return process_; }

    void AddProgram(const std::string& name)
    {
        std::filesystem::copy_file(NUDGEON_BINARY, Program(name));
        std::filesystem::permissions(Program(name), perms(0755));
    }

    // Starts the program file; display empty means the offscreen platform.
    void Start(const std::filesystem::path& program, const QString& display = {},
               const std::filesystem::path& runtime = {},
               const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        QProcessEnvironment environment =
            ProgramEnvironment(Q(runtime.empty() ? runtime_ : runtime), display);
        environment.insert("HOME", Q(base_.Path()));
        if (adjust)
            adjust(environment);
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(Q(base_.Path()));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        if (asOrdinaryUser_) {
            const QString id = QString::number(Nobody);
            process_.start("setpriv",
                           {"--reuid=" + id, "--regid=" + id, "--clear-groups", "--", Q(program)});
        } else {
            process_.start(Q(program), {});
        }
        process_.waitForStarted(5000);
    }

    // Waits until the program has shown its main window, which saves its placement.
    bool WaitUntilRunning(int timeoutMs = 20000)
    {
        return WaitFor([this] { return std::filesystem::exists(Settings()); }, timeoutMs);
    }

    bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
    {
        return test::WaitFor(condition, timeoutMs, &process_);
    }

    // Asks it to end as the system does at log-out; true when it ended well in time.
    bool Terminate()
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit;
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        return process_.waitForFinished(15000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

    QString Output() { return QString::fromUtf8(process_.readAll()); }

private:
    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    bool asOrdinaryUser_;
    TempDir base_;
    std::filesystem::path folder_ = base_ / "program";
    std::filesystem::path runtime_ = base_ / "runtime";
    QProcess process_;
};

// Presses a key in the window with that title, as a user answering it would.
bool Answer(const QString& title, const QString& display, const QString& key = "Return")
{
    const QString window = WaitForWindow(title, display, 20000);
    if (window.isEmpty())
        return false;
    // Without a window manager the focus may not have reached the box yet: press again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        RunCommand("xdotool", {"windowfocus", "--sync", window}, display);
        RunCommand("xdotool", {"key", "--clearmodifiers", key}, display);
        if (WaitForWindowGone(title, display, 3000))
            return true;
    }
    return false;
}

// --- A data file the program cannot read, or read wholly ----------------------------------

struct StartCase {
    const char* name;
    // Puts the data file in place; returns its bytes when it is a file.
    std::string (*make)(const std::filesystem::path& data);
    bool asOrdinaryUser;
    bool damaged;
};

const StartCase StartCases[] = {
    {"Unreadable",
     [](const std::filesystem::path& data) {
         WriteFileBytes(data, DentistFile);
         std::filesystem::permissions(data, perms::none);
         return DentistFile;
     },
     true, false},
    {"Pipe",
     [](const std::filesystem::path& data) {
         EXPECT_EQ(::mkfifo(data.c_str(), 0600), 0);
         return std::string();
     },
     false, false},
    {"Folder",
     [](const std::filesystem::path& data) {
         std::filesystem::create_directory(data);
         return std::string();
     },
     false, false},
    {"Damaged",
     [](const std::filesystem::path& data) {
         // A byte that is no tag where the one-time list's second record would begin.
         const std::string bytes = DentistFile.substr(0, DentistFile.size() - 3) + "\x07" +
                                   DentistFile.substr(DentistFile.size() - 3);
         WriteFileBytes(data, bytes);
         return bytes;
     },
     false, true},
};

class DataLossApp : public testing::TestWithParam<StartCase> {};

TEST_P(DataLossApp, StartsSaysWhyAndClosesWithoutLosingTheFile)
{
    XvfbServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb is not available";
    ProgramRun run(GetParam().asOrdinaryUser);
    const std::string bytes = GetParam().make(run.Data());
    const unsigned mode = ModeOf(run.Data());
    run.Start(run.Program("nudgeon"), server.Display());

    // Told once, before the main window: a pipe used to hold the program here for ever.
    ASSERT_TRUE(Answer("Information", server.Display())) << run.Output().toStdString();
    ASSERT_FALSE(WaitForWindow("Nudgeon!", server.Display()).isEmpty());
    EXPECT_TRUE(WaitForWindow("Information", server.Display(), 1500).isEmpty()) << "told twice";
    EXPECT_TRUE(run.Terminate()) << "the program could not be closed";

    if (GetParam().damaged) {
        // The original is kept aside whole; the file now holds what could be read.
        EXPECT_TRUE(ReadFileBytes(run.Folder() / "Nudgeon.dat.damaged") == bytes);
        const StoredLists saved = ReadDataFile(Q(run.Data()));
        ASSERT_EQ(saved.oneTime.size(), 1u);
        EXPECT_EQ(saved.oneTime.front()->Description, "Dentist");
        return;
    }
    EXPECT_EQ(ModeOf(run.Data()), mode);
    EXPECT_FALSE(std::filesystem::exists(run.Folder() / "Nudgeon.dat.damaged"));
    if (!bytes.empty()) {
        std::filesystem::permissions(run.Data(), perms(0600));
        EXPECT_TRUE(ReadFileBytes(run.Data()) == bytes) << "the unread file was replaced";
    } else {
        EXPECT_FALSE(std::filesystem::is_regular_file(run.Data()));
    }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, DataLossApp, testing::ValuesIn(StartCases),
                         [](const testing::TestParamInfo<StartCase>& start) {
                             return start.param.name;
                         });

// --- Settings the program cannot read ------------------------------------------------------

TEST(DataLossAppSettings, SettingsThatCannotBeReadSurviveARun)
{
    XvfbServer server;
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb is not available";
    if (::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs setpriv to run as an ordinary user";
    ProgramRun run(true);
    const std::string settings = "[Tray]\nUse=0\n[TMainForm_Placement]\nLeft=10\nTop=10\n";
    WriteFileBytes(run.Settings(), settings);
    std::filesystem::permissions(run.Settings(), perms::none);
    run.Start(run.Program("nudgeon"), server.Display());
    // The first activation tells why the placement cannot be kept.
    const QString window = WaitForWindow("Nudgeon!", server.Display());
    ASSERT_FALSE(window.isEmpty()) << run.Output().toStdString();
    ASSERT_TRUE(WaitForWindowCount(run.Process().processId(), 2, server.Display()));
    const QString windows = RunCommand(
        "xdotool", {"search", "--onlyvisible", "--pid", QString::number(run.Process().processId())},
        server.Display());
    for (const QString& each : windows.split('\n')) {
        RunCommand("xdotool", {"windowfocus", "--sync", each}, server.Display());
        RunCommand("xdotool", {"key", "--clearmodifiers", "Escape"}, server.Display());
    }
    EXPECT_TRUE(run.Terminate());
    EXPECT_EQ(ModeOf(run.Settings()), 0u);
    std::filesystem::permissions(run.Settings(), perms(0600));
    EXPECT_EQ(ReadFileBytes(run.Settings()), settings);
    EXPECT_TRUE(std::filesystem::exists(run.Data())) << "the reminders were still saved";
}

// --- Two copies over one folder ------------------------------------------------------------

TEST(DataLossAppGuard, OneCopyPerDataFolderWhateverItsNameOrRuntimeFolder)
{
    ProgramRun first;
    first.Start(first.Program("nudgeon"));
    ASSERT_TRUE(first.WaitUntilRunning()) << first.Output().toStdString();

    // The same program through a hard link, and a copy under another name; each with a
    // runtime folder of its own.
    std::filesystem::create_hard_link(first.Program("nudgeon"), first.Program("nudgeon-link"));
    first.AddProgram("reminders");
    for (const char* name : {"nudgeon-link", "reminders"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path runtime = first.Base() / (std::string("runtime-") + name);
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, perms(0700));
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", Q(runtime));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        second.setProcessEnvironment(environment);
        second.start(Q(first.Program(name)), {});
        ASSERT_TRUE(second.waitForFinished(15000)) << "two copies run over one folder";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.Process().state(), QProcess::Running);
    }
    EXPECT_TRUE(first.Terminate());
}

// --- Leftovers and the user's own folder ---------------------------------------------------

TEST(DataLossAppFolders, LeftoversOfSavesGoAtStart)
{
    ProgramRun run;
    for (const char* name : {"Nudgeon.dat.new-4242-0", "Nudgeon.INI.new-4242-1"})
        WriteFileBytes(run.Folder() / name, "cut off");
    run.Start(run.Program("nudgeon"));
    ASSERT_TRUE(run.WaitUntilRunning()) << run.Output().toStdString();
    EXPECT_FALSE(std::filesystem::exists(run.Folder() / "Nudgeon.dat.new-4242-0"));
    EXPECT_FALSE(std::filesystem::exists(run.Folder() / "Nudgeon.INI.new-4242-1"));
    EXPECT_TRUE(run.Terminate());
}

TEST(DataLossAppFolders, AnInstalledCopyMakesThePerUserFolderPrivate)
{
    ProgramRun run;
    // Laid out as installed: bin/ beside share/nudgeon/.
    const std::filesystem::path bin = run.Base() / "usr" / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(run.Base() / "usr" / "share" / "nudgeon");
    std::filesystem::copy_file(NUDGEON_BINARY, bin / "nudgeon");
    std::filesystem::permissions(bin / "nudgeon", perms(0755));
    const std::filesystem::path dataHome = run.Base() / "data";
    run.Start(bin / "nudgeon", {}, {}, [&](QProcessEnvironment& environment) {
        environment.insert("XDG_DATA_HOME", Q(dataHome));
    });
    const std::filesystem::path own = dataHome / "Nudgeon";
    ASSERT_TRUE(run.WaitFor([&] { return std::filesystem::exists(own / "Nudgeon.INI"); }, 20000))
        << run.Output().toStdString();
    EXPECT_EQ(ModeOf(own), 0700u);
    EXPECT_TRUE(run.Terminate());
}

} // namespace
} // namespace nudgeon::test
