// The fixed texts of the repeating editor's own controls, its rule and time controls: their
// captions and hints and the entries of its lists.
#pragma once

#include "ui/DialogTexts.h"

#include <array>
#include <string_view>

namespace nudgeon {

// One hint shared by all seven day boxes; "\n" breaks the hint into lines.
inline constexpr std::string_view RepeatingEditorDayHint =
    "Check to use this reminder on this day of \neach week";
inline constexpr std::string_view RepeatingEditorMonthHint =
    "Select the month, or choose \"of Each Month\"\nfor all months";

// Each entry holds a control name, its caption and its hint. Label looks an entry up by the exact
// name passed to Make, including spellings such as "SpecialOccurrance". The array size of 26 must
// equal the number of entries listed, so adding a control means raising it. Entries with an empty
// caption belong to controls whose caption, if any, comes from elsewhere, such as the lists and
// number fields.
inline constexpr std::array<TControlText, 26> RepeatingEditorTexts{{
    {"rbDayOfweek", "Day of the Week",
     "Check here to choose a 'Days of the Week' \nstyle Repeating Reminder"},
    {"Monday", "Mon", RepeatingEditorDayHint},
    {"Tuesday", "Tues", RepeatingEditorDayHint},
    {"Wednesday", "Wed", RepeatingEditorDayHint},
    {"Thursday", "Thu", RepeatingEditorDayHint},
    {"Friday", "Fri", RepeatingEditorDayHint},
    {"Saturday", "Sat", RepeatingEditorDayHint},
    {"Sunday", "Sun", RepeatingEditorDayHint},
    {"AllDaysCheck", "All Days", "Check to include all days"},
    {"rbDayOfMonth", "Day of the Month",
     "Check here to choose a 'Day of the Month' \nstyle Repeating Reminder"},
    {"DayOfMonthDay", "", "Select the day of the month (1-31)"},
    {"DayOfMonthMonth", "", RepeatingEditorMonthHint},
    {"rbDayOfYear", "Day of the Year",
     "Check here to choose a 'Day of the Year' \nstyle Repeating Reminder"},
    {"DayOfYearDay", "", "Select the day of the year (1-365)"},
    {"rbSpecial", "Special",
     "Check here to choose a 'nth Day of Month' \nstyle Repeating Reminder"},
    {"SpecialOccurrance", "", "Select the occurrance: First, 2nd, 3rd, 4th, 5th\nor Last"},
    {"SpecialDayOfWeek", "", "Select the weekday (Sun-Sat), or select  \"Day\" \nfor any day."},
    {"SpecialMonth", "", RepeatingEditorMonthHint},
    {"OncePerDayCheck", "Once per day",
     "Check here to have this reminder occur \nonly once per day"},
    {"RepeatEveryCheck", "Repeat Every",
     "Check here to have this reminder repeat itself\nat predefined intervals "},
    {"RepeatEverySpinner", "",
     "Enter the number of minutes for the repeat\ninterval for this reminder"},
    {"Label2", "min", ""},
    {"RepeatUntilPanel", "", ""},
    {"ForRemainderOfDay", "For rest of day",
     "Check here to have this reminder continue \nrepeating at the defined intervals for the "
     "rest \nof the day"},
    {"UntilTime", "Until",
     "Check here to have this reminder continue \nrepeating at the defined intervals until a "
     "\nspecified time"},
    {"UntilTimeEdit", "", "Enter the ending time here"},
}};
// Checked at compile time, so the table must stay constexpr.
static_assert(AllNamed(RepeatingEditorTexts));

// Index 0 is "of Each Month" and months follow in order, so a month's index equals its number; "of
// March" is at 3. Both month lists use this table.
inline constexpr std::array<std::string_view, 13> MonthEntryTexts{
    "of Each Month", "of January",  "of February", "of March",  "of April",
    "of May",        "of June",     "of July",     "of August", "of September",
    "of October",    "of November", "of December"};
// Index 0 is "first", 4 is "fifth" and 5 is "last".
inline constexpr std::array<std::string_view, 6> OccurrenceEntryTexts{"first",  "second", "third",
                                                                      "fourth", "fifth",  "last"};
// Sunday to Saturday take 0 to 6, the same order as DayBoxes, and "Day" at 7 stands for any day.
inline constexpr std::array<std::string_view, 8> SpecialDayEntryTexts{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Day"};

} // namespace nudgeon
