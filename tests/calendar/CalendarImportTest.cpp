// Calendars as other programs write them, and bad files.
#include "calendar/CalendarImport.h"

#include "calendar/CalendarSyntax.h"
#include "support/FakeClock.h"
#include "support/ScopedTimeZone.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace nudgeon {
namespace {

// Saturday 12 December 2026, 10:00 in Berlin.
const TDateTime Now0 = EncodeDate(2026, 12, 12) + EncodeTime(10, 0);

// Reads a fixture file from the directory the build passes in as NUDGEON_CALENDAR_FIXTURES. Binary
// mode keeps the CRLF line ends that iCalendar files use, so the line numbers in the report match
// the file. A file that cannot be opened yields an empty string, not an exception.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(NUDGEON_CALENDAR_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test runs with Berlin as the local zone and a clock frozen at Now0, so fixture times
// convert and next occurrences are found against one fixed instant. Both grids start with only
// their header row, which is why row counts below subtract 1. The commands write into these two
// grids and call back into `saves`.
class CalendarImportTest : public testing::Test {
protected:
    ScopedTimeZone zone{"Europe/Berlin"};
    test::FakeClock clock{Now0};
    ReminderGridRows oneTime;
    ReminderGridRows repeating;
    int saves = 0;
    // The save callback only counts its calls, so a test can check that an import persists exactly
    // once, or not at all.
    ReminderCommands commands{oneTime, repeating, [this] {
                                  ++saves;
                              }};

    // Parses with the fake clock's time and applies the items to both grids. The default choice is
    // all false. The later calls show the two fields: {true, false} is a dry run and {false, true}
    // takes only exact matches.
    ImportReport Import(const std::string& text, ImportChoice choice = {})
    {
        std::vector<ImportItem> items = ReadCalendar(text, Now());
        return ApplyImport(items, commands, oneTime, repeating, choice);
    }
    // Linear scan that skips empty rows and returns the first reminder with this exact
    // description. Two reminders with the same text would hide the later one, and no match gives
    // nullptr.
    const TReminder* Find(const ReminderGridRows& rows, const std::string& text) const
    {
        for (const auto& reminder : rows.Reminders())
            if (reminder && reminder->Description == text)
                return reminder.get();
        return nullptr;
    }
};

TEST_F(CalendarImportTest, OtherProgramsCalendarsComeInAndTheReportSaysWhatDidNot)
{
    const ImportReport report = Import(Fixture("other-programs.ics"));
    // 10 added is the 8 one-time plus 2 repeating reminders checked below. The 3 events that come
    // in as their next occurrence are among the 8 and are counted as added.
    EXPECT_EQ(ImportReportText(report, true),
              "10 reminders added, 0 updated, 0 unchanged\n"
              "3 events repeat in a way Nudgeon's days rules cannot; they come in as one-time "
              "reminders for their next occurrence:\n"
              "  line 42 \"Sprint review\": it repeats every 2 weeks\n"
              "  line 48 \"Antibiotics\": it ends after a number of times or on a date\n"
              "  line 84 \"Yoga\": it leaves out some of its dates\n"
              "5 skipped:\n"
              "  line 91 \"Yoga (moved)\": it changes one occurrence of a repeating event\n"
              "  line 97 \"Cancelled meeting\": it is cancelled\n"
              "  line 103 \"No start\": the event has no start time\n"
              "  line 107 \"Long over\": it repeats, but has no occurrence left\n"
              "  line 113 \"Notes\": a VJOURNAL is not an event or a to-do\n");
    // The whole import ends in one save, not one save per reminder.
    EXPECT_EQ(saves, 1);

    struct Expected {
        const char* Text;
        TDateTime At;
        TReminderStatus Status;
    };
    const Expected expectedOneTime[] = {
        // 09:00 in New York is 15:00 here, and its alarm is 15 minutes before.
        {"Call with New York", EncodeDate(2026, 12, 14) + EncodeTime(14, 45), rsNotToday},
        // The next of its rule's occurrences from now on.
        {"Sprint review", EncodeDate(2026, 12, 14) + EncodeTime(9, 0), rsNotToday},
        {"Antibiotics", EncodeDate(2026, 12, 13) + EncodeTime(7, 30), rsNotToday},
        {"Yoga", EncodeDate(2026, 12, 14) + EncodeTime(9, 0), rsNotToday},
        // A to-do reminds at its due time; a completed one is done.
        {"File the tax return", EncodeDate(2026, 12, 20) + EncodeTime(17, 0), rsNotToday},
        {"Done already", EncodeDate(2026, 12, 1) + EncodeTime(17, 0), rsDone},
        // A folded line with text beyond ASCII.
        {"Mittagessen mit J\xC3\xBCrgen und Zo\xC3\xAB im Caf\xC3\xA9 am Marktplatz \xE2\x80\x93 "
         "bitte p\xC3\xBCnktlich sein, wir haben reserviert",
         EncodeDate(2026, 12, 16) + EncodeTime(12, 0), rsNotToday},
        // A floating time is local time.
        {"New Year's Eve", EncodeDate(2026, 12, 31) + EncodeTime(23, 59), rsNotToday},
    };
    // RowCount includes the header row, so 9 rows hold the 8 expected reminders.
    EXPECT_EQ(oneTime.RowCount() - 1, static_cast<int>(std::size(expectedOneTime)));
    for (const Expected& expected : expectedOneTime) {
        const TReminder* reminder = Find(oneTime, expected.Text);
        ASSERT_NE(reminder, nullptr) << expected.Text;
        // Compares formatted text to the whole second, so a failure prints readable local times.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", reminder->AlarmTime),
                  FormatDateTime("yyyy-mm-dd hh:nn:ss", expected.At))
            << expected.Text;
        EXPECT_EQ(reminder->Status, expected.Status) << expected.Text;
    }
    EXPECT_EQ(Find(oneTime, "Call with New York")->EventType, etShowOnly);

