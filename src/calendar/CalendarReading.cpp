// Reading an iCalendar file's events and to-dos into reminders.
#include "calendar/CalendarExport.h"
#include "calendar/CalendarImport.h"
#include "calendar/CalendarNames.h"
#include "calendar/CalendarSyntax.h"
#include "calendar/CalendarTime.h"
#include "calendar/DaysRecurrence.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <libical/ical.h>
#include <map>
#include <optional>

namespace nudgeon {
namespace {

// How far the search for a rule's next occurrence goes before it gives up.
constexpr int OccurrenceSearchLimit = 200000;
// TDateTime values count days as a double, so a span in seconds becomes days by dividing by this:
// an alarm 3600 seconds before the event is an offset of about -0.0417 days.
constexpr double SecondsPerDay = 86400.0;
// The first whole year of the reminders' dates, which count from 30 December 1899.
constexpr int FirstYear = 1900;
// Bounds how often an alarm may repeat, where its repetitions may end, and which stored intervals
// are accepted.
constexpr int MinutesPerDay = 1440;

// Deleter for Component, so a parsed calendar is freed with icalcomponent_free when its owner
// leaves scope, including when ReadCalendar throws because the text is not a VCALENDAR.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Returns the raw value of the first X- property whose name matches exactly. A property with no
// value gives an empty string, and no such property gives nullopt, so callers can tell absent from
// empty.
std::optional<std::string> XValue(icalcomponent* component, const char* name)
{
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_X_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char* propertyName = icalproperty_get_x_name(property);
        if (propertyName != nullptr && std::string_view(propertyName) == name) {
            const char* value = icalproperty_get_x(property);
            return value != nullptr ? std::string(value) : std::string();
        }
    }
    return std::nullopt;
}

// Like XValue, but a value that is present is passed through UnquotedValue; absence stays nullopt.
std::optional<std::string> XText(icalcomponent* component, const char* name)
{
    std::optional<std::string> value = XValue(component, name);
    if (value)
        value = UnquotedValue(*value);
    return value;
}

// What the calendar library keeps of a value: it drops blanks at both ends.
std::string Trimmed(std::string text)
{
    // Pops trailing blanks, then copies from the first non-blank on, so "  a b \t" becomes "a b".
    // An empty or all-blank text becomes empty.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0)
        text.pop_back();
    const auto first =
        std::ranges::find_if(text, [](unsigned char c) { return std::isspace(c) == 0; });
    return {first, text.end()};
}

// A text as compared with what another program may have written: without control
// characters, which the calendar library drops, and without blanks at the ends.
std::string Canonical(const std::string& text)
{
    // Keeps every byte from 0x20 upward except 0x7F. Because of the unsigned cast, bytes from 0x80
    // upward (UTF-8) stay, so "Tea\tTime\r\n " becomes "TeaTime".
    std::string kept;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            kept += c;
    return Trimmed(kept);
}

// Absent and empty values give nullopt. strtod must consume the whole text, so "1.5" gives 1.5 but
// "1.5x" gives nullopt. Texts that parse to infinity or NaN are rejected by the finiteness test.
std::optional<double> XNumber(icalcomponent* component, const char* name)
{
    const std::optional<std::string> text = XValue(component, name);
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The alarms that remind (display and sound), as one reminder sees them.
struct Alarms {
    // Display and Audio are set when any alarm of that action exists, and Acknowledged when any of
    // them carries ACKNOWLEDGED, whichever alarm decides the timing.
    bool Display = false;
    bool Audio = false;
    bool Acknowledged = false;
    // The URL of the first audio alarm whose attachment is a URL; it stays empty when none is.
    std::string SoundUri;
    // The earliest alarm's offset from the event's time, or its own absolute time.
    bool Any = false;
    // Seconds from the event's start, negative for an alarm before it. It stays 0 when the
    // deciding alarm has an absolute time.
    double OffsetSeconds = 0;
    std::optional<icaltimetype> AbsoluteTime;
    // Taken from the deciding alarm only, and left at zero unless that alarm has both REPEAT and
    // DURATION.
    int Repeat = 0;
    int RepeatSeconds = 0;
};

// Walks every VALARM of the component. Alarms whose ACTION is neither DISPLAY nor AUDIO, including
// alarms without an ACTION, are ignored entirely, timing included. Flags accumulate over all
// counted alarms, while the offset, absolute time and repetition come from the single alarm that
// decides.
Alarms AlarmsOf(icalcomponent* component, double eventSeconds)
{
    Alarms alarms;
    for (icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT);
         alarm != nullptr;
         alarm = icalcomponent_get_next_component(component, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        const icalproperty_action kind =
            action != nullptr ? icalproperty_get_action(action) : ICAL_ACTION_NONE;
        if (kind != ICAL_ACTION_DISPLAY && kind != ICAL_ACTION_AUDIO)
            continue;
        (kind == ICAL_ACTION_DISPLAY ? alarms.Display : alarms.Audio) = true;
        if (icalcomponent_get_first_property(alarm, ICAL_ACKNOWLEDGED_PROPERTY) != nullptr)
            alarms.Acknowledged = true;
        // Only the first audio alarm with a URL attachment supplies the sound; later ones cannot
        // replace it.
        if (kind == ICAL_ACTION_AUDIO && alarms.SoundUri.empty())
            if (icalproperty* attach =
                    icalcomponent_get_first_property(alarm, ICAL_ATTACH_PROPERTY))
                if (icalattach* value = icalproperty_get_attach(attach);
                    value != nullptr && icalattach_get_is_url(value))
                    alarms.SoundUri = icalattach_get_url(value);
        icalproperty* triggerProperty =
            icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        // An alarm without TRIGGER still counts for the flags and the sound above, but cannot
        // decide the timing.
        if (triggerProperty == nullptr)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(triggerProperty);
        std::optional<icaltimetype> absolute;
        double offset = 0;
        if (!icaltime_is_null_time(trigger.time)) {
            absolute = trigger.time;
        } else {
            // The trigger's duration in seconds, negative before the start. RELATED=END adds the
            // event's length: for a one-hour event, a trigger of -10 minutes related to the end
            // gives -600 + 3600 = 3000 seconds after the start.
            offset = icaldurationtype_as_int(trigger.duration);
            icalparameter* related =
                icalproperty_get_first_parameter(triggerProperty, ICAL_RELATED_PARAMETER);
            if (related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END)
                offset += eventSeconds;
        }
        // The earliest alarm relative to the event decides; one at a fixed time only when
        // there is no such alarm.
        const bool decides = absolute ? !alarms.Any
                                      : !alarms.Any || alarms.AbsoluteTime.has_value() ||
                                            offset < alarms.OffsetSeconds;
        // For example, with alarms at -15 minutes, then a fixed time, then -30 minutes: the first
        // decides, the fixed one is passed over because one already decided, and -30 minutes
        // replaces -15. A fixed alarm seen first is replaced by any relative one. With equal
        // offsets the first is kept, because the comparison is strict.
        if (!decides)
            continue;
        alarms.Any = true;
        alarms.OffsetSeconds = offset;
        alarms.AbsoluteTime = absolute;
        icalproperty* repeat = icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY);
        icalproperty* duration = icalcomponent_get_first_property(alarm, ICAL_DURATION_PROPERTY);
        // DURATION is read only when Repeat is positive, and Repeat is positive only when DURATION
        // exists, so a missing DURATION is never read.
        alarms.Repeat =
            repeat != nullptr && duration != nullptr ? icalproperty_get_repeat(repeat) : 0;
        alarms.RepeatSeconds =
            alarms.Repeat > 0 ? icaldurationtype_as_int(icalproperty_get_duration(duration)) : 0;
    }
    return alarms;
}

// Both alarm kinds give etShowAndPlay, one kind gives its own type, and none gives etShowAndPlay
// unless the stored event property equals EventName(etNothing). An absent property never equals
// it.
TEventType EventTypeOf(const Alarms& alarms, icalcomponent* component)
{
    const std::optional<std::string> stored = XValue(component, EventProperty);
    if (!alarms.Display && !alarms.Audio)
        // An event without alarms is still to be reminded of, unless it was a reminder that
        // does nothing.
        return stored == EventName(etNothing) ? etNothing : etShowAndPlay;
    return alarms.Display && alarms.Audio ? etShowAndPlay
           : alarms.Display               ? etShowOnly
                                          : etPlayOnly;
}

// Keeps the stored sound path when there is no audio alarm or when the alarm's URL is that path's
// file URI. Otherwise the path is taken from the alarm's URL, so a sound changed in the calendar
// replaces the stored one.
std::string SoundOf(const Alarms& alarms, icalcomponent* component)
{
    const std::string stored = UnquotedValue(XValue(component, SoundProperty).value_or(""));
    if (!alarms.Audio || FileUriOf(stored) == alarms.SoundUri)
        return stored;
    return PathOfFileUri(alarms.SoundUri);
}

// A to-do with status COMPLETED or a COMPLETED property is done whatever its alarms say. With
// reminding alarms, only acknowledgement counts. Without them, the stored status must be exactly
// "DONE".
bool IsDone(const Alarms& alarms, icalcomponent* component)
{
    if (icalcomponent_isa(component) == ICAL_VTODO_COMPONENT &&
        (icalcomponent_get_status(component) == ICAL_STATUS_COMPLETED ||
         icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY) != nullptr))
        return true;
    if (alarms.Display || alarms.Audio)
        return alarms.Acknowledged;
    return XValue(component, StatusProperty) == "DONE";
}

