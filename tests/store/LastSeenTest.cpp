/*
 * Checks the file beside the data file that records the last moment seen: its name, its text form
 * to the second, and that any text not an exact valid moment reads as none. A file never written
 * also reads as none.
 */
#include "store/LastSeen.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace nudgeon {
namespace {

TEST(LastSeenTest, AMomentWrittenReadsBackToTheSecond)
{
    test::TempDir dir;
    const std::filesystem::path file = LastSeenFileFor(dir / "Nudgeon.dat");
    EXPECT_EQ(file.filename(), "Nudgeon.dat.lastseen");
    EXPECT_FALSE(ReadLastSeen(file).has_value()); // never written

    const TDateTime moment = EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58);
    WriteLastSeen(file, moment + EncodeTime(0, 0, 0, 400)); // milliseconds are not kept
    // The moment is written as year-month-day and hour-minute-second with a newline, and the 400
    // milliseconds are dropped.
    EXPECT_EQ(test::ReadFileBytes(file), "2024-02-29 23:59:58\n");
    const std::optional<TDateTime> read = ReadLastSeen(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_NEAR(*read, moment, 1e-9);
}

TEST(LastSeenTest, TextThatIsNoMomentReadsAsNone)
{
    test::TempDir dir;
    const std::filesystem::path file = dir / "Nudgeon.dat.lastseen";
    // Refused are empty text, words, a date that does not exist, hour 24, missing seconds,
    // unpadded fields and a T separator.
    for (const char* text : {"", "yesterday", "2024-02-30 10:00:00", "2024-02-05 24:00:00",
                             "2024-02-05 10:00", "2024-2-5 10:00:00", "2024-02-05T10:00:00"}) {
        SCOPED_TRACE(text);
        test::WriteFileBytes(file, text);
        EXPECT_FALSE(ReadLastSeen(file).has_value());
    }
}

} // namespace
} // namespace nudgeon
