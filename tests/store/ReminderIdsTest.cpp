/*
 * Checks how reminders get numbers from the ids file beside the data file. Numbers are taken from
 * the file only when it is well formed and its counts match the lists; otherwise reminders get
 * fresh numbers above every number known, or 1 upward when the file is missing or unreadable.
 * Through a DataFileStore, a number stays with its reminder across saves, deletes and loads, and
 * the ids file, not the data file, holds them.
 */
#include "store/ReminderIds.h"

#include "StoreTestSupport.h"
#include "store/DataFileStore.h"

#include <gtest/gtest.h>
#include <vector>

namespace nudgeon {
namespace {

ReminderList Reminders(int count)
{
    ReminderList list;
    for (int i = 0; i < count; ++i)
        list.push_back(TReminder::CreateOneTime(rkOneTime, EncodeDate(2026, 12, 12) + i,
                                                "R" + std::to_string(i), "", etShowOnly));
    return list;
}

std::vector<std::uint32_t> IdsOf(const ReminderList& list)
{
    std::vector<std::uint32_t> ids;
    for (const auto& reminder : list)
        ids.push_back(reminder->Id);
    return ids;
}

TEST(ReminderIdsTest, NumbersComeFromTheFileOnlyWhenItDescribesTheseLists)
{
    const struct {
        const char* file;
        int oneTime;
        int repeating;
        std::vector<std::uint32_t> oneTimeIds;
        std::vector<std::uint32_t> repeatingIds;
    } cases[] = {
        {nullptr, 2, 1, {1, 2}, {3}},
        {"next 20\none-time 7 4\nrepeating 12\n", 2, 1, {7, 4}, {12}},
        // Another program's save changed the lists: fresh numbers above all known.
        {"next 20\none-time 7 4\nrepeating 12\n", 3, 1, {20, 21, 22}, {23}},
        {"next 5\none-time 7 4 30\nrepeating\n", 1, 0, {31}, {}},
        {"next 20\none-time 7 x\nrepeating 12\n", 2, 1, {1, 2}, {3}},
        {"garbage\n", 1, 1, {1}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        test::TempDir dir;
        const auto file = IdsFileFor(dir / "Nudgeon.dat");
        if (c.file)
            test::WriteFileBytes(file, c.file);
        ReminderList oneTime = Reminders(c.oneTime);
        ReminderList repeating = Reminders(c.repeating);
        AssignIds(file, oneTime, repeating);
        EXPECT_EQ(IdsOf(oneTime), c.oneTimeIds);
        EXPECT_EQ(IdsOf(repeating), c.repeatingIds);
    }
}

TEST(ReminderIdsTest, ANumberStaysWithItsReminderThroughSavesMovesAndDeletes)
{
    test::TempDir dir;
    DataFileStore store(dir / "Nudgeon.dat", {});
    ReminderList oneTime = Reminders(3);
    store.SaveToDisk(oneTime, {});
    EXPECT_EQ(IdsOf(oneTime), (std::vector<std::uint32_t>{1, 2, 3}));
    // After the save, next is one past the highest number given.
    EXPECT_EQ(test::ReadFileBytes(IdsFileFor(store.Path())), "next 4\none-time 1 2 3\nrepeating\n");

    // Deleted and added: the others keep theirs, the new one gets a number never used.
    oneTime.erase(oneTime.begin());
    oneTime.push_back(TReminder::CreateOneTime(rkOneTime, 1, "New", "", etShowOnly));
    store.SaveToDisk(oneTime, {});
    ReminderList loaded;
    ReminderList repeating;
    store.LoadFromDisk(loaded, repeating);
    // The remaining two keep 2 and 3, and the new reminder gets 4, the saved next number.
    EXPECT_EQ(IdsOf(loaded), (std::vector<std::uint32_t>{2, 3, 4}));
    EXPECT_EQ(loaded[2]->Description, "New");
    // The data file itself is as it always was.
    EXPECT_EQ(test::ReadFileBytes(store.Path()).find("next"), std::string::npos);
}

} // namespace
} // namespace nudgeon
