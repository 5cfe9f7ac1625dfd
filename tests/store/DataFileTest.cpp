/*
 * Checks the reminder data file and its load and save paths: exact bytes for known lists, reading
 * other value encodings, status worked out from the fake clock at load, legacy date conversion,
 * and what happens with damaged or cut files. A damaged file is copied aside under a .damaged name
 * while the records already read stay in the lists. Saves are checked to replace the file whole,
 * clear away old abandoned .new files, keep permissions and links, and leave the old file
 * untouched when a write fails.
 */
#include "store/DataFile.h"

#include "StoreTestSupport.h"
#include "store/ReminderRecord.h"
#include "store/StoreErrors.h"
#include "store/ValueStream.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace nudgeon {
namespace {

using test::DentistFile;
using test::Hex;
using test::ReadFileBytes;
using test::ToHex;
using test::WriteFileBytes;

// The exact bytes SaveToDisk writes for two empty lists; its first 17 bytes are reused below as
// the start of a hand-built file that records follow.
const std::string EmptyFile = Hex("01 03 9A 02 05 00 00 00 00 00 00 00 80 00 40 00 01 00 01 00");

// A one-time show-and-play reminder whose saved form is DentistFile.
std::unique_ptr<TReminder> Dentist()
{
    return TReminder::CreateOneTime(rkOneTime, 36540.5, "Dentist", "", etShowAndPlay);
}

// Bundles every stored field into a tuple so one EXPECT_EQ compares them all and prints both
// sides; Id is not among them.
auto Fields(const TReminder& r)
{
    return std::make_tuple(static_cast<int>(r.Kind), static_cast<int>(r.EventType), r.AlarmTime,
                           r.StartTime, r.HasUntil, r.EndTime, r.Description, r.SoundFile,
                           r.DaysSpec, r.RepeatEvery, static_cast<int>(r.Status), r.ReservedFlag);
}

// Writes one reminder with the same value writer the data file uses, for building files record by
// record; Flush comes before out.str() so the string holds all the writer's output.
std::string RecordBytes(const TReminder& reminder)
{
    std::ostringstream out;
    OStreamSink sink(out);
    TValueWriter writer(sink);
    reminder.SaveTo(writer);
    writer.Flush();
    return out.str();
}

// The clock is fixed at 11:00 on 15 January 2000, and lastDate starts at -1 so a test can see Load
// set it.
class DataFileTest : public ::testing::Test {
protected:
    // Loads into the fixture's lists, which Load replaces rather than adds to.
    void Load() { LoadFromDisk(file, oneTime, repeating, lastDate); }
    std::vector<std::string> DirectoryEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        // Sorted so the comparisons do not depend on the order the directory is walked.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "Nudgeon.dat";
    test::FakeClock clock{EncodeDate(2000, 1, 15) + EncodeTime(11, 0)};
    ReminderList oneTime;
    ReminderList repeating;
    TDateTime lastDate = -1;
};

TEST_F(DataFileTest, EmptyListsMakeTheTwentyByteFile)
{
    SaveToDisk(file, oneTime, repeating);
    EXPECT_EQ(ToHex(ReadFileBytes(file)), ToHex(EmptyFile));
}

TEST_F(DataFileTest, ASaveClearsAwayNewFilesAbandonedByEarlierSaves)
{
    // Left by saves killed part-way: one long ago, one that could still be in progress.
    const auto now = std::filesystem::file_time_type::clock::now();
    // Two hours old and named for this data file, so the save removes it.
    test::WriteFileBytes(dir / "Nudgeon.dat.new-4711-0", "half a file");
    std::filesystem::last_write_time(dir / "Nudgeon.dat.new-4711-0", now - std::chrono::hours(2));
    // Just written, so it could belong to a save still running and is left alone.
    test::WriteFileBytes(dir / "Nudgeon.dat.new-4712-0", "being written");
    // Old, but named for another data file, so it is also left alone.
    test::WriteFileBytes(dir / "Other.dat.new-4711-0", "not ours");
    std::filesystem::last_write_time(dir / "Other.dat.new-4711-0", now - std::chrono::hours(2));

    SaveToDisk(file, oneTime, repeating);
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"Nudgeon.dat", "Nudgeon.dat.new-4712-0",
                                                            "Other.dat.new-4711-0"}));
    EXPECT_EQ(ToHex(ReadFileBytes(file)), ToHex(EmptyFile));
}

TEST_F(DataFileTest, OneReminderIsWrittenByteForByte)
{
    oneTime.push_back(Dentist());
    SaveToDisk(file, oneTime, repeating);
    EXPECT_EQ(ToHex(ReadFileBytes(file)), ToHex(DentistFile));
}

