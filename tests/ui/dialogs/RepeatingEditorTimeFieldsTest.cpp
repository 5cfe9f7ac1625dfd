// The repeating editor's time fields in the user's own formats.
#include "rules/RepeatingEditorRules.h"
#include "rules/TimeFields.h"
#include "ui/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace nudgeon {
namespace {
// The fake clock supplies the replacement time and the example time in each message; the recorder
// keeps every message text.
class TimeCheckTest : public test::UserFormatsFixture {
protected:
    test::FakeClock clock{EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 42)};
    test::InfoRecorder infos;
};

// Under en_US, a 24-hour entry is still read and seconds are dropped, while surrounding spaces and
// a bare "12 am" give 12:00 AM. Under de_DE, "7:30 pm" becomes "19:30" and "0:5" is padded to
// "00:05".
TEST_F(TimeCheckTest, AReadableStartingTimeIsRewrittenInTheShortFormat)
{
    struct Case {
        bool twelveHour;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {true, "7:05:30 pm", "7:05 PM"}, {true, "9:15:40 am", "9:15 AM"},
        {true, "19:30", "7:30 PM"},      {true, "  12 am ", "12:00 AM"},
        {false, "19:30", "19:30"},       {false, "7:30 pm", "19:30"},
        {false, "0:5", "00:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UseLocale(c.twelveHour ? "en_US" : "de_DE");
        const TTimeFieldCheck check = CheckStartingTime(c.typed);
        EXPECT_TRUE(check.Valid);
        EXPECT_EQ(check.Text, c.shown);
        ExpectProgramFormatsInForce();
    }
    EXPECT_TRUE(infos.texts.empty());
}

TEST_F(TimeCheckTest, AnUnreadableStartingTimeIsReportedAndReplacedByNow)
{
    UseLocale("en_US");
    // Empty text, an hour or minute out of range, a word, and a 24-hour hour with "pm" all fail.
    // The text becomes now (2:07 PM) and exactly one message is recorded.
    for (const char* typed : {"25:00", "", "noon", "7:61", "13:00 pm"}) {
        SCOPED_TRACE(typed);
        infos.texts.clear();
        const TTimeFieldCheck check = CheckStartingTime(typed);
        EXPECT_FALSE(check.Valid);
        EXPECT_EQ(check.Text, "2:07 PM");
        ASSERT_EQ(infos.texts.size(), 1u);
        EXPECT_EQ(infos.texts[0],
                  "Invalid time. Please use your system time format\n   Example: 2:07 PM");
        ExpectProgramFormatsInForce();
    }
}

// A readable ending must be strictly later than a readable start. Otherwise it is replaced by the
// start plus an hour: 9:00 AM gives 10:00 AM and 11:30 PM gives 12:30 AM. Both are compared as
// times of one day.
TEST_F(TimeCheckTest, TheEndingTimeMustBeReadableAndLaterThanTheStart)
{
    struct Case {
        const char* start;
        const char* end;
        bool valid;
        const char* shown;
        const char* message; // nullptr when none
    };
    const char* const unreadable =
        "Invalid ENDING time. Please use your system time format\n   Example: 2:07 PM";
    const char* const notLater = "Invalid ENDING time. Must be greater than starting time";
    const Case cases[] = {
        {"9:00 AM", "5:00 pm", true, "5:00 PM", nullptr},
        {"9:00 AM", "9:01 AM", true, "9:01 AM", nullptr},
        {"9:00 AM", "9:00 AM", false, "10:00 AM", notLater},
        {"9:00 AM", "8:00 AM", false, "10:00 AM", notLater},
        // Both are times of the same day: after midnight is earlier.
        {"11:30 PM", "12:15 AM", false, "12:30 AM", notLater},
        {"9:00 AM", "later", false, "10:00 AM", unreadable},
        // Without a readable start only the ending text is checked.
        {"never", "8:00 AM", true, "8:00 AM", nullptr},
        {"never", "soon", false, "3:07 PM", unreadable},
    };
    UseLocale("en_US");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        infos.texts.clear();
        const TTimeFieldCheck check = CheckEndingTime(c.end, c.start);
        EXPECT_EQ(check.Valid, c.valid);
        EXPECT_EQ(check.Text, c.shown);
        if (c.message == nullptr) {
            EXPECT_TRUE(infos.texts.empty());
        } else {
            ASSERT_EQ(infos.texts.size(), 1u);
            EXPECT_EQ(infos.texts[0], c.message);
        }
        ExpectProgramFormatsInForce();
    }
}

TEST_F(TimeCheckTest, MessagesAreShownWithTheProgramsFormatsBackInForce)
{
    UseLocale("de_DE");
    std::vector<std::string> shortDateFormats;
    // The hook records the short date format in force at the moment each message box shows. All
    // three messages must see "mm/dd/yyyy" even while de_DE is the user's locale.
    SetMessageBoxHooks({[&](std::string_view, std::string_view) {
                            shortDateFormats.push_back(FormatsInForce().ShortDateFormat);
                        },
                        {}});
    EXPECT_FALSE(CheckStartingTime("soon").Valid);
    EXPECT_FALSE(CheckEndingTime("later", "9:00").Valid);
    EXPECT_FALSE(CheckEndingTime("8:00", "9:00").Valid);
    EXPECT_EQ(shortDateFormats, std::vector<std::string>(3, "mm/dd/yyyy"));
}

// Times are shown and read in the locale in force, so "7.30" is unreadable under en_US and gives
// nullopt.
TEST_F(TimeCheckTest, TimesAreShownAndReadInTheUsersOwnFormat)
{
    UseLocale("de_DE");
    EXPECT_EQ(UserTimeText(EncodeTime(19, 30)), "19:30");
    EXPECT_EQ(ReadUserTime("19:30"), EncodeTime(19, 30));
    UseLocale("en_US");
    EXPECT_EQ(UserTimeText(EncodeTime(19, 30)), "7:30 PM");
    EXPECT_EQ(ReadUserTime("7:30 pm"), EncodeTime(19, 30));
    EXPECT_EQ(ReadUserTime("7.30"), std::nullopt);
    ExpectProgramFormatsInForce();
}

} // namespace
} // namespace nudgeon
