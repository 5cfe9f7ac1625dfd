// The recurrence rules written for the days rules, expanded by an independent engine
// (python-dateutil, through expand_rrule.py), give exactly the days the days rules fire on,
// at the same instants, over five years.
#include "calendar/CalendarExport.h"
#include "calendar/CalendarTime.h"
#include "calendar/DaysRecurrence.h"
#include "model/DaysSpec.h"
#include "store/ReminderUids.h"
#include "support/FakeClock.h"
#include "support/ScopedTimeZone.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace nudgeon {
namespace {

// Sets the span of the local comparison and is also passed to the expander, so both sides cover
// the same years.
constexpr int Years = 5;

struct RuleCase {
    const char* Name;
    const char* Days;
};

// Each Days string also becomes the reminder's Uid. The expander's output lines are keyed by it,
// which lets them be grouped back by rule.
const RuleCase Cases[] = {
    {"weekdays", "12345"},
    {"weekend", "06"},
    {"every day", "0123456"},
    {"one weekday", "3"},
    {"day 60 of the year, 1 March or 29 February", "#60"},
    {"day 366 of the year, leap years only", "#366"},
    {"the 31st, months that have one", "@31 0"},
    {"the 30th, not in February", "@30 0"},
    {"29 February", "@29 2"},
    {"31 December", "@31 12"},
    {"first Sunday", "$0 0 0 "},
    {"second Tuesday of November", "$1 2 11"},
    {"fifth Monday, months that have one", "$4 1 0 "},
    {"fifth Friday of January", "$4 5 1 "},
    {"last Friday", "$5 5 0 "},
    {"last Sunday of March, a DST change", "$5 0 3 "},
    {"last Sunday of October, a DST change", "$5 0 10"},
    {"first day of the month", "$0 7 0 "},
    {"third day of June", "$2 7 6 "},
    {"last day of the month", "$5 7 0 "},
    {"last day of February", "$5 7 2 "},
};

// The process id in the name keeps runs in parallel from sharing a file. The caller removes the
// file after expansion.
std::string TempFile(const std::string& text)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("nudgeon-rrule-" + std::to_string(getpid()) + ".ics");
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// The expander's lines, or the reason it could not run.
std::string Expand(const std::string& file)
{
    // 2>&1 merges the script's error output into the pipe, so a failing run's message reaches the
    // assertion. A non-zero exit status prefixes "expander failed: ".
    const std::string command = std::string("/usr/bin/python3 ") + NUDGEON_RULE_EXPANDER + " " +
                                file + " " + std::to_string(Years) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "cannot start python3";
    std::string output;
    std::array<char, 4096> buffer{};
    // fgets reads at most 4095 characters at a time. A longer line arrives in several pieces,
    // appended in order.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    const int status = pclose(pipe);
    return status == 0 ? output : "expander failed: " + output;
}

TEST(RecurrenceCheckTest, AnIndependentEngineGivesTheDaysOfEveryDaysRule)
{
    ScopedTimeZone zone("Europe/Berlin");
    // Saturday 12 December 2026: five years reach 2028's 29 February and ten DST changes.
    test::FakeClock clock(EncodeDate(2026, 12, 12) + EncodeTime(10, 0));
    ReminderList oneTime;
    ReminderList repeating;
    for (const RuleCase& rule : Cases) {
        repeating.push_back(TReminder::CreateRepeating(rkRepeating, EncodeTime(9, 0), false, 0,
                                                       rule.Days, 0, rule.Name, "", etShowOnly));
        repeating.back()->Uid = rule.Days;
    }
    const std::string file = TempFile(ExportCalendar(oneTime, repeating, Now()));
    const std::string expanded = Expand(file);
    std::filesystem::remove(file);
    // rfind with position 0 only tests for the prefix, so the test stops here when the expander
    // exits with an error.
    ASSERT_EQ(expanded.rfind("expander failed", 0), std::string::npos) << expanded;

    std::map<std::string, std::string> byRule;
    std::istringstream lines(expanded);
    for (std::string line; std::getline(lines, line);)
        byRule[line.substr(0, line.find('\t'))] += line.substr(line.find('\t') + 1) + "\n";
    for (const RuleCase& rule : Cases) {
        SCOPED_TRACE(rule.Name);
        // The comparison starts at the first day on or after the frozen time on which the rule
        // fires.
        const std::optional<TDateTime> first = FirstDayOn(rule.Days, Now());
        ASSERT_TRUE(first);
        const DateParts start = DecodeDate(*first);
        TDateTime end = 0;
        // When the start date does not exist Years later, the day before is used. For example, 29
        // February 2028 plus 5 years has no 29 February in 2033, so the end becomes 28 February
        // 2033.
        ASSERT_TRUE(TryEncodeDate(start.year + Years, start.month, start.day, end) ||
                    TryEncodeDate(start.year + Years, start.month, start.day - 1, end));
        std::string expected;
        // Walks the span day by day. Each firing day gets both its local 09:00 and its Unix
        // seconds, so any DST conversion error also shows up as a difference.
        for (TDateTime day = *first; day <= end; day += 1) {
            if (!AppliesOn(rule.Days, day))
                continue;
            const TDateTime when = day + EncodeTime(9, 0);
            expected += FormatDateTime("yyyy-mm-dd hh:nn", when) + "\t" +
                        std::to_string(UnixSecondsOf(when)) + "\n";
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(byRule[rule.Days], expected);
    }
}

} // namespace
} // namespace nudgeon
