/*
 * Turns the repeating editor's rule controls into a days rule text and back. MakeDaysString picks
 * a builder by rule type; each builder checks its fields and returns either the text from the
 * DaysSpec makers or the message saying what is wrong. ChoiceFromDaysSpec goes by the text's first
 * character: '#' means day of year, '$' special, '@' day of month, and anything else days of week.
 * It fills only the fields of that kind in the choice it was given, leaving the rest as they were.
 */
#include "rules/RepeatingEditorRules.h"

#include "model/DaysSpec.h"
#include "rules/RepeatingEditorNumbers.h"

namespace nudgeon {
namespace {

bool InList(int position, int entries)
{
    return position >= 0 && position < entries;
}

int ListPosition(int value, int entries)
{
    // Numbers outside the list become NoSelection rather than pointing at a wrong entry.
    return InList(value, entries) ? value : NoSelection;
}

TDaysStringResult Invalid(std::string_view message)
{
    return {false, {}, message};
}

TDaysStringResult Valid(std::string daysSpec)
{
    return {true, std::move(daysSpec), {}};
}

TDaysStringResult DayOfMonthString(const TRecurrenceChoice& choice)
{
    if (choice.DayOfMonthDay < DayOfMonthMin || choice.DayOfMonthDay > DayOfMonthMax)
        return Invalid(BadDayOfMonthMessage);
    if (!InList(choice.DayOfMonthMonth, MonthEntries))
        return Invalid(BadMonthMessage);
    return Valid(MakeDayOfMonthSpec(choice.DayOfMonthDay, choice.DayOfMonthMonth));
}

TDaysStringResult DayOfYearString(const TRecurrenceChoice& choice)
{
    // Up to 366 passes here, although loading a rule pulls the day down to 365.
    if (choice.DayOfYearDay < DayOfYearMin || choice.DayOfYearDay > DayOfYearCheckMax)
        return Invalid(BadDayOfYearMessage);
    return Valid(MakeDayOfYearSpec(choice.DayOfYearDay));
}

TDaysStringResult SpecialString(const TRecurrenceChoice& choice)
{
    if (!InList(choice.SpecialOccurrance, OccurrenceEntries) ||
        !InList(choice.SpecialDayOfWeek, SpecialDayEntries) ||
        !InList(choice.SpecialMonth, MonthEntries))
        return Invalid(BadSpecialMessage);
    return Valid(
        MakeSpecialSpec(choice.SpecialOccurrance, choice.SpecialDayOfWeek, choice.SpecialMonth));
}

TDaysStringResult DayOfWeekString(const TRecurrenceChoice& choice)
{
    std::string digits;
    // Each ticked day adds its digit in day order, so Monday and Friday give "15".
    for (std::size_t day = 0; day < choice.Days.size(); ++day) {
        if (choice.Days[day])
            digits += static_cast<char>('0' + day);
    }
    if (digits.empty())
        return Invalid(NoDayMessage);
    return Valid(digits);
}

} // namespace

TDaysStringResult MakeDaysString(const TRecurrenceChoice& choice)
{
    switch (choice.Type) {
    case TRecurType::rtDayOfMonth:
        return DayOfMonthString(choice);
    case TRecurType::rtDayOfYear:
        return DayOfYearString(choice);
    case TRecurType::rtSpecial:
        return SpecialString(choice);
    case TRecurType::rtDayOfWeek:
        // Breaking out of the switch, rather than returning here, makes any value outside the
        // named cases also build a days-of-week rule.
        break;
    }
    return DayOfWeekString(choice);
}

TRecurrenceChoice ChoiceFromDaysSpec(std::string_view daysSpec, TRecurrenceChoice choice)
{
    // Empty text falls to the days-of-week branch, which then clears every day.
    const char kind = daysSpec.empty() ? ' ' : daysSpec.front();
    if (kind == '#') {
        if (const auto day = ParseDayOfYearSpec(daysSpec)) {
            choice.Type = TRecurType::rtDayOfYear;
            // A stored 366 is shown as 365, the field's limit.
            choice.DayOfYearDay = PullIntoLimits(*day, DayOfYearMin, DayOfYearMax);
        }
    } else if (kind == '$') {
        if (const auto rule = ParseSpecialSpec(daysSpec)) {
            choice.Type = TRecurType::rtSpecial;
            choice.SpecialOccurrance = ListPosition(rule->ordinal, OccurrenceEntries);
            choice.SpecialDayOfWeek = ListPosition(rule->weekday, SpecialDayEntries);
            choice.SpecialMonth = ListPosition(rule->month, MonthEntries);
        }
    } else if (kind == '@') {
        if (const auto rule = ParseDayOfMonthSpec(daysSpec)) {
            choice.Type = TRecurType::rtDayOfMonth;
            choice.DayOfMonthDay = PullIntoLimits(rule->day, DayOfMonthMin, DayOfMonthMax);
            choice.DayOfMonthMonth = ListPosition(rule->month, MonthEntries);
        }
    } else {
        // Any other text is read as a set of digits found anywhere in it, so "0,6" ticks Sunday
        // and Saturday and other characters are ignored.
        choice.Type = TRecurType::rtDayOfWeek;
        for (std::size_t day = 0; day < choice.Days.size(); ++day)
            choice.Days[day] =
                daysSpec.find(static_cast<char>('0' + day)) != std::string_view::npos;
    }
    return choice;
}

} // namespace nudgeon
