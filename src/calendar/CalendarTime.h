// Times between the reminders' local date-time values and iCalendar's, in the local zone.
#pragma once

#include "model/DateTime.h"

#include <cstdint>
#include <libical/ical.h>
#include <string>

namespace nudgeon {

// The local zone's name in the tz database ("Europe/Berlin"), when the calendar library knows
// it; empty otherwise (UTC, an unnamed zone): times are then written without a zone, which
// every calendar reads as local time.
std::string LocalZoneName();

// The local value as an iCalendar date-time in the local zone (or floating), to the second.
icaltimetype CalendarTimeOf(TDateTime local, const std::string& zoneName);

// A date-time (or date) read from a calendar as a local value: times of another zone and UTC
// times converted, floating times and dates taken as they stand.
TDateTime LocalTimeOf(const icaltimetype& time, const std::string& localZoneName);

// The instant of a local value, in seconds since 1970 UTC, as the C library's zone rules give.
std::int64_t UnixSecondsOf(TDateTime local);

// The last year the calendar library writes; later dates come out as zeros.
inline constexpr int LastCalendarYear = 3000;

// Whether the date-time names a real date and time of day (libical accepts 30 February).
bool IsRealTime(const icaltimetype& time);

} // namespace nudgeon