// The status is never read back as stored: each case reloads the same bytes at a different clock
// time and expects the status that time gives.
TEST_F(DataFileTest, OneReminderLoadsWithItsStatusWorkedOutAfresh)
{
    const struct {
        TDateTime now;
        TReminderStatus status;
    } cases[] = {
        {EncodeDate(2000, 1, 15) + EncodeTime(11, 0), rsPending},
        {EncodeDate(2000, 1, 16) + EncodeTime(0, 0), rsExpired},
        {EncodeDate(2000, 3, 1) + EncodeTime(9, 0), rsExpired},
        {EncodeDate(2000, 1, 14) + EncodeTime(23, 0), rsNotToday},
    };
    WriteFileBytes(file, DentistFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        clock.Set(c.now);
        Load();
        ASSERT_EQ(oneTime.size(), 1u);
        auto expected = Dentist();
        expected->Status = c.status;
        EXPECT_EQ(Fields(*oneTime[0]), Fields(*expected));
        EXPECT_TRUE(repeating.empty());
        // lastDate becomes the date part of the clock's time at load.
        EXPECT_EQ(lastDate, std::trunc(c.now));
    }
    // A clean load makes no damaged copy.
    EXPECT_FALSE(std::filesystem::exists(dir / "Nudgeon.dat.damaged"));
}

TEST_F(DataFileTest, AnotherWritersValueFormsLoadLikeOurs)
{
    // The Dentist file with every integer in its 32-bit form, texts in the long form, a float
    // given as an integer, and another signature and version in the header.
    const std::string otherForms = Hex("01 04 01 00 00 00 02 07 00"
                                       "01"
                                       "04 00 00 00 00 03 00 00"
                                       "05 00 00 00 00 00 80 BC 8E 0E 40"
                                       "02 00"
                                       "04 00 00 00 00"
                                       "08"
                                       "0C 07 00 00 00 44 65 6E 74 69 73 74"
                                       "0C 00 00 00 00 06 00"
                                       "04 00 00 00 00 03 00 00 08"
                                       "00 01 00");
    WriteFileBytes(file, otherForms);
    Load();
    ASSERT_EQ(oneTime.size(), 1u);
    auto expected = Dentist();
    // The clock stays at 11:00, so the expected status is worked out at that moment, as Load does.
    expected->UpdateStatus();
    EXPECT_EQ(Fields(*oneTime[0]), Fields(*expected));
    // Saving the loaded reminder writes this program's forms, which gives back the Dentist bytes.
    SaveToDisk(file, oneTime, repeating);
    EXPECT_EQ(ToHex(ReadFileBytes(file)), ToHex(DentistFile));
}

TEST_F(DataFileTest, EveryFieldSurvivesASaveAndLoad)
{
    // Non-ASCII UTF-8 text and a sound path check that texts keep every byte.
    oneTime.push_back(TReminder::CreateOneTime(rkOneTime, EncodeDate(2000, 1, 15) + 0.75,
                                               "Call \xC3\xA9mile \xE2\x82\xAC", "/snd/a.wav",
                                               etShowOnly));
    // A 300-byte text, a repeating Kind held in the one-time list, and a Done status with
    // ReservedFlag set check that each of these is kept as stored.
    auto done = TReminder::CreateOneTime(rkRepeating, EncodeDate(1999, 5, 1), std::string(300, 'L'),
                                         "", etNothing);
    done->Status = rsDone;
    done->ReservedFlag = true;
    oneTime.push_back(std::move(done));
    repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(12, 0), true,
                                                   EncodeTime(18, 30), "0123456", 90, "Stretch",
                                                   "/snd/b.mid", etPlayOnly));
    repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(8, 0), false, 0, "@1500",
                                                   -1, "Rent", "", etShowAndPlay));

    // The expectations are copies with status or next occurrence recomputed, matching what Load
    // does to each list.
    ReminderList expectedOneTime;
    for (const auto& reminder : oneTime) {
        expectedOneTime.push_back(reminder->Clone());
        expectedOneTime.back()->UpdateStatus();
    }
    ReminderList expectedRepeating;
    for (const auto& reminder : repeating) {
        expectedRepeating.push_back(reminder->Clone());
        expectedRepeating.back()->UpdateNextOccurrence();
    }

    SaveToDisk(file, oneTime, repeating);
    Load();
    ASSERT_EQ(oneTime.size(), 2u);
    ASSERT_EQ(repeating.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Fields(*oneTime[i]), Fields(*expectedOneTime[i]));
        EXPECT_EQ(Fields(*repeating[i]), Fields(*expectedRepeating[i]));
    }
    // Done is kept through the load even though other statuses are worked out afresh.
    EXPECT_EQ(oneTime[1]->Status, rsDone);
    EXPECT_EQ(oneTime[1]->Kind, rkRepeating);
}