    // Only the two events whose rules a days rule can express land in the repeating list.
    ASSERT_EQ(repeating.RowCount() - 1, 2);
    // An all-day yearly event: its day every year, at midnight.
    const TReminder* birthday = Find(repeating, "Anna's birthday");
    ASSERT_NE(birthday, nullptr);
    EXPECT_EQ(birthday->DaysSpec, "@15 3");
    EXPECT_EQ(birthday->StartTime, 0.0);
    // A sound alarm half an hour before the last Friday's dinner.
    const TReminder* dinner = Find(repeating, "Team dinner");
    ASSERT_NE(dinner, nullptr);
    EXPECT_EQ(dinner->DaysSpec, "$5 5 0 ");
    // StartTime already has the alarm's half-hour lead applied, so it is the time the reminder
    // fires, not when the event begins.
    EXPECT_EQ(FormatDateTime("hh:nn", dinner->StartTime), "17:30");
    EXPECT_EQ(dinner->EventType, etPlayOnly);
    EXPECT_EQ(dinner->SoundFile, "/usr/share/sounds/bell one.wav");
}

// Matching must recognise every earlier import, including events with no UID. If it did not, the
// second run would add rows and could not report all 10 as unchanged.
TEST_F(CalendarImportTest, TheSameFileTwiceAddsNothingEvenForEventsWithoutUid)
{
    Import(Fixture("other-programs.ics"));
    const int rows = oneTime.RowCount() + repeating.RowCount();
    const ImportReport again = Import(Fixture("other-programs.ics"));
    EXPECT_EQ(again.Added, 0);
    EXPECT_EQ(again.Updated, 0);
    EXPECT_EQ(again.Unchanged, 10);
    EXPECT_EQ(oneTime.RowCount() + repeating.RowCount(), rows);
}

// The dry run counts 10 as added but both grids keep only their header row and nothing is saved.
// Exact-only then adds 7 (10 minus the 3 next-occurrence events) and moves those 3 into Skipped,
// so 5 + 3 = 8 are skipped.
TEST_F(CalendarImportTest, ExactOnlyLeavesOutWhatNoDaysRuleGivesAndADryRunChangesNothing)
{
    const ImportReport dry = Import(Fixture("other-programs.ics"), {true, false});
    EXPECT_EQ(dry.Added, 10);
    EXPECT_EQ(oneTime.RowCount(), 1);
    EXPECT_EQ(repeating.RowCount(), 1);
    EXPECT_EQ(saves, 0);

    const ImportReport exact = Import(Fixture("other-programs.ics"), {false, true});
    EXPECT_EQ(exact.Added, 7);
    EXPECT_TRUE(exact.AsNextOccurrence.empty());
    EXPECT_EQ(exact.Skipped.size(), 8u);
    EXPECT_EQ(Find(oneTime, "Sprint review"), nullptr);
}

