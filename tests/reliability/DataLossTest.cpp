// Ways the data and settings files used to lose what they held: a file that could not be read
// was taken for an empty one, damage the reader did not see passed for a clean file, a run of
// junk bytes became a reminder per byte, a copy of a damaged file cut short was kept as if
// whole, and a save's new file was readable by anyone. Each case is a file the program meets.
//
// Where permissions decide, the case runs in a child process that becomes an ordinary user,
// since root may read anything.
#include "ChildProcess.h"
#include "ReminderStates.h"
#include "store/DataFile.h"
#include "store/IniFile.h"
#include "store/PlatformFiles.h"
#include "store/Settings.h"
#include "store/StoreErrors.h"
#include "store/StoreTestSupport.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace nudgeon::test {
namespace {

using std::filesystem::perms;

constexpr TDateTime Noon = 47002.5; // 2028-09-06 12:00

// The bytes of a data file with the generated lists.
std::string FileOf(const ReminderLists& lists)
{
    TempDir scratch;
    SaveToDisk(scratch / "Nudgeon.dat", lists.oneTime, lists.repeating);
    return ReadFileBytes(scratch / "Nudgeon.dat");
}

// The bytes of one list's records, as the file holds them.
std::string RecordsOf(const ReminderList& list)
{
    const std::string empty = FileOf({});
    ReminderLists lists;
    lists.oneTime = CopyOf(list);
    const std::string file = FileOf(lists);
    // The header (16 bytes) and the one-time list's mark; the records end before its end mark.
    return file.substr(17, file.size() - empty.size());
}

// The body run as an ordinary user, as the program runs for one: root would read anything.
std::function<int(const ParentLink&)> AsOrdinaryUser(std::function<int(const ParentLink&)> body)
{
    return [body = std::move(body)](const ParentLink& parent) {
        if (!DropRootPrivileges()) {
            parent.Say("could not become an ordinary user");
            return 2;
        }
        return body(parent);
    };
}

// What a save says: `saved` when it went through, else the refusal's message.
std::string SaveOutcome(const std::filesystem::path& file, const ReminderList& oneTime,
                        const ReminderList& repeating, const std::string& saved)
{
    try {
        SaveToDisk(file, oneTime, repeating);
        return saved;
    } catch (const EFCreateError& error) {
        return error.what();
    }
}

unsigned ModeOf(const std::filesystem::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DataLossTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A folder any user may write, in a folder any user may enter.
        std::filesystem::permissions(base.Path(), perms(0755));
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, perms(0777));
    }

    TempDir base;
    std::filesystem::path folder = base / "program";
    std::filesystem::path file = folder / "Nudgeon.dat";
    FakeClock clock{Noon};
};

// --- A file that cannot be read -------------------------------------------------------------

TEST_F(DataLossTest, AFileThatCannotBeReadIsNotSavedOverUntilItIsRead)
{
    const ReminderLists stored = MakeState(3, 1);
    WriteFileBytes(file, FileOf(stored));
    std::filesystem::permissions(file, perms::none);
    const std::string before = ReadFileBytes(file);

    ChildProcess child(AsOrdinaryUser([&](const ParentLink& parent) {
        ReminderList oneTime;
        ReminderList repeating;
        TDateTime lastDate = 0;
        const DataFileLoad load = LoadDataFile(file, oneTime, repeating, lastDate);
        parent.Say(load.result == DataFileLoad::Result::Unreadable ? "unreadable" : "read");
        parent.Say("lists " + std::to_string(oneTime.size() + repeating.size()));
        // Which file, why, and what the user can do.
        const std::string message = LoadProblemMessage(file, load);
        parent.Say(message.substr(0, message.find(".\n")));
        parent.Say(message.find("will not save over it") != std::string::npos &&
                           message.find("move the file elsewhere") != std::string::npos
                       ? "says what to do"
                       : message);
        // The user adds a reminder to the empty lists; the save must not replace the file.
        oneTime.push_back(TReminder::CreateOneTime(rkOneTime, Noon + 1, "New", "", etShowOnly));
        parent.Say(SaveOutcome(file, oneTime, repeating, "saved over it"));
        if (!parent.WaitForGoAhead())
            return 3;
        // Readable again: the next load reads it, and saving is allowed once more.
        const DataFileLoad again = LoadDataFile(file, oneTime, repeating, lastDate);
        parent.Say(again.result == DataFileLoad::Result::Clean ? "clean" : "not clean");
        SaveToDisk(file, oneTime, repeating);
        parent.Say("saved");
        return 0;
    }));
    EXPECT_EQ(child.ReadLine(), "unreadable");
    EXPECT_EQ(child.ReadLine(), "lists 0");
    EXPECT_EQ(child.ReadLine(), "Cannot open file " + file.string() + ": Permission denied");
    EXPECT_EQ(child.ReadLine(), "says what to do");
    EXPECT_EQ(child.ReadLine(),
              "Cannot create file " + file.string() + ": it could not be read (Permission denied)");
    EXPECT_EQ(ReadFileBytes(file), before) << "the file was replaced";
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"Nudgeon.dat"}) << "no copy, no leftover";

    std::filesystem::permissions(file, perms(0644));
    child.GoAhead();
    EXPECT_EQ(child.ReadLine(), "clean");
    EXPECT_EQ(child.ReadLine(), "saved");
    EXPECT_EQ(child.Wait(), 0);
}

