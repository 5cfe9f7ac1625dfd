/*
 * Builds an iCalendar text from the two reminder lists with libical. ExportCalendar makes the
 * VCALENDAR, adds a shortened VTIMEZONE for the local zone when one is known, and appends one
 * VEVENT per non-null reminder through EventOf. EventOf writes the standard properties (UID,
 * stamps, summary, start, recurrence), then the X-NUDGEON properties that keep every field
 * exactly, then DISPLAY and AUDIO alarms picked by the event type. The value helpers below
 * (quoting, exact numbers, file URIs) each have a reverse, so that an exported value can be read
 * back to the same field.
 */
#include "calendar/CalendarExport.h"

#include "calendar/CalendarNames.h"
#include "calendar/CalendarTime.h"
#include "calendar/DaysRecurrence.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <libical/ical.h>
#include <memory>

namespace nudgeon {
namespace {

// Deleter for Component, so the calendar tree is freed on every way out of ExportCalendar, an
// exception included.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The value is written as given, so callers quote any text that may hold blanks or separators
// first.
void AddText(icalcomponent* component, const char* name, const std::string& value)
{
    icalproperty* property = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(component, property);
}

// With an empty zone, no TZID parameter is written; the property is added either way.
void AddTime(icalcomponent* component, icalproperty* property, const std::string& zone)
{
    if (!zone.empty())
        icalproperty_add_parameter(property, icalparameter_new_tzid(zone.c_str()));
    icalcomponent_add_property(component, property);
}

// Any status other than done, expired or not-today is written as PENDING.
std::string StatusName(TReminderStatus status)
{
    switch (status) {
    case rsDone:
        return "DONE";
    case rsExpired:
        return "EXPIRED";
    case rsNotToday:
        return "NOT-TODAY";
    default:
        return "PENDING";
    }
}

// The trigger has a null time and a zero duration, so the alarm fires at the event's start. Only a
// DISPLAY alarm carries the description, and only an AUDIO alarm whose sound file has an absolute
// path gets an ATTACH.
icalcomponent* NewAlarm(icalproperty_action action, const TReminder& reminder,
                        const AlarmRepeat& repeat)
{
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(action));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    if (action == ICAL_ACTION_DISPLAY)
        icalcomponent_add_property(alarm,
                                   icalproperty_new_description(reminder.Description.c_str()));
    if (action == ICAL_ACTION_AUDIO) {
        const std::string uri = FileUriOf(reminder.SoundFile);
        if (!uri.empty()) {
            icalattach* attach = icalattach_new_from_url(uri.c_str());
            icalcomponent_add_property(alarm, icalproperty_new_attach(attach));
            // The property holds a reference of its own.
            icalattach_unref(attach);
        }
    }
    // REPEAT and DURATION are written together or not at all. For example, Count 3 and Minutes 15
    // give REPEAT:3 and a 900-second duration: one firing at the start, then three more 15 minutes
    // apart.
    if (repeat.Count > 0) {
        icalcomponent_add_property(alarm, icalproperty_new_repeat(repeat.Count));
        icalcomponent_add_property(
            alarm, icalproperty_new_duration(icaldurationtype_from_int(repeat.Minutes * 60)));
    }
    // A done reminder is marked acknowledged with the current UTC time of the system clock, not
    // with `now`.
    if (reminder.Status == rsDone)
        icalcomponent_add_property(
            alarm, icalproperty_new_acknowledged(
                       icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    return alarm;
}

// Show-and-play gives two alarms, one to display and one to play, and both use the same repeat;
// etNothing gives none.
void AddAlarms(icalcomponent* event, const TReminder& reminder)
{
    const AlarmRepeat repeat = AlarmRepeatOf(reminder);
    if (reminder.EventType == etShowAndPlay || reminder.EventType == etShowOnly)
        icalcomponent_add_component(event, NewAlarm(ICAL_ACTION_DISPLAY, reminder, repeat));
    if (reminder.EventType == etShowAndPlay || reminder.EventType == etPlayOnly)
        icalcomponent_add_component(event, NewAlarm(ICAL_ACTION_AUDIO, reminder, repeat));
}

// TIME holds StartTime (time of day) for a repeating reminder and AlarmTime for a one-time one.
// DAYS, EVERY, HAS-UNTIL and UNTIL are written only for repeating reminders.
void AddNudgeonFields(icalcomponent* event, const TReminder& reminder)
{
    const bool repeating = reminder.Kind == rkRepeating;
    AddText(event, KindProperty, repeating ? "REPEATING" : "ONE-TIME");
    AddText(event, TimeProperty, ExactNumber(repeating ? reminder.StartTime : reminder.AlarmTime));
    if (repeating) {
        if (!reminder.DaysSpec.empty())
            AddText(event, DaysProperty, QuotedValue(reminder.DaysSpec));
        AddText(event, EveryProperty, std::to_string(reminder.RepeatEvery));
        AddText(event, HasUntilProperty, reminder.HasUntil ? "TRUE" : "FALSE");
        AddText(event, UntilProperty, ExactNumber(reminder.EndTime));
    }
    AddText(event, EventProperty, EventName(reminder.EventType));
    // The calendar library drops a property without a value.
    if (!reminder.SoundFile.empty())
        AddText(event, SoundProperty, QuotedValue(reminder.SoundFile));
    AddText(event, StatusProperty, StatusName(reminder.Status));
    if (reminder.ReservedFlag)
        AddText(event, ReservedProperty, "TRUE");
    // TEXT is written only when SUMMARY could not carry the description as it is: a control byte
    // other than newline, or a blank at either end. For example, "Call " is written as "Call " in
    // quotes.
    const std::string& text = reminder.Description;
    const bool controls = std::ranges::any_of(text, [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F;
    });
    if (controls ||
        (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) != 0 ||
                           std::isspace(static_cast<unsigned char>(text.back())) != 0)))
        AddText(event, TextProperty, QuotedValue(text));
}

// DTSTAMP and LAST-MODIFIED share one UTC stamp taken when the event is built.
icalcomponent* EventOf(const TReminder& reminder, TDateTime now, const std::string& zone)
{
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(reminder.Uid.c_str()));
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    // Written now: the newer of two changes made at once on two machines wins a sync.
    icalcomponent_add_property(event, icalproperty_new_lastmodified(stamp));
    icalcomponent_add_property(event, icalproperty_new_summary(reminder.Description.c_str()));
    if (reminder.Kind == rkRepeating) {
        // A repeating reminder starts on its first day allowed by DaysSpec, counted from the date
        // of `now`; with no such day it falls back to the date of `now`. Its StartTime is then
        // added as the time of day.
        const std::optional<TDateTime> first = FirstDayOn(reminder.DaysSpec, now);
        const icaltimetype start =
            CalendarTimeOf(first.value_or(DateOf(now)) + reminder.StartTime, zone);
        AddTime(event, icalproperty_new_dtstart(start), zone);
        if (const std::optional<std::string> rule = RecurrenceFor(reminder.DaysSpec)) {
            icalcomponent_add_property(
                event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule->c_str())));
            // A rule that never fires: its start is taken out too, so no calendar shows it.
            if (!first)
                AddTime(event, icalproperty_new_exdate(start), zone);
        }
    } else {
        const icaltimetype start = CalendarTimeOf(reminder.AlarmTime, zone);
        AddTime(event, icalproperty_new_dtstart(start), zone);
    }
    AddNudgeonFields(event, reminder);
    AddAlarms(event, reminder);
    return event;
}

} // namespace

