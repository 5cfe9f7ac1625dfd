#include "store/DataFileStore.h"

#include "StoreTestSupport.h"
#include "store/DataFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

// The tick reloads the lists every midnight: a damaged file is told of at the first load only.
TEST(DataFileStoreTest, TellsEachLoadProblemOnceAndSavesWhatItLoaded)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "Nudgeon.dat";
    test::WriteFileBytes(file, test::DentistFile + "junk");
    std::vector<std::string> told;
    DataFileStore store(file, [&](const std::string& problem) { told.push_back(problem); });

    for (int load = 0; load < 2; ++load) {
        ReminderList oneTime, repeating;
        store.LoadFromDisk(oneTime, repeating);
        ASSERT_EQ(oneTime.size(), 1u);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Nudgeon.dat.damaged"), std::string::npos) << told[0];
    EXPECT_TRUE(store.SaveRefusal().empty()); // its copy is kept, so saves may go on

    ReminderList oneTime, repeating;
    store.LoadFromDisk(oneTime, repeating);
    store.SaveToDisk(oneTime, repeating);
    ReminderList again, againRepeating;
    store.LoadFromDisk(again, againRepeating);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->Description, oneTime[0]->Description);
    EXPECT_EQ(told.size(), 1u) << "a clean file is no problem to tell";
}

// The moment noted by one run is what the next run finds, whatever this run notes since.
TEST(DataFileStoreTest, KeepsTheLastMomentOfThePreviousRun)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "Nudgeon.dat";
    const TDateTime friday = EncodeDate(2024, 2, 2) + EncodeTime(18, 0);
    {
        DataFileStore firstRun(file, {});
        EXPECT_FALSE(firstRun.LastSeenBeforeStart().has_value());
        firstRun.NoteRunning(friday);
    }
    DataFileStore nextRun(file, {});
    nextRun.NoteRunning(friday + 3);
    ASSERT_TRUE(nextRun.LastSeenBeforeStart().has_value());
    EXPECT_NEAR(*nextRun.LastSeenBeforeStart(), friday, 1e-9);
}

} // namespace
} // namespace nudgeon