// Name becomes the test's name suffix, Text is the whole file, and Message is the exact text
// what() must return.
struct BadFile {
    const char* Name;
    std::string Text;
    const char* Message;
};

const std::string Head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\n";
const std::string Tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";

class BadCalendarTest : public testing::TestWithParam<BadFile> {};

// Passes only if ReadCalendar throws CalendarError with exactly the expected message. A normal
// return hits FAIL. Any other exception escapes the catch and fails the test.
TEST_P(BadCalendarTest, IsRefusedNamingTheLine)
{
    // This suite has no fixture, so each test sets the zone itself before the dates are read.
    ScopedTimeZone zone("Europe/Berlin");
    try {
        ReadCalendar(GetParam().Text, Now0);
        FAIL() << "read without complaint";
    } catch (const CalendarError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadCalendarTest,
    testing::Values(
        BadFile{"Empty", "", "the file is empty: it holds no calendar"},
        BadFile{"AnAddressCard", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n",
                "line 1: this is not an iCalendar file (it must begin with BEGIN:VCALENDAR)"},
        BadFile{"PlainText", "Shopping list\neggs\n",
                "line 1: this is not an iCalendar file (it must begin with BEGIN:VCALENDAR)"},
        BadFile{"CutShort", Head + "DTSTART:20261214T090000\r\nSUMMARY:Cut h",
                "line 6: the file ends inside VEVENT (begun on line 3): it may have been cut "
                "short"},
        BadFile{"NoSuchMonth", Head + "DTSTART:20261345T090000\r\n" + Tail,
                "line 5: DTSTART \"20261345T090000\" is not a valid date or date and time"},
        BadFile{"ThirtiethOfFebruary", Head + "DUE:20270230\r\n" + Tail,
                "line 5: DUE \"20270230\" is not a valid date or date and time"},
        BadFile{"NoTimeAtAll", Head + "DTSTART;TZID=Europe/Berlin:tomorrow\r\n" + Tail,
                "line 5: DTSTART \"tomorrow\" is not a valid date or date and time"},
        BadFile{"BadExdate",
                Head + "DTSTART:20261214T090000\r\nEXDATE:20261215T090000,2026\r\n" + Tail,
                "line 6: EXDATE \"2026\" is not a valid date or date and time"},
        BadFile{"BadRule", Head + "DTSTART:20261214T090000\r\nRRULE:EVERY=MONDAY\r\n" + Tail,
                "line 6: RRULE \"EVERY=MONDAY\" is not a recurrence rule"},
        BadFile{"BadTrigger",
                Head + "DTSTART:20261214T090000\r\nBEGIN:VALARM\r\nTRIGGER:soon\r\nEND:VALARM\r\n" +
                    Tail,
                "line 7: TRIGGER \"soon\" is not a length of time such as -PT15M"},
        BadFile{"EndsTheWrongComponent", Head + "END:VTODO\r\nEND:VCALENDAR\r\n",
                "line 5: END:VTODO where END:VEVENT (begun on line 3) was expected"},
        BadFile{"AfterTheYear3000", Head + "DTSTART:40400202\r\n" + Tail,
                "line 5: DTSTART \"40400202\" is after the year 3000, beyond what calendars "
                "handle"},
        BadFile{"ZoneRuleEveryHour",
                "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:X\r\nBEGIN:DAYLIGHT\r\n"
                "DTSTART:19700308T020000\r\nRRULE:FREQ=HOURLY;BYMONTH=3\r\nEND:DAYLIGHT\r\n"
                "END:VTIMEZONE\r\nEND:VCALENDAR\r\n",
                "line 6: RRULE \"FREQ=HOURLY;BYMONTH=3\" of a time zone must repeat yearly"},
        BadFile{"NotAProperty", Head + "this line has no colon\r\n" + Tail,
                "line 5: \"this line has no colon\" is not a property (NAME:value)"}),
    [](const testing::TestParamInfo<BadFile>& file) { return std::string(file.param.Name); });

} // namespace
} // namespace nudgeon
