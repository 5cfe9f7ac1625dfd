/*
 * Checks the rules behind the repeating-reminder editor. MakeDaysString turns the choice for one
 * rule type into its days text, or refuses it with a message. ChoiceFromDaysSpec sets a choice
 * back from such a text, on top of a starting choice. The number-field helpers read typed text and
 * pull it into limits. Each case is a table row walked in a loop, with SCOPED_TRACE naming the
 * failing row. A round-trip test ties the two directions together, so a change to the text layout
 * must be made in both of them.
 */
#include "rules/RepeatingEditorRules.h"

#include "rules/RepeatingEditorNumbers.h"

#include <gtest/gtest.h>

namespace nudgeon {
namespace {
// A default choice with only the type changed, so each case starts from the defaults of every
// other control.
TRecurrenceChoice OfType(TRecurType type)
{
    TRecurrenceChoice choice;
    choice.Type = type;
    return choice;
}

TEST(DaysStringTest, EachRuleTypeBuildsItsTextOrNamesTheFault)
{
    struct Case {
        const char* what;
        TRecurrenceChoice choice;
        const char* daysSpec; // nullptr when the rule is refused
        std::string_view message;
    };
    // Day flags are indexed from Sunday at 0 to Saturday at 6, and the text lists the indexes of
    // the chosen days in that order, as "036" shows for Sunday, Wednesday and Saturday.
    auto days = [](std::array<bool, 7> chosen) {
        TRecurrenceChoice c = OfType(TRecurType::rtDayOfWeek);
        c.Days = chosen;
        return c;
    };
    auto dayOfMonth = [](int day, int month) {
        TRecurrenceChoice c = OfType(TRecurType::rtDayOfMonth);
        c.DayOfMonthDay = day;
        c.DayOfMonthMonth = month;
        return c;
    };
    auto dayOfYear = [](int day) {
        TRecurrenceChoice c = OfType(TRecurType::rtDayOfYear);
        c.DayOfYearDay = day;
        return c;
    };
    auto special = [](int occurrence, int weekday, int month) {
        TRecurrenceChoice c = OfType(TRecurType::rtSpecial);
        c.SpecialOccurrance = occurrence;
        c.SpecialDayOfWeek = weekday;
        c.SpecialMonth = month;
        return c;
    };
    // The numbered layouts use fixed widths. After "@" the day and the month each take two
    // right-aligned places (15 and 3 give "@15 3"). After "#" the day is padded on the right to
    // three places ("#1  "). After "$" come occurrence, weekday and a two-place left-aligned
    // month, separated by single spaces ("$5 7 2 "). A month of 0 is accepted and NoSelection is
    // not. The day is checked before the month, so a rule with both faults reports the day's
    // message.
    const Case cases[] = {
        {"weekdays by default", TRecurrenceChoice{}, "12345", {}},
        {"Sunday first, Saturday last",
         days({true, false, false, true, false, false, true}),
         "036",
         {}},
        {"every day", days({true, true, true, true, true, true, true}), "0123456", {}},
        {"no day", days({}), nullptr, NoDayMessage},
        {"15 March", dayOfMonth(15, 3), "@15 3", {}},
        {"1st of every month", dayOfMonth(1, 0), "@ 1 0", {}},
        {"31 December", dayOfMonth(31, 12), "@3112", {}},
        {"day 0 of a month", dayOfMonth(0, 1), nullptr, BadDayOfMonthMessage},
        {"day 32 of a month", dayOfMonth(32, 1), nullptr, BadDayOfMonthMessage},
        {"no month", dayOfMonth(5, NoSelection), nullptr, BadMonthMessage},
        {"bad day before bad month", dayOfMonth(40, NoSelection), nullptr, BadDayOfMonthMessage},
        {"day 1 of the year", dayOfYear(1), "#1  ", {}},
        {"day 366 passes the check", dayOfYear(366), "#366", {}},
        {"day 367", dayOfYear(367), nullptr, BadDayOfYearMessage},
        {"day 0 of the year", dayOfYear(0), nullptr, BadDayOfYearMessage},
        {"4th Thursday of November", special(3, 4, 11), "$3 4 11", {}},
        {"last day of February", special(5, 7, 2), "$5 7 2 ", {}},
        {"no occurrence", special(NoSelection, 0, 0), nullptr, BadSpecialMessage},
        {"no weekday", special(0, NoSelection, 0), nullptr, BadSpecialMessage},
        {"no month for special", special(0, 0, NoSelection), nullptr, BadSpecialMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDaysStringResult result = MakeDaysString(c.choice);
        EXPECT_EQ(result.Valid, c.daysSpec != nullptr);
        // A refused rule carries an empty text, and an accepted one carries an empty message.
        EXPECT_EQ(result.DaysSpec, c.daysSpec == nullptr ? "" : c.daysSpec);
        EXPECT_EQ(result.Message, c.message);
    }
}

TEST(DaysStringTest, OnlyTheChosenTypeIsChecked)
{
    // Faulty values of the other types do not stop a valid rule of the chosen one.
    TRecurrenceChoice choice = OfType(TRecurType::rtDayOfYear);
    // Only the day of the year is used here; the empty weekday set, day 99 of a month and the
    // special rule with no month would each be refused under their own types.
    choice.DayOfYearDay = 100;
    choice.Days = {};
    choice.DayOfMonthDay = 99;
    choice.SpecialMonth = NoSelection;
    EXPECT_EQ(MakeDaysString(choice).DaysSpec, "#100");
}

TEST(ChoiceFromDaysSpecTest, SetsTheControlsOfEachRuleType)
{
    struct Case {
        const char* daysSpec;
        TRecurrenceChoice expected;
    };
    const TRecurrenceChoice start; // as the dialog is built: Monday to Friday, first entries
    auto with = [&](auto change) {
        TRecurrenceChoice c = start;
        change(c);
        return c;
    };
    // Reading starts from the given choice and changes only what the text sets. Values out of
    // range become the nearest limit, or NoSelection, as the cases below show.
    const Case cases[] = {
        {"12345", start},
        {"0123456", with([](auto& c) { c.Days = {true, true, true, true, true, true, true}; })},
        {"60", with([](auto& c) { c.Days = {true, false, false, false, false, false, true}; })},
        {"", with([](auto& c) { c.Days = {}; })},
        {"#100", with([](auto& c) {
             c.Type = TRecurType::rtDayOfYear;
             c.DayOfYearDay = 100;
         })},
        {"#366", with([](auto& c) {
             c.Type = TRecurType::rtDayOfYear;
             // 366 is accepted when building text but reads back as 365, so this text does not
             // survive a round trip.
             c.DayOfYearDay = 365;
         })},
        {"#0  ", with([](auto& c) {
             c.Type = TRecurType::rtDayOfYear;
             c.DayOfYearDay = 1;
         })},
        {"@15 3", with([](auto& c) {
             c.Type = TRecurType::rtDayOfMonth;
             c.DayOfMonthDay = 15;
             c.DayOfMonthMonth = 3;
         })},
        {"@99 0", with([](auto& c) {
             c.Type = TRecurType::rtDayOfMonth;
             c.DayOfMonthDay = 31;
         })},
        {"@ 113", with([](auto& c) {
             c.Type = TRecurType::rtDayOfMonth;
             // Month 13 is out of range and becomes NoSelection rather than a limit.
             c.DayOfMonthMonth = NoSelection;
         })},
        {"$3 4 11", with([](auto& c) {
             c.Type = TRecurType::rtSpecial;
             c.SpecialOccurrance = 3;
             c.SpecialDayOfWeek = 4;
             c.SpecialMonth = 11;
         })},
        {"$0 0 13", with([](auto& c) {
             c.Type = TRecurType::rtSpecial;
             c.SpecialMonth = NoSelection;
         })},
        {"$6 8 0 ", with([](auto& c) {
             c.Type = TRecurType::rtSpecial;
             c.SpecialOccurrance = NoSelection;
             c.SpecialDayOfWeek = NoSelection;
         })},
        // Unreadable rules of the three numbered kinds leave everything as it was.
        {"#abc", start},
        {"@", start},
        {"$1 x 0 ", start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysSpec);
        EXPECT_EQ(ChoiceFromDaysSpec(c.daysSpec, start), c.expected);
    }
}

TEST(ChoiceFromDaysSpecTest, ARuleReadBackBuildsTheSameText)
{
    for (const char* daysSpec :
         {"135", "0123456", "#60 ", "@3112", "@ 1 0", "$5 5 0 ", "$4 7 2 "}) {
        SCOPED_TRACE(daysSpec);
        EXPECT_EQ(MakeDaysString(ChoiceFromDaysSpec(daysSpec, {})).DaysSpec, daysSpec);
    }
}

TEST(NumberFieldTest, TextReadsAsItsNumberOrTheMinimum)
{
    struct Case {
        const char* text;
        int value;
    };
    // Only an optional sign followed by digits that fit an int is read. A leading space, a stray
    // letter or an overflowing number gives the minimum, 10 here. The minimum is not applied to a
    // readable number, as -5 shows; PullIntoLimits does the clamping to both bounds.
    const Case cases[] = {
        {"60", 60}, {"9", 9},    {"366", 366}, {"-5", -5},  {"+7", 7},   {"", 10},
        {"-", 10},  {"abc", 10}, {"12a", 10},  {" 12", 10}, {"+-3", 10}, {"99999999999", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberFieldValue(c.text, 10), c.value);
    }
    EXPECT_EQ(PullIntoLimits(9, 10, 720), 10);
    EXPECT_EQ(PullIntoLimits(721, 10, 720), 720);
    EXPECT_EQ(PullIntoLimits(30, 10, 720), 30);
}

} // namespace
} // namespace nudgeon