TEST_F(DataFileTest, ARepeatingRemindersStoredAlarmTimeIsIgnored)
{
    auto daily = TReminder::CreateRepeating(rkRepeating, EncodeTime(12, 0), false, 0, "0123456", 0,
                                            "Lunch", "", etShowAndPlay);
    // The stored AlarmTime and Done status are set to values the load must not keep.
    daily->AlarmTime = 12345.5;
    daily->Status = rsDone;
    repeating.push_back(std::move(daily));
    SaveToDisk(file, oneTime, repeating);

    const struct {
        int hour;
        TDateTime alarmTime;
        TReminderStatus status;
    } cases[] = {
        {11, EncodeDate(2000, 1, 15) + EncodeTime(12, 0), rsPending},
        {13, 0, rsNotToday},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        clock.Set(2000, 1, 15, c.hour);
        Load();
        ASSERT_EQ(repeating.size(), 1u);
        EXPECT_EQ(repeating[0]->AlarmTime, c.alarmTime);
        EXPECT_EQ(repeating[0]->Status, c.status);
    }
}

TEST_F(DataFileTest, EmptySlotsWriteNothing)
{
    oneTime.push_back(Dentist());
    // Null entries in either list are skipped on save, so the bytes match the one-reminder file
    // and loading gives no empty slot.
    oneTime.push_back(nullptr);
    repeating.push_back(nullptr);
    SaveToDisk(file, oneTime, repeating);
    EXPECT_EQ(ToHex(ReadFileBytes(file)), ToHex(DentistFile));
    Load();
    EXPECT_EQ(oneTime.size(), 1u);
    EXPECT_TRUE(repeating.empty());
}

// The table pins which stored values are shifted down by 693594 and which pass through unchanged,
// including a whole 600000.0 and any date after 2064.
TEST(LegacyDateTest, OnlyCountsFromYearOneAreConverted)
{
    const struct {
        TDateTime stored;
        TDateTime loaded;
    } cases[] = {
        {729145.75, 35551.75},
        {693594.0, 0.0},
        {600000.5, 600000.5 - 693594},
        {60000.0, 60000.0},
        {60000.5, 60000.5},
        // Dates after 2064 are today's dates, not old ones.
        {EncodeDate(2065, 3, 1) + 0.25, EncodeDate(2065, 3, 1) + 0.25},
        {EncodeDate(2999, 12, 31), EncodeDate(2999, 12, 31)},
        {600000.0, 600000.0},
        {36540.5, 36540.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ConvertLegacyDate(c.stored), c.loaded);
    }
}

TEST_F(DataFileTest, LegacyAlarmDatesAreConvertedOnLoadOnly)
{
    // The old count is saved as given, since conversion happens only when reading; StartTime is
    // not converted.
    auto old = TReminder::CreateOneTime(rkOneTime, 729145.75, "Old", "", etShowAndPlay);
    old->StartTime = 0.5;
    oneTime.push_back(std::move(old));
    oneTime.push_back(TReminder::CreateOneTime(rkOneTime, EncodeDate(2070, 6, 1) + 0.5, "Later", "",
                                               etShowAndPlay));
    SaveToDisk(file, oneTime, repeating);
    Load();
    ASSERT_EQ(oneTime.size(), 2u);
    EXPECT_EQ(oneTime[0]->AlarmTime, 35551.75);
    EXPECT_EQ(oneTime[0]->StartTime, 0.5);
    EXPECT_EQ(oneTime[1]->AlarmTime, EncodeDate(2070, 6, 1) + 0.5);
    // The 2070 date is kept as stored, and being in the future it loads as NotToday.
    EXPECT_EQ(oneTime[1]->Status, rsNotToday);
}

TEST_F(DataFileTest, AMissingFileGivesEmptyListsSilently)
{
    // The lists are filled first to show a missing file clears them.
    oneTime.push_back(Dentist());
    repeating.push_back(Dentist());
    clock.Set(2001, 2, 3, 4, 5);
    EXPECT_NO_THROW(Load());
    EXPECT_TRUE(oneTime.empty());
    EXPECT_TRUE(repeating.empty());
    EXPECT_EQ(lastDate, EncodeDate(2001, 2, 3));
    // A missing file is not created and no damaged copy is made.
    EXPECT_TRUE(DirectoryEntries().empty());
}