// Only a repeating reminder with a positive RepeatEvery gets repeats. The first firing is the
// alarm itself, so the count is the day's slots minus one. For example, 4 slots every 30 minutes
// give {3, 30}. With no slots the count is 0, and NewAlarm then writes no REPEAT.
AlarmRepeat AlarmRepeatOf(const TReminder& reminder)
{
    if (reminder.Kind != rkRepeating || reminder.RepeatEvery <= 0)
        return {};
    const auto slots = static_cast<int>(SlotsOfDay(reminder).size());
    return {slots > 0 ? slots - 1 : 0, reminder.RepeatEvery};
}

// An unknown type is written as SHOW-AND-PLAY.
std::string EventName(TEventType type)
{
    switch (type) {
    case etShowOnly:
        return "SHOW";
    case etPlayOnly:
        return "PLAY";
    case etNothing:
        return "NOTHING";
    default:
        return "SHOW-AND-PLAY";
    }
}

std::string QuotedValue(std::string_view text)
{
    std::string value = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view("%\",;\\").find(c) != std::string_view::npos) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            value += escaped;
        } else {
            value += c;
        }
    }
    return value + "\"";
}

// A value not wrapped in a pair of quotes is returned as it is.
std::string UnquotedValue(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return std::string(value);
    value = value.substr(1, value.size() - 2);
    std::string text;
    // Only a % followed by two hex digits is decoded, so "a%2Cb" gives a,b, while "%zz" and a %
    // near the end stay literal.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() + 0 &&
            std::isxdigit(static_cast<unsigned char>(value[i + 1])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(value[i + 2])) != 0) {
            text += static_cast<char>(std::stoi(std::string(value.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

// 17 significant digits read back to the same double. For example, 0.1 is written as
// 0.10000000000000001.
std::string ExactNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string FileUriOf(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return {};
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 ||
            std::string_view("/-._~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

std::string PathOfFileUri(const std::string& uri)
{
    constexpr std::string_view scheme = "file://";
    if (uri.rfind(scheme, 0) != 0)
        return {};
    std::string path;
    for (std::size_t i = scheme.size(); i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size()) {
            path += static_cast<char>(std::strtol(uri.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    // "file://host/path" names another machine's file; only local ones are sounds here.
    return path.empty() || path.front() != '/' ? std::string() : path;
}

// The zone comes from LocalZoneName. Null reminders are skipped both when looking for the earliest
// time and when events are written.
std::string ExportCalendar(const ReminderList& oneTime, const ReminderList& repeating,
                           TDateTime now)
{
    const std::string zone = LocalZoneName();
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // Only one-time reminders can move `earliest` back, because repeating ones start from the date
    // of `now` on.
    TDateTime earliest = now;
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list)
            if (reminder && reminder->Kind != rkRepeating && reminder->AlarmTime < earliest)
                earliest = reminder->AlarmTime;
    if (!zone.empty()) {
        icaltimezone* builtin = icaltimezone_get_builtin_timezone(zone.c_str());
        // The built-in zone's component is cloned, and the calendar owns the clone once it is
        // added.
        icalcomponent* definition = icalcomponent_new_clone(icaltimezone_get_component(builtin));
        // The plain zone name, as other calendars write and look up zones.
        icalproperty* tzid = icalcomponent_get_first_property(definition, ICAL_TZID_PROPERTY);
        icalproperty_set_tzid(tzid, zone.c_str());
        // The zone's history from the earliest time written on, not since 1893.
        icaltimetype from = CalendarTimeOf(DateOf(earliest) - 366, "");
        from = icaltime_convert_to_zone(from, icaltimezone_get_utc_timezone());
        icaltimezone_truncate_vtimezone(definition, from, icaltime_null_time(), 1);
        icalcomponent_add_component(calendar.get(), definition);
    }
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list)
            if (reminder)
                icalcomponent_add_component(calendar.get(), EventOf(*reminder, now, zone));
    // The _r form returns a heap string that the caller frees, so it is copied into `result`
    // before std::free.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = text;
    std::free(text);
    return result;
}

} // namespace nudgeon
