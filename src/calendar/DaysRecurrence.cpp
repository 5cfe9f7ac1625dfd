/*
 * Translates between days rules and iCalendar recurrence rules. RecurrenceFor dispatches on a days
 * rule's first character: '#' a day of the year, '@' a day of a month, '$' an ordinal weekday or
 * day of a month, otherwise weekday digits 0 to 6 counted from Sunday. DaysSpecFor goes the other
 * way, first refusing features no days rule expresses, then matching the frequency and BY lists
 * against those forms, with the reason in why when it gives up. FirstDayOn tries each date in turn
 * with AppliesOn.
 */
#include "calendar/DaysRecurrence.h"

#include "model/DaysSpec.h"

#include <array>
#include <libical/ical.h>
#include <vector>

namespace nudgeon {
namespace {

// Sunday first, as the days rule counts them.
constexpr std::array<const char*, 7> DayCodes{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
// Eight years hold a 29 February even across a century year that is not a leap year.
constexpr int SearchDays = 8 * 366 + 1;

std::string MonthPart(int month)
{
    // Month 0 means every month: 0 gives FREQ=MONTHLY, 3 gives FREQ=YEARLY;BYMONTH=3, and the
    // caller adds the day part.
    return month == 0 ? "FREQ=MONTHLY" : "FREQ=YEARLY;BYMONTH=" + std::to_string(month);
}

std::optional<std::string> WeekdaysRule(std::string_view digits)
{
    std::array<bool, 7> chosen{};
    for (const char c : digits) {
        // Any character outside 0 to 6 makes the rule unusable; a repeated digit counts once.
        if (c < '0' || c > '6')
            return std::nullopt;
        chosen[static_cast<std::size_t>(c - '0')] = true;
    }
    std::string days;
    // Monday first reads as other calendars show a week.
    for (const int day : {1, 2, 3, 4, 5, 6, 0}) {
        if (!chosen[static_cast<std::size_t>(day)])
            continue;
        days += days.empty() ? "" : ",";
        days += DayCodes[static_cast<std::size_t>(day)];
    }
    if (days.empty())
        return std::nullopt;
    // Seven two-letter codes and six commas make 20 characters, so all weekdays become a daily
    // rule; "135" gives FREQ=WEEKLY;BYDAY=MO,WE,FR.
    if (days.size() == 7 * 3 - 1)
        return "FREQ=DAILY";
    return "FREQ=WEEKLY;BYDAY=" + days;
}

// The values of one BY list up to its end mark.
std::vector<short> Values(const short* list, std::size_t size)
{
    std::vector<short> values;
    // libical ends a list shorter than its array with ICAL_RECURRENCE_ARRAY_MAX; size bounds the
    // read when the list is full.
    for (std::size_t i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.push_back(list[i]);
    return values;
}

// Sunday becomes 0 and Saturday 6, the digits DayCodes is indexed by.
int SundayFirst(icalrecurrencetype_weekday day)
{
    // libical counts Sunday as 1.
    return static_cast<int>(day) - 1;
}

struct RuleParts {
    std::vector<short> byDay;
    std::vector<short> byMonthDay;
    std::vector<short> byYearDay;
    std::vector<short> byMonth;
};

// Chosen weekdays, each every week: "135".
std::optional<std::string> PlainWeekdays(const std::vector<short>& byDay)
{
    std::array<bool, 7> chosen{};
    for (const short day : byDay) {
        // A weekday with a position, such as 2MO, fires once a month rather than every week, so
        // the list is refused.
        if (icalrecurrencetype_day_position(day) != 0)
            return std::nullopt;
        chosen[static_cast<std::size_t>(SundayFirst(icalrecurrencetype_day_day_of_week(day)))] =
            true;
    }
    std::string digits;
    for (int day = 0; day < 7; ++day)
        if (chosen[static_cast<std::size_t>(day)])
            digits += static_cast<char>('0' + day);
    // Digits come out ascending from Sunday; an empty list gives an empty string, which callers
    // avoid by checking byDay first.
    return digits;
}

// A day of a month, or the n-th or last weekday (or day) of it, in `month` (0 = every month).
std::optional<std::string> DayInMonth(const RuleParts& parts, int month, TDateTime start,
                                      std::string& why)
{
    if (!parts.byYearDay.empty()) {
        why = "it names days of the year together with months";
        return std::nullopt;
    }
    if (parts.byMonthDay.size() + parts.byDay.size() > 1) {
        why = "it names several days of the month";
        return std::nullopt;
    }
    if (parts.byMonthDay.size() == 1) {
        const int day = parts.byMonthDay.front();
        if (day >= 1 && day <= 31)
            return MakeDayOfMonthSpec(day, month);
        // BYMONTHDAY=-1, the last day, is ordinal 5 with weekday 7, which RecurrenceFor writes
        // back as BYMONTHDAY=-1.
        if (day == -1)
            return MakeSpecialSpec(5, 7, month);
        why = "it counts days from the end of the month";
        return std::nullopt;
    }
    if (parts.byDay.size() == 1) {
        const int position = icalrecurrencetype_day_position(parts.byDay.front());
        const int weekday = SundayFirst(icalrecurrencetype_day_day_of_week(parts.byDay.front()));
        // Positions 1 to 5 become ordinals 0 to 4 and -1 becomes 5:
        // FREQ=YEARLY;BYMONTH=6;BYDAY=2MO gives ordinal 1, Monday, month 6.
        if (position >= 1 && position <= 5)
            return MakeSpecialSpec(position - 1, weekday, month);
        if (position == -1)
            return MakeSpecialSpec(5, weekday, month);
        why = position == 0 ? "it repeats on every such weekday of a month"
                            : "it counts weekdays from the end of the month";
        return std::nullopt;
    }
    // With neither list the rule repeats on DTSTART's day: a bare FREQ=MONTHLY started on the 15th
    // gives day 15 of month 0.
    return MakeDayOfMonthSpec(DecodeDate(start).day, month);
}

std::string UnitsOf(icalrecurrencetype_frequency frequency)
{
    // Only words the reason; frequencies not listed read as years.
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return "seconds";
    case ICAL_MINUTELY_RECURRENCE:
        return "minutes";
    case ICAL_HOURLY_RECURRENCE:
        return "hours";
    case ICAL_DAILY_RECURRENCE:
        return "days";
    case ICAL_WEEKLY_RECURRENCE:
        return "weeks";
    case ICAL_MONTHLY_RECURRENCE:
        return "months";
    default:
        return "years";
    }
}

} // namespace

std::optional<std::string> RecurrenceFor(std::string_view daysSpec)
{
    if (daysSpec.empty())
        return std::nullopt;
    switch (daysSpec.front()) {
    case '#': {
        const std::optional<int> day = ParseDayOfYearSpec(daysSpec);
        // Each parsed form is range-checked; a value outside gives no rule rather than a wrong
        // one.
        if (!day || *day < 1 || *day > 366)
            return std::nullopt;
        return "FREQ=YEARLY;BYYEARDAY=" + std::to_string(*day);
    }
    case '@': {
        const std::optional<DayOfMonthRule> rule = ParseDayOfMonthSpec(daysSpec);
        if (!rule || rule->day < 1 || rule->day > 31 || rule->month < 0 || rule->month > 12)
            return std::nullopt;
        return MonthPart(rule->month) + ";BYMONTHDAY=" + std::to_string(rule->day);
    }
    case '$': {
        const std::optional<SpecialRule> rule = ParseSpecialSpec(daysSpec);
        if (!rule || rule->ordinal < 0 || rule->ordinal > 5 || rule->weekday < 0 ||
            rule->weekday > 7 || rule->month < 0 || rule->month > 12)
            return std::nullopt;
        // Ordinal 5 is the last, written as position -1. Weekday 7 means a day, not a weekday:
        // ordinal 5, weekday 7, month 0 gives FREQ=MONTHLY;BYMONTHDAY=-1.
        const int position = rule->ordinal == 5 ? -1 : rule->ordinal + 1;
        if (rule->weekday == 7)
            return MonthPart(rule->month) + ";BYMONTHDAY=" + std::to_string(position);
        return MonthPart(rule->month) + ";BYDAY=" + std::to_string(position) +
               DayCodes[static_cast<std::size_t>(rule->weekday)];
    }
    default:
        return WeekdaysRule(daysSpec);
    }
}

std::optional<TDateTime> FirstDayOn(std::string_view daysSpec, TDateTime from)
{
    // The search starts at the date of from, so its time of day never skips that date.
    const TDateTime first = DateOf(from);
    for (int day = 0; day < SearchDays; ++day)
        if (AppliesOn(daysSpec, first + day))
            return first + day;
    return std::nullopt;
}

std::optional<std::string> DaysSpecFor(const icalrecurrencetype& rule, TDateTime start,
                                       std::string& why)
{
    // Refusals come in a fixed order and the first reason found is reported; an interval of 1 or
    // less passes as every unit.
    if (rule.count != 0 || !icaltime_is_null_time(rule.until)) {
        why = "it ends after a number of times or on a date";
        return std::nullopt;
    }
    if (rule.interval > 1) {
        why = "it repeats every " + std::to_string(rule.interval) + " " + UnitsOf(rule.freq);
        return std::nullopt;
    }
    if (rule.rscale != nullptr) {
        why = "it follows another calendar system";
        return std::nullopt;
    }
    if (!Values(rule.by_second, ICAL_BY_SECOND_SIZE).empty() ||
        !Values(rule.by_minute, ICAL_BY_MINUTE_SIZE).empty() ||
        !Values(rule.by_hour, ICAL_BY_HOUR_SIZE).empty() ||
        !Values(rule.by_week_no, ICAL_BY_WEEKNO_SIZE).empty() ||
        !Values(rule.by_set_pos, ICAL_BY_SETPOS_SIZE).empty()) {
        why = "it picks hours, weeks or positions a days rule has no place for";
        return std::nullopt;
    }
    const RuleParts parts{
        Values(rule.by_day, ICAL_BY_DAY_SIZE), Values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE),
        Values(rule.by_year_day, ICAL_BY_YEARDAY_SIZE), Values(rule.by_month, ICAL_BY_MONTH_SIZE)};
    for (const short month : parts.byMonth)
        if (icalrecurrencetype_month_is_leap(month)) {
            why = "it names a leap month";
            return std::nullopt;
        }
    const bool onlyWeekdays =
        parts.byMonthDay.empty() && parts.byYearDay.empty() && parts.byMonth.empty();
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE: {
        if (!onlyWeekdays) {
            why = "it limits a daily or weekly rule to days of a month or months";
            return std::nullopt;
        }
        // A bare daily rule fires every day; a bare weekly rule fires on DTSTART's weekday.
        if (parts.byDay.empty())
            return rule.freq == ICAL_DAILY_RECURRENCE
                       ? std::string("0123456")
                       : std::string(1, static_cast<char>('0' + DayOfWeek(start)));
        std::optional<std::string> digits = PlainWeekdays(parts.byDay);
        if (!digits)
            why = "it numbers weekdays in a daily or weekly rule";
        return digits;
    }
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: {
        if (parts.byMonth.size() > 1) {
            why = "it names several months";
            return std::nullopt;
        }
        // Plain weekdays in a monthly rule fire every week; positioned weekdays fall through to
        // DayInMonth.
        if (rule.freq == ICAL_MONTHLY_RECURRENCE && onlyWeekdays && !parts.byDay.empty()) {
            // FREQ=MONTHLY;BYDAY=MO is every Monday.
            if (std::optional<std::string> digits = PlainWeekdays(parts.byDay))
                return digits;
        }
        // A yearly rule without BYMONTH maps a lone BYYEARDAY of 1 to 366 to a day of the year; a
        // bare one repeats on DTSTART's day and month.
        if (rule.freq == ICAL_YEARLY_RECURRENCE && parts.byMonth.empty()) {
            if (parts.byYearDay.size() == 1 && parts.byDay.empty() && parts.byMonthDay.empty() &&
                parts.byYearDay.front() >= 1 && parts.byYearDay.front() <= 366)
                return MakeDayOfYearSpec(parts.byYearDay.front());
            if (!parts.byYearDay.empty() || !parts.byDay.empty() || !parts.byMonthDay.empty()) {
                why = "it picks days of the year a days rule has no place for";
                return std::nullopt;
            }
            const DateParts date = DecodeDate(start);
            return MakeDayOfMonthSpec(date.day, date.month);
        }
        // Month 0 for a monthly rule without BYMONTH; otherwise the one named month.
        const int month =
            parts.byMonth.empty() ? 0 : icalrecurrencetype_month_month(parts.byMonth[0]);
        return DayInMonth(parts, month, start, why);
    }
    default:
        why = "it repeats more often than daily";
        return std::nullopt;
    }
}

} // namespace nudgeon