// Each time is converted with its own zone before subtracting, so DTSTART 10:00 and DTEND 11:30 in
// one zone give 5400. A null time on either side gives 0, leaving the event without length.
double SecondsBetween(const icaltimetype& from, const icaltimetype& to)
{
    if (icaltime_is_null_time(from) || icaltime_is_null_time(to))
        return 0;
    return static_cast<double>(icaltime_as_timet_with_zone(to, to.zone) -
                               icaltime_as_timet_with_zone(from, from.zone));
}

// The value of the stored exact time when it still agrees with the calendar's, to the second.
TDateTime Exact(const std::optional<double>& stored, TDateTime fromCalendar)
{
    // Keeps sub-second precision that whole-second iCalendar times cannot carry. A stored
    // 45000.5000001 against 45000.5 differs by about 0.009 seconds and is kept; a time moved in
    // the calendar by a second or more takes the calendar's value.
    if (stored && std::abs(*stored - fromCalendar) * SecondsPerDay < 1.0)
        return *stored;
    return fromCalendar;
}

// Date-only and floating times count as local, UTC never does, and with no known local zone no
// zoned time does. Otherwise the TZID must equal the local zone name or end with "/" and that
// name, which also matches ids that carry the library's prefix.
bool InLocalOrFloating(const icaltimetype& time, const std::string& localZone)
{
    if (time.is_date || (time.zone == nullptr && !icaltime_is_utc(time)))
        return true;
    if (icaltime_is_utc(time) || localZone.empty())
        return false;
    const char* tzid = icaltimezone_get_tzid(const_cast<icaltimezone*>(time.zone));
    const std::string id = tzid != nullptr ? tzid : "";
    return id == localZone || id.ends_with("/" + localZone);
}

