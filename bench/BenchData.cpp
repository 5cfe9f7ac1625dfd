/*
 * Builds the reminder lists the benchmarks run on, the same lists for the same count and `now`.
 * One half is one-time reminders whose alarms spread from five years before `now` to one year
 * after it. The other half is repeating reminders with random day rules, start times and
 * intervals. Both halves keep anything due out of the quiet minutes after `now`, so a scan over
 * them finds nothing to fire. While a list is made, ClockAt holds the program's clock at `now`;
 * WriteDataFile saves the lists, and TempFolder gives a folder that is removed, with all it holds,
 * when it is destroyed.
 */
#include "BenchData.h"

#include "model/DaysSpec.h"
#include "reliability/support/SplitMix.h"
#include "store/DataFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace nudgeon::bench {
namespace {

// 1825 days before `now`'s date and 365 after it, so the one-time alarms cover 2190 days in all.
constexpr int DaysBefore = 5 * 365;
constexpr int DaysAfter = 365;
// One minute as a fraction of a day, since TDateTime counts days: 90 minutes are 90 * MinuteOfDay
// = 0.0625.
constexpr double MinuteOfDay = 1.0 / MinutesPerDay;

using Random = test::SplitMix;

constexpr std::array<std::string_view, 16> Verbs{
    "Call", "Email", "Pay",   "Pick up", "Book",   "Renew",  "Water",   "Take",
    "Send", "Check", "Order", "Prepare", "Review", "Cancel", "Back up", "Ask"};
constexpr std::array<std::string_view, 16> Objects{"the dentist about the cleaning",
                                                   "Mum about Sunday lunch",
                                                   "the electricity bill",
                                                   "the kids from football practice",
                                                   "a table at Café Zoë for Friday",
                                                   "the car insurance",
                                                   "the plants",
                                                   "the blood-pressure pills",
                                                   "the quarterly report to Jürgen",
                                                   "the server logs",
                                                   "printer paper",
                                                   "the slides for the Monday meeting",
                                                   "the parcel at the post office",
                                                   "the gym membership",
                                                   "the photos to the external disk",
                                                   "the plumber about the leaking tap"};
// Each tail either brings its own leading space or is empty, so Description adds no space before
// it; two of the eight are empty.
constexpr std::array<std::string_view, 8> Tails{"",
                                                "",
                                                " before 5 pm",
                                                " - bring the receipt",
                                                " (again!)",
                                                " and confirm by phone",
                                                " for next week",
                                                " tomorrow morning at the latest"};
// Two of the six entries are empty, so about a third of the reminders get no sound file.
constexpr std::array<std::string_view, 6> SoundFiles{"",
                                                     "",
                                                     "/home/ana/Sounds/chimes.wav",
                                                     "/home/ana/Sounds/Wake up call.mid",
                                                     "/usr/share/sounds/nudgeon/ding.wav",
                                                     "/home/ana/Music/alarms/birds.wav"};
// Repeated entries take more of the draws: three of the six are show-and-play.
constexpr std::array<TEventType, 6> EventTypes{etShowAndPlay, etShowAndPlay, etShowAndPlay,
                                               etShowOnly,    etPlayOnly,    etNothing};
constexpr std::array<std::int32_t, 9> Intervals{15, 20, 30, 45, 60, 90, 120, 180, 240};

// Verb, a space, object, then tail: "Water" + " " + "the plants" + "" gives "Water the plants".
std::string Description(Random& random)
{
    std::string text(random.Pick(Verbs));
    text += ' ';
    text += random.Pick(Objects);
    text += random.Pick(Tails);
    return text;
}

// Cuts a time down to its whole minute by counting minutes and dropping the fraction: 10:30:45 is
// 630.75 minutes into the day, kept as 630, which is 10:30.
TDateTime WholeMinute(TDateTime value)
{
    return static_cast<double>(static_cast<std::int64_t>(value * MinutesPerDay)) / MinutesPerDay;
}

// Puts `now` on the clock while the lists are made, so that the same `now` gives the same
// lists whatever the time of the run.
class ClockAt {
public:
    // Swaps in a clock that returns `now` until the destructor puts the system clock back; copying
    // is deleted, so only one destructor restores the clock.
    explicit ClockAt(TDateTime now)
    {
        SetClock([now] { return now; });
    }
    ~ClockAt() { UseSystemClock(); }
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;
};

// The one minute beyond QuietMinutes is a margin over the quiet time itself; MakeRepeating tests
// against it both before and after it moves a start.
bool IsQuiet(const TReminder& reminder, TDateTime now)
{
    return reminder.Status != rsPending ||
           reminder.AlarmTime > now + (QuietMinutes + 1) * MinuteOfDay;
}

// Status is set before UpdateStatus, which then works from it and from the clock that ClockAt
// fixes; Below(10) < 7 holds for 7 of the 10 values.
std::unique_ptr<TReminder> MakeOneTime(Random& random, TDateTime alarmTime, TDateTime now)
{
    auto reminder =
        TReminder::CreateOneTime(rkOneTime, alarmTime, Description(random),
                                 std::string(random.Pick(SoundFiles)), random.Pick(EventTypes));
    // Most past reminders were answered; the others expired unanswered.
    if (alarmTime < now && random.Below(10) < 7)
        reminder->Status = rsDone;
    reminder->UpdateStatus();
    return reminder;
}

// Each weekday digit from '0' to '6' goes in, in order, on a coin flip, e.g. "135". A round with
// no digit leaves the string empty and the loop draws again, so the result is never empty.
std::string WeekdaySet(Random& random)
{
    std::string digits;
    while (digits.empty()) {
        for (char day = '0'; day <= '6'; ++day) {
            if (random.Below(2) == 0)
                digits += day;
        }
    }
    return digits;
}

// One draw of 0-99 picks the kind: 30 values give "12345", 15 give all seven days, 7 give "06", 13
// a random weekday set, 12 a day of the month 1-28 (a quarter of those with a second value 0-12),
// 12 a special spec, and the last 11 a day of the year 1-365.
std::string DaysRule(Random& random)
{
    const int kind = random.Below(100);
    if (kind < 30)
        return "12345";
    if (kind < 45)
        return "0123456";
    if (kind < 52)
        return "06";
    if (kind < 65)
        return WeekdaySet(random);
    if (kind < 77)
        return MakeDayOfMonthSpec(1 + random.Below(28),
                                  random.Below(4) == 0 ? random.Below(13) : 0);
    if (kind < 89)
        return MakeSpecialSpec(random.Below(6), random.Below(8), 0);
    return MakeDayOfYearSpec(1 + random.Below(365));
}

// One reminder in four is an interval reminder starting in the first twelve hours. The others
// start between 06:00 and 21:59 (360 + 0..959 minutes). Half of the interval reminders get an end
// 2 to 10 hours after their start, capped at 23:00.
std::unique_ptr<TReminder> MakeRepeating(Random& random, TDateTime now)
{
    const bool interval = random.Below(4) == 0;
    const std::int32_t every = interval ? random.Pick(Intervals) : 0;
    const int startMinute = interval ? random.Below(12 * 60) : 6 * 60 + random.Below(16 * 60);
    const TDateTime start = startMinute * MinuteOfDay;
    const bool hasUntil = interval && random.Below(2) == 0;
    const TDateTime end =
        hasUntil ? std::min(start + (2 + random.Below(9)) / 24.0, 23.0 / 24.0) : 0.0;
    auto reminder = TReminder::CreateRepeating(
        rkRepeating, start, hasUntil, end, DaysRule(random), every, Description(random),
        std::string(random.Pick(SoundFiles)), random.Pick(EventTypes));
    reminder->UpdateNextOccurrence();
    if (IsQuiet(*reminder, now))
        return reminder;
    // Due soon: start it after the quiet time, or else let its rule skip today.
    reminder->StartTime = WholeMinute(TimeOf(now)) + (QuietMinutes + 2) * MinuteOfDay;
    reminder->HasUntil = false;
    reminder->AlarmTime = 0;
    reminder->UpdateNextOccurrence();
    if (reminder->StartTime < EndOfDaySlot && IsQuiet(*reminder, now))
        return reminder;
    // This is a day-of-year rule for the day after today's number, wrapping 365 to 1: day 100
    // gives 101 and day 365 gives 1, so today never matches.
    reminder->DaysSpec = MakeDayOfYearSpec(DayOfYear(now) % 365 + 1);
    reminder->AlarmTime = 0;
    reminder->UpdateNextOccurrence();
    return reminder;
}

} // namespace

