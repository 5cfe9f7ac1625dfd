/*
 * Checks the command-line parser for scripted use: each case line is split into words at blanks
 * with double quotes grouping, parsed against a fixed moment, and the resulting verb, time, days
 * rule and repeat interval, or the error text, are compared with expected values. A last test
 * checks which argument lists count as script commands at all.
 */
#include "script/ScriptCommand.h"

#include "model/DaysSpec.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

// Saturday 12 December 2026, 10:00.
const TDateTime Now = EncodeDate(2026, 12, 12) + EncodeTime(10, 0);

// Builds the argument list the parser would receive, so each case can be written as one readable
// string.
std::vector<std::string> Words(const std::string& line)
{
    // Words split at blanks; a quoted word keeps its blanks.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // Marks that a word has started even with no characters, so a pair of quotes yields an empty
    // word: add "" gives add and an empty string, while two blanks in a row give nothing between
    // them.
    bool any = false;
    for (const char c : line) {
        // A quote only toggles grouping and is dropped, so a"b c"d becomes the single word ab cd.
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

TEST(ScriptCommandTest, GoodCommandLinesReadAsTheirCommand)
{
    const struct {
        const char* line;
        ScriptVerb verb;
        TDateTime at;
        std::string days;
        int every;
    } cases[] = {
        {"add \"Call Bob\" --at \"2026-12-24 18:00\"", ScriptVerb::Add,
         EncodeDate(2026, 12, 24) + EncodeTime(18, 0), "", 0},
        {"add Tea --at 18:00", ScriptVerb::Add, EncodeDate(2026, 12, 12) + EncodeTime(18, 0), "",
         0},
        // Passed today: tomorrow.
        {"add Tea --at 09:30", ScriptVerb::Add, EncodeDate(2026, 12, 13) + EncodeTime(9, 30), "",
         0},
        {"add Tea --in 25m --event show", ScriptVerb::Add, AddMinutes(25, Now), "", 0},
        {"add Tea --in 2h", ScriptVerb::Add, AddMinutes(120, Now), "", 0},
        {"add-repeating Stand-up --days mon,wed,fri --time 09:00", ScriptVerb::AddRepeating, 0,
         "135", 0},
        {"add-repeating Rent --day-of-month 31 --time 08:00", ScriptVerb::AddRepeating, 0,
         MakeDayOfMonthSpec(31, 0), 0},
        {"add-repeating Taxes --day-of-month 15 --month 4 --time 08:00", ScriptVerb::AddRepeating,
         0, MakeDayOfMonthSpec(15, 4), 0},
        {"add-repeating Leap --day-of-year 60 --time 08:00", ScriptVerb::AddRepeating, 0,
         MakeDayOfYearSpec(60), 0},
        {"add-repeating Club --nth 2 --weekday tue --time 19:00", ScriptVerb::AddRepeating, 0,
         MakeSpecialSpec(1, 2, 0), 0},
        {"add-repeating Review --last --weekday fri --time 16:00 --every 30 --until 17:00",
         ScriptVerb::AddRepeating, 0, MakeSpecialSpec(5, 5, 0), 30},
        {"list --repeating --json", ScriptVerb::List, 0, "", 0},
        {"next 5", ScriptVerb::Next, 0, "", 0},
        {"snooze 12 --for 10m", ScriptVerb::Snooze, 0, "", 0},
        {"purge --expired", ScriptVerb::Purge, 0, "", 0},
        {"--version", ScriptVerb::Version, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // With Now on Saturday 10:00, --at 18:00 lands the same day and --at 09:30, already past,
        // lands on Sunday the 13th; verbs that take no time expect At to be zero.
        const ScriptParse parse = ParseScriptCommand(Words(c.line), Now);
        ASSERT_TRUE(parse.Command) << parse.Error;
        EXPECT_EQ(parse.Command->Verb, c.verb);
        // TDateTime counts days, so 1.0 / SecondsPerDay allows one second of rounding in the
        // encoded times.
        EXPECT_NEAR(parse.Command->At, c.at, 1.0 / SecondsPerDay);
        // Days is compared as the text the parser builds: mon,wed,fri as "135", and the other
        // rules as the DaysSpec helpers produce them.
        EXPECT_EQ(parse.Command->Days, c.days);
        EXPECT_EQ(parse.Command->Every, c.every);
    }
}

TEST(ScriptCommandTest, BadInputNamesTheProblemAndTheAcceptedForm)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"add Tea --at \"2026-02-31 18:00\"", "--at \"2026-02-31 18:00\": no such date"},
        {"add Tea --at 31.02.2026", "--at \"31.02.2026\": a date and time such as"},
        {"add Tea --at 25:00", "a date and time such as \"2026-12-24 18:00\""},
        {"add Tea", "add needs one of --at"},
        {"add Tea --at 18:00 --in 5m", "add needs one of --at"},
        {"add --at 18:00", "the reminder's text is needed"},
        {"add Tea --in soon", "--in \"soon\": a length such as 25m, 2h or 1d"},
        {"add Tea --in 5m --event loud", "--event \"loud\": one of show, play, both, nothing"},
        {"add Tea --in 5m --colour red", "\"--colour\" is not understood here"},
        {"add-repeating X --time 09:00", "one days rule is needed"},
        {"add-repeating X --days mon --day-of-year 3 --time 09:00", "one days rule is needed"},
        {"add-repeating X --days moon --time 09:00", "--days \"moon\": weekdays such as"},
        {"add-repeating X --days mon", "add-repeating needs --time"},
        {"add-repeating X --day-of-month 32 --time 09:00", "a whole number from 1 to 31"},
        {"add-repeating X --day-of-year 366 --time 09:00", "a whole number from 1 to 365"},
        {"add-repeating X --nth 6 --weekday tue --time 09:00", "a whole number from 1 to 5"},
        {"add-repeating X --nth 2 --time 09:00", "--nth needs --weekday"},
        {"add-repeating X --days mon --time 09:00 --every 5", "from 10 to 720"},
        {"add-repeating X --days mon --time 09:00 --until 10:00", "--until goes with --every"},
        {"add-repeating X --days mon --time 09:00 --every 30 --until 08:00", "a time after --time"},
        {"snooze", "a reminder's number is needed"},
        {"done twelve", "ID \"twelve\": a whole number"},
        {"purge", "purge needs one of --done or --expired"},
        {"remind Tea", "\"remind\" is not a command"},
    };
    // The ranges expected here are day of month 1 to 31, day of year 1 to 365, nth 1 to 5 and
    // --every 10 to 720.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParse parse = ParseScriptCommand(Words(c.line), Now);
        EXPECT_FALSE(parse.Command);
        // Only a fragment of each message must appear, so the wording around it may change; the
        // same fragment covers neither --at nor --in and both together.
        EXPECT_NE(parse.Error.find(c.message), std::string::npos) << parse.Error;
    }
}

TEST(ScriptCommandTest, OnlyKnownCommandsLeaveTheWindowsClosed)
{
    EXPECT_TRUE(IsScriptCommand({"add", "Tea"}));
    EXPECT_TRUE(IsScriptCommand({"--help"}));
    // An empty argument list is not a command, so a plain start opens the windows.
    EXPECT_FALSE(IsScriptCommand({}));
    // What a desktop or Qt passes to a program stays with the windows.
    EXPECT_FALSE(IsScriptCommand({"-platform", "xcb"}));
}

} // namespace
} // namespace nudgeon
