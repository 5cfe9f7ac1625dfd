// Every kind of reminder and days rule, exported and read back, gives back every field.
#include "calendar/CalendarExport.h"
#include "calendar/CalendarImport.h"
#include "model/DaysSpec.h"
#include "store/ReminderUids.h"
#include "support/FakeClock.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace nudgeon {
namespace {

// Saturday 12 December 2026, 10:00.
const TDateTime Noon = EncodeDate(2026, 12, 12) + EncodeTime(10, 0);

std::unique_ptr<TReminder> OneTime(TDateTime at, std::string text, TEventType event = etShowAndPlay,
                                   std::string sound = {})
{
    auto reminder =
        TReminder::CreateOneTime(rkOneTime, at, std::move(text), std::move(sound), event);
    reminder->UpdateStatus();
    return reminder;
}

// UpdateNextOccurrenceAfresh computes the next AlarmTime from the days rule and the frozen clock.
// That puts a current alarm time into the export, which the read-back must reproduce.
std::unique_ptr<TReminder> Repeating(std::string days, TDateTime start, int every = 0,
                                     bool hasUntil = false, TDateTime until = 0,
                                     std::string text = "Repeats")
{
    auto reminder = TReminder::CreateRepeating(rkRepeating, start, hasUntil, until, std::move(days),
                                               every, std::move(text), "", etShowAndPlay);
    reminder->UpdateNextOccurrenceAfresh();
    return reminder;
}

// SCOPED_TRACE labels each failure with the reminder's description. Every field is compared by
// exact equality, so even a sub-second drift in a time fails.
void ExpectSameReminder(const TReminder& expected, const TReminder& actual)
{
    SCOPED_TRACE(expected.Description);
    EXPECT_EQ(actual.Kind, expected.Kind);
    EXPECT_EQ(actual.EventType, expected.EventType);
    EXPECT_EQ(actual.Description, expected.Description);
    EXPECT_EQ(actual.SoundFile, expected.SoundFile);
    EXPECT_EQ(actual.Status, expected.Status);
    EXPECT_EQ(actual.ReservedFlag, expected.ReservedFlag);
    EXPECT_EQ(actual.Uid, expected.Uid);
    // A one-time reminder has no start, rule, interval or end window, so only its alarm time is
    // compared.
    if (expected.Kind == rkOneTime) {
        EXPECT_EQ(actual.AlarmTime, expected.AlarmTime);
        return;
    }
    EXPECT_EQ(actual.AlarmTime, expected.AlarmTime);
    EXPECT_EQ(actual.StartTime, expected.StartTime);
    EXPECT_EQ(actual.DaysSpec, expected.DaysSpec);
    EXPECT_EQ(actual.RepeatEvery, expected.RepeatEvery);
    EXPECT_EQ(actual.HasUntil, expected.HasUntil);
    EXPECT_EQ(actual.EndTime, expected.EndTime);
}

// Plain lists are enough because these tests only export and read back. Only the last test applies
// items to grids.
class CalendarRoundTripTest : public testing::Test {
protected:
    ScopedTimeZone zone{"Europe/Berlin"};
    test::FakeClock clock{Noon};
    ReminderList oneTime;
    ReminderList repeating;

