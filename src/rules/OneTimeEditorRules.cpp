/*
 * Steps a date by whole months or years for the one-time editor, keeping years 1 to 9999 and
 * fitting the day into the target month.
 */
#include "rules/OneTimeEditorRules.h"

#include <algorithm>

namespace nudgeon {
namespace {

constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

bool YearInRange(int year)
{
    return year >= FirstYear && year <= LastYear;
}

} // namespace

DateParts StepMonths(DateParts date, int months)
{
    // Counting months from year 0 turns the step into one addition: November 2024 plus 3 gives
    // 24301, which is year 2025, month 2.
    const int monthIndex = date.year * 12 + (date.month - 1) + months;
    const int year = monthIndex / 12;
    // The negative check comes first because integer division truncates toward zero.
    if (monthIndex < 0 || !YearInRange(year))
        return date;
    const int month = monthIndex % 12 + 1;
    return {year, month, std::min(date.day, DaysInMonth(year, month))};
}

DateParts StepYears(DateParts date, int years)
{
    const int year = date.year + years;
    if (!YearInRange(year))
        return date;
    const bool leapDay = date.month == 2 && date.day == 29;
    return {year, date.month, leapDay ? 28 : date.day};
}

} // namespace nudgeon