TEST_F(DataFileTest, AHeaderWithAThirdValueEndsTheLoadAndKeepsTheFileAside)
{
    const std::string bytes =
        Hex("01 03 9A 02 05 00 00 00 00 00 00 00 80 00 40 02 01 00") + DentistFile.substr(16);
    WriteFileBytes(file, bytes);
    // The prefilled reminder shows the lists are emptied even when the header fails.
    oneTime.push_back(Dentist());
    try {
        Load();
        ADD_FAILURE() << "the bad header was accepted";
    } catch (const EPropertyError& error) {
        EXPECT_STREQ(error.what(), "Invalid property value");
    }
    EXPECT_TRUE(oneTime.empty());
    EXPECT_TRUE(repeating.empty());
    // lastDate is still set from the clock though the load fails.
    EXPECT_EQ(lastDate, EncodeDate(2000, 1, 15));
    EXPECT_EQ(ReadFileBytes(dir / "Nudgeon.dat.damaged"), bytes);
    // The bad bytes are copied aside exactly and the data file itself is left as it was.
    EXPECT_EQ(ReadFileBytes(file), bytes);
}

TEST_F(DataFileTest, AFileCutInsideTheThirdRecordKeepsWhatWasRead)
{
    oneTime.push_back(Dentist());
    oneTime.push_back(TReminder::CreateOneTime(rkOneTime, EncodeDate(2000, 1, 15) + 0.8, "Second",
                                               "", etShowOnly));
    const std::string twoRecords = [&] {
        SaveToDisk(file, oneTime, repeating);
        return ReadFileBytes(file);
    }();
    auto third =
        TReminder::CreateOneTime(rkOneTime, EncodeDate(2000, 1, 20), "Third", "x.wav", etPlayOnly);
    third->HasUntil = true;
    oneTime.push_back(std::move(third));
    SaveToDisk(file, oneTime, repeating);
    // Into the third record up to its Description's length: Kind, EventType, three floats
    // and HasUntil are whole (2 + 2 + 33 + 1 bytes), the text is not.
    const std::size_t thirdStart = twoRecords.size() - 3;
    WriteFileBytes(file, ReadFileBytes(file).substr(0, thirdStart + 40));

    // The load throws on the cut, yet every reminder read so far stays in the list.
    EXPECT_THROW(Load(), EReadError);
    ASSERT_EQ(oneTime.size(), 3u);
    EXPECT_EQ(oneTime[0]->Description, "Dentist");
    EXPECT_EQ(oneTime[1]->Description, "Second");
    // The whole second record still gets its status worked out though the load ended with an
    // error.
    EXPECT_EQ(oneTime[1]->Status, rsPending);
    const TReminder& partial = *oneTime[2];
    EXPECT_EQ(partial.EventType, etPlayOnly);
    EXPECT_EQ(partial.AlarmTime, EncodeDate(2000, 1, 20));
    EXPECT_TRUE(partial.HasUntil);
    EXPECT_EQ(partial.Description, "");
    EXPECT_EQ(partial.SoundFile, "");
    // The unread texts stay empty, and the status comes from the alarm read, which lies after the
    // clock's day.
    EXPECT_EQ(partial.Status, rsNotToday);
    EXPECT_TRUE(repeating.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "Nudgeon.dat.damaged"));
}

TEST_F(DataFileTest, ABadValueInsideARecordEndsOnlyThatRecord)
{
    auto first = Dentist();
    first->Status = rsDone;
    first->ReservedFlag = true;
    first->RepeatEvery = 7;
    auto second = TReminder::CreateOneTime(rkOneTime, EncodeDate(2000, 1, 15) + 0.9, "Second", "",
                                           etShowOnly);
    second->ReservedFlag = true;
    // The first record's Status holds a Boolean (08) and its ReservedFlag is missing.
    std::string firstRecord = RecordBytes(*first);
    // Three bytes at the end of the record are replaced by a single Boolean value.
    firstRecord.replace(firstRecord.size() - 3, 3, Hex("08"));
    const std::string bytes = EmptyFile.substr(0, 17) + firstRecord + RecordBytes(*second) +
                              Hex("00 01") + RecordBytes(*first) + Hex("00");
    WriteFileBytes(file, bytes);

    // A bad value inside a record ends that record only and the load goes on, so nothing is
    // thrown.
    EXPECT_NO_THROW(Load());
    ASSERT_EQ(oneTime.size(), 2u);
    EXPECT_EQ(oneTime[0]->RepeatEvery, 7);
    EXPECT_EQ(oneTime[0]->Status, rsPending); // Create's value, worked out afresh
    // Fields after the bad value keep the defaults Create gives.
    EXPECT_FALSE(oneTime[0]->ReservedFlag);
    EXPECT_EQ(oneTime[1]->Description, "Second");
    EXPECT_TRUE(oneTime[1]->ReservedFlag);
    ASSERT_EQ(repeating.size(), 1u);
    // The Dentist record after the one-time list loads into the repeating list.
    EXPECT_EQ(repeating[0]->Description, "Dentist");
    // The file is still copied aside, since a value inside it was bad.
    EXPECT_EQ(ReadFileBytes(dir / "Nudgeon.dat.damaged"), bytes);
}