// Names the zone in a skip or fallback reason. A time with neither UTC nor a TZID yields "another
// zone's", which reads as "another zone's times" in the message.
std::string ZoneNameOf(const icaltimetype& time)
{
    if (icaltime_is_utc(time))
        return "UTC";
    const char* tzid = time.zone != nullptr
                           ? icaltimezone_get_tzid(const_cast<icaltimezone*>(time.zone))
                           : nullptr;
    if (tzid == nullptr)
        return "another zone's";
    // The calendar library names the zones it knows with a prefix of its own.
    std::string name = tzid;
    const std::string prefix = "/freeassociation.sourceforge.net/";
    if (name.starts_with(prefix))
        name.erase(0, prefix.size());
    return name;
}

// Why a reminder at `when` cannot be: before the reminders' first day or after the calendars'
// last year.
std::optional<std::string> OutOfReach(TDateTime when)
{
    // Negative day counts lie before the reminders' epoch.
    if (when < 0)
        return "it is before 30 December 1899, earlier than reminders reach";
    // IsDecodableDate is checked first so that DecodeDate is only given dates it can decode.
    if (!IsDecodableDate(when) || DecodeDate(when).year > LastCalendarYear)
        return "it is after the year " + std::to_string(LastCalendarYear) +
               ", beyond what calendars handle";
    return std::nullopt;
}

// Reads one component into one ImportItem. Read fills item_ and moves it out, so each reader
// serves a single call. Read also sets offsetDays_ before ReadRepeating and NextOccurrence use it,
// and it fills Summary and Uid before OneTimeAt copies them into a reminder.
class ComponentReader {
public:
    ComponentReader(icalcomponent* component, int line, TDateTime now, std::string localZone)
        : component_(component), now_(now), localZone_(std::move(localZone))
    {
        item_.Line = line;
    }

