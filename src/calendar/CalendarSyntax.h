// The line structure of an iCalendar file, checked before the calendar library reads it: that
// library takes nearly anything and names no lines, and the user needs to be told which line
// of a bad file is wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nudgeon {

// A file that cannot be read as a calendar; the message names the line.
class CalendarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One BEGIN:VCALENDAR … END:VCALENDAR of the file, unfolded into its content lines, and the
// line in the file where each component directly inside it begins.
struct CalendarBlock {
    std::string Text;
    std::vector<int> ComponentLines;
};

// Checks the file's lines (names, BEGIN and END in pairs, a file cut short, dates that do not
// exist) and cuts it into its calendars; throws CalendarError naming the first bad line.
std::vector<CalendarBlock> CheckCalendarText(std::string_view text);

} // namespace nudgeon
