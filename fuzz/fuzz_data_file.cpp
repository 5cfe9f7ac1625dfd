// Fuzz target: LoadFromDisk on any bytes as the data file.
//
// A load may end with one of the reader's own errors, which its callers catch, but never with
// anything else. It keeps every value the format lets it read (checked against an independent
// reading of the same bytes), sets the file aside unchanged when it did not read cleanly, and
// leaves lists that save and load back exactly.
#include "DataFileOracle.h"
#include "FuzzSupport.h"
#include "LoadCheck.h"
#include "model/DateTime.h"
#include "model/Reminder.h"
#include "store/DataFile.h"
#include "store/StoreErrors.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace nudgeon::fuzz {
namespace {

struct Setup {
    ScratchFolder folder;
    Setup()
    {
        // A fixed "now", so that one input always loads the same way.
        const TDateTime now = EncodeDate(2024, 3, 4) + EncodeTime(12, 0);
        SetClock([now] { return now; });
    }
};

// Loads the file; true when the load ended with one of the reader's errors.
bool Load(const std::filesystem::path& file, ReminderList& oneTime, ReminderList& repeating,
          DataFileLoad* report = nullptr)
{
    TDateTime lastDate = 0;
    DataFileLoad load;
    try {
        load = LoadDataFile(file, oneTime, repeating, lastDate);
        if (load.error)
            std::rethrow_exception(load.error);
    } catch (const EPropertyError&) {
        load.error = std::current_exception();
    } catch (const EReadError&) {
        load.error = std::current_exception();
    } catch (const std::exception& error) {
        Fail("the load threw only the reader's errors", __FILE__, __LINE__, error.what());
    }
    FUZZ_CHECK(lastDate == Today());
    if (report != nullptr)
        *report = load;
    return load.error != nullptr;
}

std::size_t CompleteOnes(const oracle::StoredFile& stored, const ReminderList& oneTime,
                         const ReminderList& repeating)
{
    // The loaded reminders that stand for complete records of the file.
    std::size_t count = 0;
    for (std::size_t i = 0; i < stored.oneTime.size() && i < oneTime.size(); ++i)
        count += stored.oneTime[i].Complete() ? 1 : 0;
    for (std::size_t i = 0; i < stored.repeating.size() && i < repeating.size(); ++i)
        count += stored.repeating[i].Complete() ? 1 : 0;
    return count;
}

void CheckAgainst(const oracle::StoredFile& stored, const ReminderList& oneTime,
                  const ReminderList& repeating, oracle::Direction direction)
{
    const auto wrong = oracle::ListDifferences(stored, oneTime, repeating, direction);
    FUZZ_CHECK_MSG(wrong.empty(), wrong.empty() ? std::string() : wrong.front());
}

// The texts the lists show; a damaged value must not break them.
void ShowTexts(const ReminderList& list)
{
    for (const auto& reminder : list) {
        reminder->WhenText();
        reminder->FirstTimeText();
        reminder->RepeatEveryText();
        reminder->DaysText();
        reminder->StatusText();
    }
}

} // namespace
} // namespace nudgeon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nudgeon;
    using namespace nudgeon::fuzz;
    static Setup setup;
    setup.folder.Empty();
    const std::filesystem::path file = setup.folder.Path() / "Nudgeon.dat";
    const std::filesystem::path damaged = setup.folder.Path() / "Nudgeon.dat.damaged";
    WriteWholeFile(file, data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const oracle::StoredFile stored = oracle::ReadStoredFile(bytes);

    ReminderList oneTime;
    ReminderList repeating;
    DataFileLoad report;
    const bool failed = Load(file, oneTime, repeating, &report);
    FUZZ_CHECK(failed == stored.loadFails);
    CheckAgainst(stored, oneTime, repeating, oracle::Direction::Loaded);
    // A load that calls itself clean has read every byte and kept every record whole: fewer
    // complete reminders than the bytes hold, unflagged, is a reminder lost without a word.
    FUZZ_CHECK((report.result == DataFileLoad::Result::Clean) == stored.clean);
    if (report.result == DataFileLoad::Result::Clean) {
        FUZZ_CHECK(stored.unreadBytes == 0);
        FUZZ_CHECK(CompleteOnes(stored, oneTime, repeating) == stored.CompleteRecords());
        FUZZ_CHECK(oneTime.size() + repeating.size() == stored.CompleteRecords());
    } else {
        FUZZ_CHECK(report.result == DataFileLoad::Result::Damaged);
        FUZZ_CHECK(report.copy == damaged);
    }
    // No reminder is made of nothing: each one read at least its first value from the bytes.
    FUZZ_CHECK(oneTime.size() + repeating.size() <= size / 2);
    if (stored.clean)
        FUZZ_CHECK(!std::filesystem::exists(damaged));
    else
        FUZZ_CHECK(ReadWholeFile(damaged) == bytes);
    ShowTexts(oneTime);
    ShowTexts(repeating);

    // What was loaded is written whole and reads back without a fault.
    SaveToDisk(file, oneTime, repeating);
    const oracle::StoredFile written = oracle::ReadStoredFile(ReadWholeFile(file));
    FUZZ_CHECK(written.clean);
    CheckAgainst(written, oneTime, repeating, oracle::Direction::Written);
    std::filesystem::remove(damaged);
    ReminderList oneTimeAgain;
    ReminderList repeatingAgain;
    FUZZ_CHECK(!Load(file, oneTimeAgain, repeatingAgain));
    FUZZ_CHECK(!std::filesystem::exists(damaged));
    CheckAgainst(written, oneTimeAgain, repeatingAgain, oracle::Direction::Loaded);
    return 0;
}