    ImportItem Read();

private:
    // Dropping any reminder already built ensures that a skipped item never carries one.
    ImportItem Skip(std::string reason)
    {
        item_.Fate = ImportFate::Skipped;
        item_.Reason = std::move(reason);
        item_.Reminder.reset();
        return std::move(item_);
    }
    std::unique_ptr<TReminder> OneTimeAt(TDateTime when, const Alarms& alarms) const;
    ImportItem ReadRepeating(const icaltimetype& start, const Alarms& alarms);
    ImportItem NextOccurrence(const icaltimetype& start, const Alarms& alarms, std::string why);
    std::optional<std::string> WhyNotADaysRule(std::vector<icalrecurrencetype>& rules) const;

    icalcomponent* component_;
    TDateTime now_;
    std::string localZone_;
    ImportItem item_;
    // Stays 0 until Read derives it from the deciding alarm.
    double offsetDays_ = 0;
};

// Uses item_.Summary and item_.Uid, so it must run after Read has filled them. The done status is
// set before UpdateStatus so that the update starts from it. ReservedFlag is set only by an exact
// "TRUE".
std::unique_ptr<TReminder> ComponentReader::OneTimeAt(TDateTime when, const Alarms& alarms) const
{
    auto reminder =
        TReminder::CreateOneTime(rkOneTime, when, item_.Summary, SoundOf(alarms, component_),
                                 EventTypeOf(alarms, component_));
    reminder->Uid = item_.Uid;
    reminder->ReservedFlag = XValue(component_, ReservedProperty) == "TRUE";
    if (IsDone(alarms, component_))
        reminder->Status = rsDone;
    reminder->UpdateStatus();
    return reminder;
}

// Summary, last change and UID are read before any check that skips, so skipped items still report
// them.
ImportItem ComponentReader::Read()
{
    const icalcomponent_kind kind = icalcomponent_isa(component_);
    const char* summary = icalcomponent_get_summary(component_);
    // An exported reminder without text has no SUMMARY: the calendar library drops it empty.
    const std::optional<std::string> exactText = XText(component_, TextProperty);
    // The exported exact text wins only when it reduces to the same canonical form as the
    // library's SUMMARY, so control characters and edge blanks survive a round trip, while a
    // summary edited elsewhere takes over. Without SUMMARY, an item carrying KindProperty gets an
    // empty text and any other gets "(no title)".
    if (summary != nullptr)
        item_.Summary =
            exactText && Canonical(*exactText) == Canonical(summary) ? *exactText : summary;
    else
        item_.Summary = XValue(component_, KindProperty) ? "" : "(no title)";
    // LAST-MODIFIED is tried first. DTSTAMP fills in only while LastModified is still 0, that is
    // when LAST-MODIFIED is absent or was rejected as unreal or past LastCalendarYear.
    for (const icalproperty_kind stamp : {ICAL_LASTMODIFIED_PROPERTY, ICAL_DTSTAMP_PROPERTY})
        if (icalproperty* property = icalcomponent_get_first_property(component_, stamp);
            property != nullptr && item_.LastModified == 0) {
            const icaltimetype time = stamp == ICAL_LASTMODIFIED_PROPERTY
                                          ? icalproperty_get_lastmodified(property)
                                          : icalproperty_get_dtstamp(property);
            if (IsRealTime(time) && time.year <= LastCalendarYear)
                item_.LastModified = LocalTimeOf(time, localZone_);
        }
    const char* uid = icalcomponent_get_uid(component_);
    // As the library will read it back from an export.
    item_.Uid = uid != nullptr ? Canonical(uid) : "";
    // Journals, free/busy blocks and other kinds are skipped, with the library's name of their
    // kind in the reason.
    if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT)
        return Skip(std::string("a ") + icalcomponent_kind_to_string(kind) +
                    " is not an event or a to-do");
    // Components that override a single occurrence are skipped rather than read as reminders of
    // their own.
    if (icalcomponent_get_first_property(component_, ICAL_RECURRENCEID_PROPERTY) != nullptr)
        return Skip("it changes one occurrence of a repeating event");
    if (icalcomponent_get_status(component_) == ICAL_STATUS_CANCELLED)
        return Skip("it is cancelled");
    icaltimetype start = icaltime_null_time();
    // A to-do uses DUE when it has one and DTSTART otherwise; an event always uses DTSTART.
    if (kind == ICAL_VTODO_COMPONENT &&
        icalcomponent_get_first_property(component_, ICAL_DUE_PROPERTY) != nullptr)
        start = icalcomponent_get_due(component_);
    else if (icalcomponent_get_first_property(component_, ICAL_DTSTART_PROPERTY) != nullptr)
        start = icalcomponent_get_dtstart(component_);
    if (icaltime_is_null_time(start))
        return Skip(kind == ICAL_VTODO_COMPONENT ? "the to-do has no due time"
                                                 : "the event has no start time");
    // Any RRULE or RDATE makes the component repeating. That also permits the year shift below: a
    // start in 1700 moves by (1900 - 1700 + 399) / 400 * 400 = 400 years, to 2100.
    const bool repeats =
        icalcomponent_get_first_property(component_, ICAL_RRULE_PROPERTY) != nullptr ||
        icalcomponent_get_first_property(component_, ICAL_RDATE_PROPERTY) != nullptr;
    // Birthdays are often written with a made-up early year. Every 400 years the calendar
    // repeats itself, weekdays and leap days included, so a repetition keeps its days when its
    // start moves by such steps into the years reminders reach.
    if (repeats && start.year < FirstYear)
        start.year += (FirstYear - start.year + 399) / 400 * 400;
    double eventSeconds = 0;
    // Only events have a length, taken from DTEND or DURATION, and it matters only for alarms
    // related to the end.
    if (kind == ICAL_VEVENT_COMPONENT &&
        (icalcomponent_get_first_property(component_, ICAL_DTEND_PROPERTY) != nullptr ||
         icalcomponent_get_first_property(component_, ICAL_DURATION_PROPERTY) != nullptr))
        eventSeconds = SecondsBetween(start, icalcomponent_get_dtend(component_));
    const Alarms alarms = AlarmsOf(component_, eventSeconds);
    // For example, an alarm 900 seconds before gives about -0.0104 days. A fixed-time alarm leaves
    // this 0.
    offsetDays_ = alarms.OffsetSeconds / SecondsPerDay;
    // A repeating reminder whose days rule has no RRULE (an empty or damaged one) is exported
    // without one.
    const std::optional<std::string> storedDays = XText(component_, DaysProperty);
    // A component marked "REPEATING" whose stored days yield no recurrence is read as repeating
    // even though it has neither RRULE nor RDATE.
    const bool rulelessRepeating = XValue(component_, KindProperty) == "REPEATING" &&
                                   !RecurrenceFor(storedDays.value_or("")).has_value();
    if (repeats || rulelessRepeating)
        return ReadRepeating(start, alarms);
    // A one-time reminder fires at the alarm's fixed time, or at the start shifted by the alarm's
    // offset.
    TDateTime when = alarms.AbsoluteTime ? LocalTimeOf(*alarms.AbsoluteTime, localZone_)
                                         : LocalTimeOf(start, localZone_) + offsetDays_;
    // The stored exact time describes the event itself, so it is consulted only when the firing
    // time equals the start.
    if (!alarms.AbsoluteTime && offsetDays_ == 0)
        when = Exact(XNumber(component_, TimeProperty), when);
    if (const std::optional<std::string> why = OutOfReach(when))
        return Skip(*why);
    item_.Reminder = OneTimeAt(when, alarms);
    return std::move(item_);
}