TEST_F(DataLossTest, AnythingButARegularFileIsRefusedAtOnce)
{
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        // A pipe would hold the load until a writer came, for ever.
        {"pipe",
         [](const std::filesystem::path& path) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         }},
        {"folder",
         [](const std::filesystem::path& path) {
             std::filesystem::create_directory(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.make(file);
        ReminderList oneTime;
        ReminderList repeating;
        TDateTime lastDate = 0;
        const DataFileLoad load = LoadDataFile(file, oneTime, repeating, lastDate);
        EXPECT_EQ(load.result, DataFileLoad::Result::Unreadable);
        EXPECT_EQ(load.cause, "not a regular file");
        EXPECT_NE(LoadProblemMessage(file, load).find(file.string()), std::string::npos);
        oneTime.push_back(TReminder::CreateOneTime(rkOneTime, Noon, "New", "", etShowOnly));
        try {
            SaveToDisk(file, oneTime, repeating);
            ADD_FAILURE() << "saved over a " << c.name;
        } catch (const EFCreateError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + file.string() +
                                                     ": it could not be read (not a regular file)");
        }
        EXPECT_FALSE(std::filesystem::is_regular_file(file));
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"Nudgeon.dat"});
    }
}

// --- Damage the reader did not see, and junk ------------------------------------------------

struct DamageCase {
    const char* name;
    // The damaged bytes, made from the good lists.
    std::string (*make)(const ReminderLists& good);
    // The reminders a load keeps: one-time, repeating.
    std::size_t oneTimeKept;
    std::size_t repeatingKept;
};

// Two one-time and two repeating reminders.
ReminderLists GoodLists()
{
    ReminderLists lists = MakeState(5, 2);
    lists.oneTime.resize(2);
    lists.repeating.resize(2);
    return lists;
}

std::string WithJunk(const ReminderLists& good, char junk)
{
    // After the first one-time record, a mebibyte of one byte over and over.
    ReminderList first;
    first.push_back(good.oneTime.front()->Clone());
    const std::string file = FileOf(good);
    const std::size_t at = 17 + RecordsOf(first).size();
    return file.substr(0, at) + std::string(1 << 20, junk) + file.substr(at);
}

const DamageCase DamageCases[] = {
    // A list end mark that leaves bytes unread, or bytes after the last list.
    {"RecordsAfterTheRepeatingList",
     [](const ReminderLists& good) { return FileOf(good) + RecordsOf(good.repeating); }, 2, 2},
    {"RepeatingListEndsEarly",
     [](const ReminderLists& good) {
         // The second repeating record's first byte became the end mark.
         ReminderList first;
         first.push_back(good.repeating.front()->Clone());
         std::string file = FileOf(good);
         const std::size_t repeatingStart = file.size() - 1 - RecordsOf(good.repeating).size();
         file[repeatingStart + RecordsOf(first).size()] = '\0';
         return file;
     },
     2, 1},
    // A long run of bytes where a record must begin: no reminder is made of them.
    {"UnknownBytes", [](const ReminderLists& good) { return WithJunk(good, '\xFF'); }, 1, 0},
    {"UnusedTag", [](const ReminderLists& good) { return WithJunk(good, '\x07'); }, 1, 0},
    {"TextTags", [](const ReminderLists& good) { return WithJunk(good, '\x06'); }, 1, 0},
    {"ListMarks", [](const ReminderLists& good) { return WithJunk(good, '\x01'); }, 1, 0},
};

class DamageTest : public DataLossTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, IsToldKeptAsideAndReadNoFurther)
{
    const std::string bytes = GetParam().make(GoodLists());
    WriteFileBytes(file, bytes);
    ReminderList oneTime;
    ReminderList repeating;
    TDateTime lastDate = 0;
    const DataFileLoad load = LoadDataFile(file, oneTime, repeating, lastDate);
    EXPECT_EQ(load.result, DataFileLoad::Result::Damaged);
    EXPECT_EQ(oneTime.size(), GetParam().oneTimeKept);
    EXPECT_EQ(repeating.size(), GetParam().repeatingKept);
    ASSERT_EQ(load.copy, folder / "Nudgeon.dat.damaged");
    EXPECT_TRUE(ReadFileBytes(load.copy) == bytes) << "the copy differs from the file";
    const std::string message = LoadProblemMessage(file, load);
    for (const std::string& part :
         {file.string(), load.copy.string(),
          std::to_string(GetParam().oneTimeKept) + " one-time and " +
              std::to_string(GetParam().repeatingKept) + " repeating reminders"})
        EXPECT_NE(message.find(part), std::string::npos) << message;
    // The first save replaces the file; the copy stays.
    SaveToDisk(file, oneTime, repeating);
    EXPECT_TRUE(ReadFileBytes(load.copy) == bytes);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamageTest, testing::ValuesIn(DamageCases),
                         [](const testing::TestParamInfo<DamageCase>& damage) {
                             return damage.param.name;
                         });