TEST_F(DataFileTest, DamagedCopiesAreNumberedAndNotRepeated)
{
    WriteFileBytes(file, "first damage");
    EXPECT_EQ(KeepDamagedCopy(file), dir / "Nudgeon.dat.damaged");
    // Copying unchanged content again returns the existing copy and makes no new file.
    EXPECT_EQ(KeepDamagedCopy(file), dir / "Nudgeon.dat.damaged");
    WriteFileBytes(file, "second damage");
    // New damaged content gets the next free number, starting at .2.
    EXPECT_EQ(KeepDamagedCopy(file), dir / "Nudgeon.dat.damaged.2");
    WriteFileBytes(file, "third damage");
    EXPECT_EQ(KeepDamagedCopy(file), dir / "Nudgeon.dat.damaged.3");
    EXPECT_EQ(ReadFileBytes(dir / "Nudgeon.dat.damaged"), "first damage");
    EXPECT_EQ(ReadFileBytes(dir / "Nudgeon.dat.damaged.2"), "second damage");
    // The data file plus three copies.
    EXPECT_EQ(DirectoryEntries().size(), 4u);
}

TEST_F(DataFileTest, AFileThatCannotBeCreatedEndsTheSave)
{
    const auto missing = dir / "no such folder" / "Nudgeon.dat";
    try {
        SaveToDisk(missing, oneTime, repeating);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFCreateError& error) {
        // The message carries the path and the system's reason for the failure.
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file " + missing.string() + ": " + test::MissingFolderCause());
    }
}

TEST_F(DataFileTest, ASaveReplacesTheFileWholeAndKeepsItsPermissions)
{
    WriteFileBytes(file, DentistFile);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    SaveToDisk(file, oneTime, repeating);
    // The whole file is replaced, since the empty lists' bytes are all that remain.
    EXPECT_EQ(ReadFileBytes(file), EmptyFile);
#ifndef _WIN32
    // Windows keeps no such bits; WindowsFilesTest checks the attributes kept there.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
#endif
    // No temporary file is left beside the data file.
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"Nudgeon.dat"});
}

#ifndef _WIN32
TEST_F(DataFileTest, ADataFileThatIsALinkStaysALink)
{
    WriteFileBytes(dir / "real.dat", DentistFile);
    std::filesystem::create_symlink("real.dat", file);
    // The save writes through the link to its target rather than replacing the link with a plain
    // file.
    SaveToDisk(file, oneTime, repeating);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadFileBytes(dir / "real.dat"), EmptyFile);
}

// Lets no file grow past a size, as a full disk does, while it lives.
class FileSizeLimit {
public:
    // Lowers only the soft limit, keeping the saved limits to put back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the
        // test process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, the reverse of the order they were changed.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Copying is deleted so the saved limits are restored only once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(DataFileTest, ASaveThatFailsHalfWayLeavesTheOldFileAsItWas)
{
    WriteFileBytes(file, DentistFile);
    // 300 reminders make a file well past the 4096-byte limit.
    for (int i = 0; i < 300; ++i)
        oneTime.push_back(TReminder::CreateOneTime(
            rkOneTime, 36540 + i, "Reminder number " + std::to_string(i), "", etShowAndPlay));
    try {
        // The limit lives only inside the try block, so it is lifted before the checks and the
        // retried save below.
        const FileSizeLimit diskFull(4096);
        SaveToDisk(file, oneTime, repeating);
        ADD_FAILURE() << "the failed write went unnoticed";
    } catch (const EWriteError& error) {
        // The cause the system gave for the limit, after the program's own text.
        EXPECT_STREQ(error.what(), "Stream write error: File too large");
    }
    EXPECT_EQ(ToHex(ReadFileBytes(file)), ToHex(DentistFile));
    // The failed save left no part-written .new file behind.
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"Nudgeon.dat"});

    // Without the limit the same save goes through.
    SaveToDisk(file, oneTime, repeating);
    Load();
    EXPECT_EQ(oneTime.size(), 300u);
}

#endif

} // namespace
} // namespace nudgeon