std::optional<std::string>
ComponentReader::WhyNotADaysRule(std::vector<icalrecurrencetype>& rules) const
{
    // Every RRULE goes into the caller's vector even when a reason is returned. ReadRepeating uses
    // rules.front() only when no reason came back, which means exactly one rule is present.
    for (icalproperty* property = icalcomponent_get_first_property(component_, ICAL_RRULE_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(component_, ICAL_RRULE_PROPERTY))
        rules.push_back(icalproperty_get_rrule(property));
    // No RRULE here means the repetition comes only from RDATE.
    if (rules.size() != 1)
        return rules.empty() ? "it repeats on dates listed one by one"
                             : "it repeats by several rules";
    if (icalcomponent_get_first_property(component_, ICAL_RDATE_PROPERTY) != nullptr)
        return "it adds dates listed one by one";
    return std::nullopt;
}

// Tries to express the component as a repeating reminder. Each case that a days rule or its alarm
// repetition cannot express falls back to NextOccurrence, which yields a one-time reminder at the
// next firing. Ruleless components skip the checks that are about the calendar's own rule and
// zone.
ImportItem ComponentReader::ReadRepeating(const icaltimetype& start, const Alarms& alarms)
{
    std::vector<icalrecurrencetype> rules;
    const std::optional<std::string> storedDays = XText(component_, DaysProperty);
    const bool ruleless =
        icalcomponent_get_first_property(component_, ICAL_RRULE_PROPERTY) == nullptr &&
        icalcomponent_get_first_property(component_, ICAL_RDATE_PROPERTY) == nullptr;
    // For ruleless components the reason only says there is no rule, so it is ignored and the
    // stored days are used instead.
    if (std::optional<std::string> why = WhyNotADaysRule(rules); why && !ruleless)
        return NextOccurrence(start, alarms, *why);
    if (alarms.AbsoluteTime)
        return NextOccurrence(start, alarms, "its alarm is set to one date and time");
    const TDateTime startLocal = LocalTimeOf(start, localZone_);
    const TDateTime firstFiring = startLocal + offsetDays_;
    // An event at 00:10 with an alarm 15 minutes before would fire at 23:55 the day before, a date
    // the days rule would not list.
    if (DateOf(firstFiring) != DateOf(startLocal))
        return NextOccurrence(start, alarms, "its alarm falls on another day than the event");
    std::string why;
    // Ruleless components take their stored days text as it is, empty when missing. Otherwise
    // DaysSpecFor translates the single rule from the start's date and fills why when it cannot.
    std::optional<std::string> days = ruleless
                                          ? std::optional(storedDays.value_or(""))
                                          : DaysSpecFor(rules.front(), DateOf(startLocal), why);
    // The exact days rule of an exported reminder, while the calendar's rule still says it.
    const bool exdates =
        icalcomponent_get_first_property(component_, ICAL_EXDATE_PROPERTY) != nullptr;
    // Both rules are compared as the library writes them out, so differences only in how the text
    // was spelled do not count. The stored days also need EXDATE to be present exactly when
    // FirstDayOn finds no day from now. Both strings are owned by the caller and freed here.
    if (storedDays && !ruleless) {
        const std::optional<std::string> storedRule = RecurrenceFor(*storedDays);
        icalrecurrencetype stored = icalrecurrencetype_from_string(storedRule.value_or("").c_str());
        char* storedText = storedRule ? icalrecurrencetype_as_string_r(&stored) : nullptr;
        char* fileText = icalrecurrencetype_as_string_r(&rules.front());
        const bool same = storedText != nullptr && fileText != nullptr &&
                          std::string_view(storedText) == fileText &&
                          exdates == !FirstDayOn(*storedDays, now_).has_value();
        std::free(storedText);
        std::free(fileText);
        if (same)
            days = storedDays;
    } else if (days && exdates) {
        // Without stored days, a translated rule cannot leave dates out, so any EXDATE forces the
        // fallback.
        days.reset();
        why = "it leaves out some of its dates";
    }
    if (!days)
        return NextOccurrence(start, alarms, why);
    // A zoned rule that is not in the local zone would drift by an hour across daylight saving
    // changes if it were kept as local days.
    if (!ruleless && !InLocalOrFloating(start, localZone_))
        return NextOccurrence(start, alarms,
                              "its times are " + ZoneNameOf(start) +
                                  " times, which daylight saving moves against local time");
    // The time of day of the first firing, or the stored exact one while it agrees to the second.
    TDateTime startTime = Exact(XNumber(component_, TimeProperty), TimeOf(firstFiring));
    int every = 0;
    bool hasUntil = false;
    TDateTime endTime = 0;
    // REPEAT 3 with DURATION 300 seconds gives every = 5 and an end 15 minutes after the start
    // time. With every = 1 a minute is taken off, so 10 repeats end 9 minutes after. Starting at
    // 23:50, 3 × 5 minutes ends at 00:05, which is at or past 1.0 and falls back.
    if (alarms.Repeat > 0) {
        if (alarms.RepeatSeconds < 60 || alarms.RepeatSeconds % 60 != 0)
            return NextOccurrence(start, alarms, "its alarm repeats at other than whole minutes");
        every = alarms.RepeatSeconds / 60;
        // The product is formed in long long so that a huge REPEAT cannot overflow int before the
        // comparison.
        if (static_cast<long long>(alarms.Repeat) * every >= MinutesPerDay)
            return NextOccurrence(start, alarms, "its alarm repeats past midnight");
        hasUntil = true;
        endTime = AddMinutes(alarms.Repeat * every - (every == 1 ? 1 : 0), startTime);
        if (endTime >= 1.0)
            return NextOccurrence(start, alarms, "its alarm repeats past midnight");
    }
    auto reminder = TReminder::CreateRepeating(rkRepeating, startTime, hasUntil, endTime, *days,
                                               every, item_.Summary, SoundOf(alarms, component_),
                                               EventTypeOf(alarms, component_));
    // The exact interval and end of an exported reminder, while its alarms still say them.
    const std::optional<double> storedEvery = XNumber(component_, EveryProperty);
    const std::optional<double> storedEnd = XNumber(component_, UntilProperty);
    const std::optional<std::string> storedHasUntil = XValue(component_, HasUntilProperty);
    // The stored interval, end and end flag are all required, and the interval must be a whole
    // number of minutes from 0 to 1440. The candidate is adopted only when AlarmRepeatOf gives
    // back exactly the alarm's count and minutes, so alarms edited elsewhere win.
    if (storedEvery && storedEnd && storedHasUntil && *storedEvery >= 0 &&
        *storedEvery <= MinutesPerDay && *storedEvery == std::trunc(*storedEvery)) {
        TReminder candidate = *reminder;
        candidate.RepeatEvery = static_cast<std::int32_t>(*storedEvery);
        candidate.HasUntil = *storedHasUntil == "TRUE";
        candidate.EndTime = *storedEnd;
        if (AlarmRepeatOf(candidate) == AlarmRepeat{alarms.Repeat, alarms.RepeatSeconds / 60})
            *reminder = candidate;
    }
    reminder->Uid = item_.Uid;
    reminder->ReservedFlag = XValue(component_, ReservedProperty) == "TRUE";
    // Computes the first firing from the finished rule, after the stored values have possibly been
    // applied.
    reminder->UpdateNextOccurrenceAfresh();
    item_.Reminder = std::move(reminder);
    return std::move(item_);
}

// A local date-time value as a time of the event's zone, for comparing with its occurrences.
icaltimetype InZoneOf(TDateTime local, const icaltimetype& like)
{
    // Date-only and floating starts compare in local wall time. UTC and zoned starts convert the
    // same instant through Unix seconds into their own zone.
    if (like.is_date || (like.zone == nullptr && !icaltime_is_utc(like)))
        return CalendarTimeOf(local, "");
    const icaltimezone* zone = icaltime_is_utc(like) ? icaltimezone_get_utc_timezone() : like.zone;
    return icaltime_from_timet_with_zone(static_cast<time_t>(UnixSecondsOf(local)), 0,
                                         const_cast<icaltimezone*>(zone));
}

// Sets the fate and reason first; Skip may replace both when nothing usable is found. Candidates
// are the start, each RDATE and each RRULE's first firing past now, minus EXDATEs. The earliest
// firing strictly after now wins, with the alarm's offset added to each occurrence.
ImportItem ComponentReader::NextOccurrence(const icaltimetype& start, const Alarms& alarms,
                                           std::string why)
{
    item_.Fate = ImportFate::NextOccurrence;
    item_.Reason = std::move(why);
    std::vector<icaltimetype> excluded;
    for (icalproperty* property =
             icalcomponent_get_first_property(component_, ICAL_EXDATE_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(component_, ICAL_EXDATE_PROPERTY))
        excluded.push_back(icalproperty_get_exdate(property));
    // A date-only EXDATE excludes every occurrence on its day; a date-time EXDATE excludes only
    // its exact instant.
    const auto isExcluded = [&](const icaltimetype& time) {
        for (const icaltimetype& exdate : excluded)
            if (exdate.is_date ? icaltime_compare_date_only(exdate, time) == 0
                               : icaltime_compare(exdate, time) == 0)
                return true;
        return false;
    };
    // Occurrences are found from a little before now: an alarm set before the event moves
    // its reminder earlier than the occurrence.
    const TDateTime from = now_ - std::max(0.0, -offsetDays_);
    std::optional<TDateTime> next;
    const auto consider = [&](const icaltimetype& occurrence) {
        if (isExcluded(occurrence))
            return;
        const TDateTime when = LocalTimeOf(occurrence, localZone_) + offsetDays_;
        if (when > now_ && (!next || when < *next))
            next = when;
    };
    consider(start);
    for (icalproperty* property = icalcomponent_get_first_property(component_, ICAL_RDATE_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(component_, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype date = icalproperty_get_rdate(property);
        // A period RDATE counts by its start. A floating RDATE takes the event's zone, as its
        // start would.
        icaltimetype time = icaltime_is_null_time(date.time) ? date.period.start : date.time;
        if (time.zone == nullptr && !icaltime_is_utc(time))
            time.zone = start.zone;
        consider(time);
    }
    for (icalproperty* property = icalcomponent_get_first_property(component_, ICAL_RRULE_PROPERTY);
         property != nullptr;
         property = icalcomponent_get_next_property(component_, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(property);
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start);
        if (iterator == nullptr)
            continue;
        // Rules with COUNT are walked from their first occurrence, since their limit counts from
        // there. Other rules jump to one day before `from`, and only when that lies after the
        // start.
        if (rule.count == 0) {
            const icaltimetype jump = InZoneOf(from - 1, start);
            if (icaltime_compare(jump, start) > 0)
                icalrecur_iterator_set_start(iterator, jump);
        }
        // The search stops after OccurrenceSearchLimit steps, so a rule whose firings past now lie
        // beyond that many occurrences contributes none.
        for (int step = 0; step < OccurrenceSearchLimit; ++step) {
            icaltimetype occurrence = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(occurrence))
                break;
            // Occurrences are given the start's zone before their local time is taken.
            occurrence.zone = start.zone;
            if (isExcluded(occurrence))
                continue;
            const TDateTime when = LocalTimeOf(occurrence, localZone_) + offsetDays_;
            // The offset is the same for every occurrence, so the first firing past now is this
            // rule's earliest and the walk can stop.
            if (when > now_) {
                if (!next || when < *next)
                    next = when;
                break;
            }
        }
        icalrecur_iterator_free(iterator);
    }
    if (!next)
        return Skip("it repeats, but has no occurrence left");
    if (const std::optional<std::string> beyond = OutOfReach(*next))
        return Skip(*beyond);
    item_.Reminder = OneTimeAt(*next, alarms);
    return std::move(item_);
}

// Components with the same UID and no RECURRENCE-ID: a file that holds one event twice.
void MarkDuplicates(std::vector<ImportItem>& items)
{
    // The first non-skipped item with a UID keeps it; later ones are skipped and name that item's
    // line. Content UIDs are already filled in by the time this runs, so two identical components
    // without a UID also collide.
    std::map<std::string, int> firstLine;
    for (ImportItem& item : items) {
        if (item.Uid.empty() || item.Fate == ImportFate::Skipped)
            continue;
        const auto [found, inserted] = firstLine.emplace(item.Uid, item.Line);
        if (inserted)
            continue;
        item.Fate = ImportFate::Skipped;
        item.Reason = "it has the same UID as the event on line " + std::to_string(found->second);
        item.Reminder.reset();
    }
}

// The UID of an event that has none: the same for the same event, so a second import of the
// file finds the reminders of the first.
std::string UidOfContent(icalcomponent* component)
{
    // Hashes the component as the library writes it out, one byte at a time, with an XOR followed
    // by a multiply that wraps in 64 bits. The same text always gives the same UID.
    char* text = icalcomponent_as_ical_string_r(component);
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char* c = text; *c != '\0'; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ULL;
    std::free(text);
    // The 15-character prefix plus 16 hex digits and the terminator fit in 40 bytes.
    char uid[40];
    std::snprintf(uid, sizeof uid, "nudgeon-import-%016llx", static_cast<unsigned long long>(hash));
    return uid;
}

} // namespace

// Each block from CheckCalendarText is parsed separately. A block that does not parse to a
// VCALENDAR throws CalendarError naming its first component line, which ends the whole read.
// Timezones produce no item; every other top-level component yields one, whether read or skipped.
std::vector<ImportItem> ReadCalendar(std::string_view text, TDateTime now)
{
    const std::vector<CalendarBlock> blocks = CheckCalendarText(text);
    const std::string localZone = LocalZoneName();
    std::vector<ImportItem> items;
    for (const CalendarBlock& block : blocks) {
        Component calendar(icalparser_parse_string(block.Text.c_str()));
        if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
            throw CalendarError(
                "line " +
                std::to_string(block.ComponentLines.empty() ? 1 : block.ComponentLines.front()) +
                ": the calendar cannot be read");
        // Counts every top-level component, timezones included, to pick that component's line from
        // ComponentLines; 0 when the index runs past the list.
        std::size_t index = 0;
        for (icalcomponent* component =
                 icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT);
             component != nullptr;
             component = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT),
                            ++index) {
            const int line = index < block.ComponentLines.size() ? block.ComponentLines[index] : 0;
            const icalcomponent_kind kind = icalcomponent_isa(component);
            if (kind == ICAL_VTIMEZONE_COMPONENT)
                continue;
            ImportItem item = ComponentReader(component, line, now, localZone).Read();
            // Every item that was not skipped came with a reminder, so its UID can be set there as
            // well.
            if (item.Uid.empty() && item.Fate != ImportFate::Skipped) {
                item.Uid = UidOfContent(component);
                item.Reminder->Uid = item.Uid;
            }
            items.push_back(std::move(item));
        }
    }
    // Runs after all blocks, so duplicates are found across blocks as well as within one.
    MarkDuplicates(items);
    return items;
}

} // namespace nudgeon