// --- A copy cut short ------------------------------------------------------------------------

TEST_F(DataLossTest, ACopyThatCannotBeMadeWholeKeepsTheFileFromBeingReplaced)
{
    // Larger than the child may write: the copy runs out of room part-way.
    const std::string bytes = FileOf(GoodLists()) + std::string(16 * 1024, '\x07');
    WriteFileBytes(file, bytes);
    constexpr rlim_t Room = 4096;

    ChildProcess child([&](const ParentLink& parent) {
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{Room, unlimited.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ReminderList oneTime;
        ReminderList repeating;
        TDateTime lastDate = 0;
        const DataFileLoad load = LoadDataFile(file, oneTime, repeating, lastDate);
        parent.Say(load.copy.empty() ? "no copy" : "copy " + load.copy.string());
        parent.Say(load.cause);
        parent.Say(SaveOutcome(file, oneTime, repeating, "replaced"));
        if (!parent.WaitForGoAhead())
            return 3;
        // Room again: the save makes the copy first, then replaces the file.
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        SaveToDisk(file, oneTime, repeating);
        parent.Say("replaced");
        return 0;
    });
    EXPECT_EQ(child.ReadLine(), "no copy");
    EXPECT_EQ(child.ReadLine(), "Stream write error: File too large");
    EXPECT_EQ(child.ReadLine(), "Cannot create file " + file.string() +
                                    ": no whole copy of the damaged file could be kept");
    EXPECT_TRUE(ReadFileBytes(file) == bytes) << "the only whole copy was replaced";
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"Nudgeon.dat"}) << "a partial copy stayed";

    child.GoAhead();
    EXPECT_EQ(child.ReadLine(), "replaced");
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_TRUE(ReadFileBytes(folder / "Nudgeon.dat.damaged") == bytes);
    EXPECT_FALSE(ReadFileBytes(file) == bytes);
}

// --- Temporary files and folders -------------------------------------------------------------

TEST_F(DataLossTest, ASavesNewFileHasTheFinalPermissionsFromTheStart)
{
    for (const unsigned mode : {0600u, 0640u, 0644u}) {
        SCOPED_TRACE(mode);
        WriteFileBytes(file, FileOf({}));
        std::filesystem::permissions(file, perms(mode));
        ReplacingFile save(file);
        std::vector<std::string> names = Entries(folder);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(ModeOf(folder / names[1]), mode) << names[1];
    }
}

TEST_F(DataLossTest, LeftoversOfBothFilesAreClearedAtStart)
{
    const std::filesystem::path settings = folder / "Nudgeon.INI";
    for (const char* name : {"Nudgeon.dat.new-4242-0", "Nudgeon.INI.new-4242-3", "Nudgeon.dat",
                             "Nudgeon.INI", "Nudgeon.dat.damaged", "notes.new-1-0"})
        WriteFileBytes(folder / name, "x");
    // Fresh leftovers: a save that is later may still be under way elsewhere, not at start.
    RemoveAbandonedSaves(file);
    EXPECT_EQ(Entries(folder).size(), 6u);
    RemoveAbandonedSaves(file, std::chrono::seconds(0));
    RemoveAbandonedSaves(settings, std::chrono::seconds(0));
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"Nudgeon.INI", "Nudgeon.dat",
                                                         "Nudgeon.dat.damaged", "notes.new-1-0"}));
}

TEST_F(DataLossTest, TheUsersOwnFolderIsPrivate)
{
    const std::filesystem::path own = base / "data" / "Nudgeon";
    CreatePrivateDirectory(own);
    EXPECT_EQ(ModeOf(own), 0700u);
    // One the user made differently stays as it is.
    std::filesystem::permissions(own, perms(0750));
    CreatePrivateDirectory(own);
    EXPECT_EQ(ModeOf(own), 0750u);
}

// --- Settings that cannot be read ------------------------------------------------------------

TEST_F(DataLossTest, SettingsThatCannotBeReadAreNotReplaced)
{
    const std::filesystem::path settings = folder / "Nudgeon.INI";
    WriteFileBytes(settings, "[Sounds]\nWaveFile=/home/me/bell.wav\n[Tray]\nUse=1\n");
    std::filesystem::permissions(settings, perms::none);
    const std::string before = ReadFileBytes(settings);
    ChildProcess child(AsOrdinaryUser([&](const ParentLink& parent) {
        ReadSettings(settings);
        parent.Say(UseTray ? "tray" : "defaults");
        try {
            WriteSettings(settings);
            parent.Say("written");
        } catch (const EIniFileError& error) {
            parent.Say(error.what());
        }
        return 0;
    }));
    EXPECT_EQ(child.ReadLine(), "defaults");
    EXPECT_EQ(child.ReadLine(), "Unable to write to " + settings.string() +
                                    ": it could not be read (Permission denied), so the "
                                    "preferences it holds are kept and the defaults are in use");
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(ReadFileBytes(settings), before);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"Nudgeon.INI"});
}

} // namespace
} // namespace nudgeon::test
