/*
 * Converts between the reminders' local date-time values and libical times. LocalZoneName takes a
 * zone name from TZ, the /etc/localtime link or /etc/timezone, and keeps it only when it is no UTC
 * alias and libical has it built in. CalendarTimeOf writes times in that zone, and LocalTimeOf
 * compares against it when reading them back. IsRealTime refuses dates libical accepts but that do
 * not exist.
 */
#include "calendar/CalendarTime.h"

#include "model/SystemClock.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <libical/ical.h>

namespace nudgeon {
namespace {

// "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin"; a path without "zoneinfo/" gives an
// empty name.
std::string ZoneNameFromPath(const std::string& path)
{
    const std::string marker = "zoneinfo/";
    const std::size_t at = path.rfind(marker);
    return at == std::string::npos ? std::string() : path.substr(at + marker.size());
}

std::string CandidateZoneName()
{
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        // A leading colon is dropped and an absolute path cut to its zone part; other TZ text is
        // returned as it stands and checked later against libical's zones.
        std::string name = *tz == ':' ? tz + 1 : tz;
        if (!name.empty() && name.front() == '/')
            name = ZoneNameFromPath(name);
        return name;
    }
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error)
        return ZoneNameFromPath(link.string());
    std::ifstream file("/etc/timezone");
    std::string name;
    // When the file is missing the read fails and the empty name comes back.
    std::getline(file, name);
    return name;
}

bool IsUtcName(const std::string& name)
{
    return name == "UTC" || name == "Etc/UTC" || name == "UCT" || name == "Etc/UCT" ||
           name == "Zulu" || name == "GMT" || name == "Etc/GMT";
}

} // namespace

std::string LocalZoneName()
{
    const std::string name = CandidateZoneName();
    if (name.empty() || IsUtcName(name) || name.find("..") != std::string::npos)
        return {};
    return icaltimezone_get_builtin_timezone(name.c_str()) != nullptr ? name : std::string();
}

icaltimetype CalendarTimeOf(TDateTime local, const std::string& zoneName)
{
    // Whole seconds: the stored values carry a slight excess per minute of snooze.
    TDateTime date = DateOf(local);
    // The day fraction becomes whole seconds; a value rounding to 86400 carries into the next day,
    // so a time a hair before midnight becomes 00:00:00 of the following date.
    auto seconds = static_cast<long long>(std::llround(TimeOf(local) * 86400.0));
    if (seconds >= 86400) {
        date += 1;
        seconds -= 86400;
    }
    const DateParts day = DecodeDate(date);
    icaltimetype result = icaltime_null_time();
    result.year = day.year;
    result.month = day.month;
    result.day = day.day;
    result.hour = static_cast<int>(seconds / 3600);
    result.minute = static_cast<int>(seconds / 60 % 60);
    result.second = static_cast<int>(seconds % 60);
    result.is_date = 0;
    if (!zoneName.empty())
        result.zone = icaltimezone_get_builtin_timezone(zoneName.c_str());
    return result;
}

TDateTime LocalTimeOf(const icaltimetype& time, const std::string& localZoneName)
{
    const TDateTime wall =
        EncodeDate(time.year, time.month, time.day) +
        (time.is_date ? 0.0 : EncodeTime(time.hour, time.minute, std::min(time.second, 59)));
    if (time.is_date || (time.zone == nullptr && !icaltime_is_utc(time)))
        return wall;
    if (time.zone != nullptr && !icaltime_is_utc(time)) {
        // The local zone's own times need no conversion, and a time in the hour that is
        // skipped in spring stays as the user wrote it.
        const char* tzid = icaltimezone_get_tzid(const_cast<icaltimezone*>(time.zone));
        const std::string id = tzid != nullptr ? tzid : "";
        // A TZID equal to the local name, or ending in a slash and that name, is taken as local
        // wall time.
        if (!localZoneName.empty() && (id == localZoneName || id.ends_with("/" + localZoneName)))
            return wall;
    }
    // UTC times and times of other zones become an instant, which a fresh LocalTimeCache turns
    // into a local value.
    const icaltimezone* zone = icaltime_is_utc(time) ? icaltimezone_get_utc_timezone() : time.zone;
    const time_t instant = icaltime_as_timet_with_zone(time, zone);
    LocalTimeCache cache;
    return cache.ToLocal({static_cast<std::int64_t>(instant), 0});
}

std::int64_t UnixSecondsOf(TDateTime local)
{
    const DateParts date = DecodeDate(local);
    const TimeParts time = DecodeTime(local);
    std::tm parts{};
    parts.tm_year = date.year - 1900;
    parts.tm_mon = date.month - 1;
    parts.tm_mday = date.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    // -1 lets mktime decide whether daylight saving time applies.
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&parts));
}

bool IsRealTime(const icaltimetype& time)
{
    if (time.year < 1 || time.year > 9999 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > DaysInMonth(time.year, time.month))
        return false;
    // A second of 60 is allowed for leap seconds; a date-only value skips the time fields.
    return time.is_date || (time.hour >= 0 && time.hour <= 23 && time.minute >= 0 &&
                            time.minute <= 59 && time.second >= 0 && time.second <= 60);
}

} // namespace nudgeon