// Places count alarms, one per step of 2190 / count days, starting 1825 days before today. Each
// alarm falls at a random 0.000-0.999 of its step; count 2190 makes the step one day. max(count,
// 1) keeps a count of 0 from dividing by zero. The seed adds count, so each count has its own
// fixed draws.
ReminderList MakeOneTimeList(int count, TDateTime now)
{
    const ClockAt clock(now);
    Random random(0x4E75646765u + static_cast<std::uint64_t>(count));
    const TDateTime first = DateOf(now) - DaysBefore;
    const double step = static_cast<double>(DaysBefore + DaysAfter) / std::max(count, 1);
    const TDateTime quietFrom = now - 10 * MinuteOfDay;
    const TDateTime quietUntil = now + (QuietMinutes + 1) * MinuteOfDay;
    ReminderList list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TDateTime alarmTime = WholeMinute(first + (i + random.Below(1000) / 1000.0) * step);
        // The grace before now and the quiet time after it hold nothing due.
        if (alarmTime >= quietFrom && alarmTime <= quietUntil)
            alarmTime = WholeMinute(quietUntil) + (1 + random.Below(120)) * MinuteOfDay;
        list.push_back(MakeOneTime(random, alarmTime, now));
    }
    // Alarms moved out of the quiet time land out of order with their neighbours. The stable sort
    // by AlarmTime restores time order and keeps equal times in the order they were made.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->AlarmTime < b->AlarmTime; });
    return list;
}

// Half of count, rounded down, becomes one-time reminders and the rest repeating: count 5 gives 2
// and 3. Each half has its own seed.
BenchLists MakeReminderLists(int count, TDateTime now)
{
    BenchLists lists;
    lists.oneTime = MakeOneTimeList(count / 2, now);
    // The clock is set only after MakeOneTimeList returns. Its own ClockAt puts the system clock
    // back when it ends, which would undo an outer ClockAt made before the call.
    const ClockAt clock(now);
    Random random(0x5265706561u + static_cast<std::uint64_t>(count));
    const int repeating = count - count / 2;
    lists.repeating.reserve(static_cast<std::size_t>(repeating));
    for (int i = 0; i < repeating; ++i)
        lists.repeating.push_back(MakeRepeating(random, now));
    return lists;
}

void WriteDataFile(const std::filesystem::path& file, const BenchLists& lists)
{
    SaveToDisk(file, lists.oneTime, lists.repeating);
}

// mkdtemp replaces the XXXXXX in the buffer, in place, with the name of the folder it created, so
// pattern then holds the folder's path; a null return throws instead.
TempFolder::TempFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "nudgeon-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("Cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // The error_code form reports a failed removal into `error` instead of throwing out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

} // namespace nudgeon::bench