    // GiveUids must run before export so that each reminder carries the Uid that
    // ExpectSameReminder compares.
    std::vector<ImportItem> RoundTrip()
    {
        GiveUids(oneTime, repeating);
        return ReadCalendar(ExportCalendar(oneTime, repeating, Now()), Now());
    }
    // Relies on ReadCalendar returning items in export order: all one-time reminders first, then
    // all repeating ones. The index i walks both lists in that same order. The size assertion
    // keeps items[i++] inside the vector.
    void ExpectAllBack()
    {
        const std::vector<ImportItem> items = RoundTrip();
        ASSERT_EQ(items.size(), oneTime.size() + repeating.size());
        std::size_t i = 0;
        for (const ReminderList* list : {&oneTime, &repeating})
            for (const auto& reminder : *list) {
                const ImportItem& item = items[i++];
                EXPECT_EQ(item.Fate, ImportFate::Exact) << item.Summary << ": " << item.Reason;
                ASSERT_TRUE(item.Reminder) << item.Summary;
                ExpectSameReminder(*reminder, *item.Reminder);
            }
    }
};

TEST_F(CalendarRoundTripTest, OneTimeRemindersComeBackWithEveryField)
{
    // A snoozed reminder's time is not on a whole second.
    oneTime.push_back(OneTime(AddMinutes(25, Noon + EncodeTime(0, 0, 7, 250)), "Snoozed"));
    // TDateTime counts days, so Noon + 3 is three days later. The Status set after creation has to
    // survive the round trip.
    auto done = OneTime(Noon + 3, "Dentist");
    done->Status = rsDone;
    oneTime.push_back(std::move(done));
    oneTime.push_back(OneTime(Noon - 2, "Missed yesterday"));
    // A sound path with a blank and a non-ASCII letter must come back byte for byte.
    oneTime.push_back(OneTime(Noon + 1, "Play only", etPlayOnly, "/home/ann/Sounds/gong ü.wav"));
    oneTime.push_back(OneTime(Noon + 1, "Show only, sound kept", etShowOnly, "/snd/bell.wav"));
    oneTime.push_back(OneTime(Noon + 1, "Relative sound", etShowAndPlay, "bell.wav"));
    oneTime.push_back(OneTime(Noon + 1, "Does nothing", etNothing));
    // An empty description must come back empty.
    oneTime.push_back(OneTime(Noon + 1, ""));
    oneTime.push_back(OneTime(Noon + 1, "Blanks at the end  "));
    // Leading blank, a tab and a control character test how text is escaped and read back.
    oneTime.push_back(OneTime(Noon + 1, " A blank first, a tab\tand a bell\a"));
    // Semicolon, comma and backslash are the characters iCalendar text escapes, and the flag must
    // survive too.
    auto flagged = OneTime(Noon + 30, "Flagged; with, commas\\and a \"quote\"");
    flagged->ReservedFlag = true;
    oneTime.push_back(std::move(flagged));
    // Long enough to need folding over several lines of the file.
    oneTime.push_back(OneTime(Noon + 40,
                              "Caf\xC3\xA9 \xE2\x98\x95 with Z\xC3\xBCrich colleagues, a text long "
                              "enough to be folded over several lines of the file"));
    // In the hour skipped in spring: it stays at the time written.
    oneTime.push_back(OneTime(EncodeDate(2027, 3, 28) + EncodeTime(2, 30), "In the gap"));
    // Confirms that the list really contains an expired reminder, so the status round trip covers
    // that case.
    ASSERT_EQ(oneTime[2]->Status, rsExpired);
    ExpectAllBack();
}

TEST_F(CalendarRoundTripTest, RepeatingRemindersComeBackWithEveryDaysRule)
{
    // Covers weekday sets, day-of-year, the '#' form, day-of-month with and without a month, and
    // the special forms built by MakeSpecialSpec.
    const std::vector<std::string> rules{"12345",
                                         "0123456",
                                         "06",
                                         MakeDayOfYearSpec(60),
                                         MakeDayOfYearSpec(366),
                                         MakeDayOfYearSpec(7),
                                         "#60",
                                         MakeDayOfMonthSpec(31, 0),
                                         MakeDayOfMonthSpec(29, 2),
                                         MakeDayOfMonthSpec(5, 7),
                                         MakeSpecialSpec(5, 5, 0),
                                         MakeSpecialSpec(4, 1, 0),
                                         MakeSpecialSpec(0, 7, 0),
                                         MakeSpecialSpec(5, 7, 3),
                                         MakeSpecialSpec(1, 2, 11),
                                         MakeSpecialSpec(2, 0, 0)};
    // Each rule string is also the description, so the trace in ExpectSameReminder names the
    // failing rule.
    for (const std::string& days : rules)
        repeating.push_back(Repeating(days, EncodeTime(9, 0), 0, false, 0, days));
    // Repeats every 15 minutes from 09:30 until 10:30, which exercises the interval and the until
    // window together.
    repeating.push_back(
        Repeating("12345", EncodeTime(9, 30), 15, true, EncodeTime(10, 30), "Every 15 until"));
    repeating.push_back(Repeating("0123456", EncodeTime(20, 0), 30, false, 0, "Every 30 to night"));
    repeating.push_back(Repeating("6", EncodeTime(7, 5), 45, true, EncodeTime(8, 0), "Odd window"));
    // Rules no calendar can hold: never firing, empty, damaged.
    repeating.push_back(Repeating("@31 2", EncodeTime(9, 0), 0, false, 0, "Never: 31 February"));
    // An empty rule and a damaged rule must still come back with exact fate and their DaysSpec
    // unchanged.
    repeating.push_back(Repeating("", EncodeTime(9, 0), 0, false, 0, "Empty rule"));
    repeating.push_back(Repeating("$9 9 0 ", EncodeTime(9, 0), 0, false, 0, "Damaged rule"));
    ExpectAllBack();
}

TEST_F(CalendarRoundTripTest, ImportingTheSameFileTwiceAddsNothingAndAnEditUpdatesInPlace)
{
    oneTime.push_back(OneTime(Noon + 1, "Call Bob"));
    repeating.push_back(Repeating("135", EncodeTime(8, 0), 0, false, 0, "Gym"));
    // The test exports once and then edits the text of that one file.
    GiveUids(oneTime, repeating);
    std::string file = ExportCalendar(oneTime, repeating, Now());

    ReminderGridRows oneTimeRows;
    ReminderGridRows repeatingRows;
    int saves = 0;
    // The save callback counts its calls, so each import's persisting can be checked.
    ReminderCommands commands(oneTimeRows, repeatingRows, [&saves] { ++saves; });
    std::vector<ImportItem> items = ReadCalendar(file, Now());
    ImportReport report = ApplyImport(items, commands, oneTimeRows, repeatingRows, {});
    EXPECT_EQ(report.Added, 2);
    EXPECT_EQ(saves, 1) << "one save for the whole import";
    oneTimeRows.Reminder(1)->Id = 41;

    // The same file read again matches both reminders, so nothing is added and no save happens.
    items = ReadCalendar(file, Now());
    report = ApplyImport(items, commands, oneTimeRows, repeatingRows, {});
    EXPECT_EQ(report.Added, 0);
    EXPECT_EQ(report.Unchanged, 2);
    EXPECT_EQ(saves, 1) << "nothing changed, nothing saved";

    // Another calendar moved the call an hour later and renamed it.
    const std::size_t at = file.find("SUMMARY:Call Bob");
    // 16 is the length of the matched "SUMMARY:" text, so only that line's value is replaced. The
    // UID stays the same, so the item still matches its row.
    file.replace(at, 16, "SUMMARY:Call Bob back");
    // The reminder made at Noon + 1 is written as 13 December 10:00 with its zone, and the edit
    // moves it one hour later.
    const std::string oldStart = "DTSTART;TZID=Europe/Berlin:20261213T100000";
    const std::size_t start = file.find(oldStart);
    ASSERT_NE(start, std::string::npos);
    file.replace(start, oldStart.size(), "DTSTART;TZID=Europe/Berlin:20261213T110000");
    items = ReadCalendar(file, Now());
    report = ApplyImport(items, commands, oneTimeRows, repeatingRows, {});
    // Matched by UID despite the new summary, the call is updated and the unchanged repeating
    // reminder is left alone. The row count stays at the header plus one.
    EXPECT_EQ(report.Updated, 1);
    EXPECT_EQ(report.Unchanged, 1);
    ASSERT_EQ(oneTimeRows.RowCount(), 2);
    EXPECT_EQ(oneTimeRows.Reminder(1)->Description, "Call Bob back");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", oneTimeRows.Reminder(1)->AlarmTime),
              "2026-12-13 11:00:00");
    EXPECT_EQ(oneTimeRows.Reminder(1)->Id, 41u) << "the reminder keeps its number";
}

} // namespace
} // namespace nudgeon
