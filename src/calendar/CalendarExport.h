// The two lists as an iCalendar file: one VEVENT with its alarms per reminder.
#pragma once

#include "model/Reminder.h"

#include <string>

namespace nudgeon {

// The file's text (CRLF line ends). Every reminder must have its UID (store/ReminderUids.h).
// Times are written in the local zone with its VTIMEZONE; repeating reminders start on their
// first day from the date of `now` on.
std::string ExportCalendar(const ReminderList& oneTime, const ReminderList& repeating,
                           TDateTime now);

// What a reminder exports as: how many alarm repeats (after the first) and how many minutes
// apart, for a repeating reminder that fires every N minutes within its window.
struct AlarmRepeat {
    int Count = 0;
    int Minutes = 0;
    bool operator==(const AlarmRepeat&) const = default;
};
AlarmRepeat AlarmRepeatOf(const TReminder& reminder);

// The values of the nudgeon properties, written and read alike.
std::string EventName(TEventType type);
std::string ExactNumber(double value);
// A file path as a file: URI and back; empty for a path that is not absolute.
std::string FileUriOf(const std::string& path);
std::string PathOfFileUri(const std::string& uri);

} // namespace nudgeon
