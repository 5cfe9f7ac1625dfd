// Fuzz target: the iCalendar import, through ReadCalendar.
//
// Input: the file's text. A file is either refused with a message naming a line or read into
// items; every item that comes in carries its UID; and what came in, exported and read back,
// comes back whole: the same reminders, field for field, all exact.
#include "FuzzSupport.h"
#include "calendar/CalendarExport.h"
#include "calendar/CalendarImport.h"
#include "calendar/CalendarSyntax.h"
#include "model/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace nudgeon::fuzz {
namespace {

// Saturday 12 December 2026, 10:00: next occurrences and statuses are judged against it.
const TDateTime FixedNow = EncodeDate(2026, 12, 12) + EncodeTime(10, 0);

// Control bytes shown as \xNN, so two texts that differ only in them are told apart.
std::string Visible(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string Described(const TReminder& reminder)
{
    char numbers[160];
    std::snprintf(
        numbers, sizeof numbers,
        " kind %d event %d at %.17g start %.17g until %d %.17g every %d status %d flag %d",
        reminder.Kind, reminder.EventType, reminder.AlarmTime, reminder.StartTime,
        reminder.HasUntil, reminder.EndTime, reminder.RepeatEvery, reminder.Status,
        reminder.ReservedFlag);
    return "[" + Visible(reminder.Description) + "] sound [" + Visible(reminder.SoundFile) +
           "] days [" + Visible(reminder.DaysSpec) + "] uid [" + Visible(reminder.Uid) + "]" +
           numbers;
}

void CheckRoundTrip(std::vector<ImportItem>& items)
{
    ReminderList oneTime;
    ReminderList repeating;
    for (ImportItem& item : items) {
        if (item.Fate == ImportFate::Skipped) {
            FUZZ_CHECK(!item.Reminder);
            FUZZ_CHECK(!item.Reason.empty());
            continue;
        }
        FUZZ_CHECK(item.Reminder);
        FUZZ_CHECK(!item.Uid.empty() && item.Reminder->Uid == item.Uid);
        (item.Reminder->Kind == rkRepeating ? repeating : oneTime)
            .push_back(std::move(item.Reminder));
    }
    std::vector<ImportItem> back;
    try {
        back = ReadCalendar(ExportCalendar(oneTime, repeating, FixedNow), FixedNow);
    } catch (const CalendarError& error) {
        Fail("an export reads back", __FILE__, __LINE__, error.what());
    }
    FUZZ_CHECK(back.size() == oneTime.size() + repeating.size());
    std::size_t i = 0;
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list) {
            const ImportItem& item = back[i++];
            if (item.Fate != ImportFate::Exact || !item.Reminder)
                Fail("an exported reminder reads back exactly", __FILE__, __LINE__, item.Reason);
            if (!SameFields(*reminder, *item.Reminder) || item.Uid != reminder->Uid)
                Fail("an exported reminder reads back with every field", __FILE__, __LINE__,
                     Described(*reminder) + " came back as " + Described(*item.Reminder));
        }
}

} // namespace
} // namespace nudgeon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nudgeon;
    SetClock([] { return fuzz::FixedNow; });
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ImportItem> items;
    try {
        items = ReadCalendar(text, fuzz::FixedNow);
    } catch (const CalendarError& error) {
        const std::string_view message = error.what();
        FUZZ_CHECK(message.starts_with("line ") || message.starts_with("the file is empty"));
        return 0;
    }
    fuzz::CheckRoundTrip(items);
    return 0;
}
