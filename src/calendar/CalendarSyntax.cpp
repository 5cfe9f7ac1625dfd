/*
 * Checks an iCalendar file line by line before it is parsed, and cuts it into its top-level
 * calendars. CheckCalendarText unfolds the text into numbered content lines and splits each at its
 * name and value colon. It keeps a stack of open BEGIN components, so each END must close the
 * innermost one. It checks date, duration, repeat and rule values by property name and enclosing
 * component, and copies each line into its calendar's block. Every failure goes through Fail, so
 * each CalendarError message starts with the number of the line at fault.
 */
#include "calendar/CalendarSyntax.h"

#include "calendar/CalendarTime.h"

#include <algorithm>
#include <cctype>

namespace nudgeon {
namespace {

struct ContentLine {
    // The physical line on which the content line begins; folded lines appended to it keep this
    // number.
    int Number = 0;
    std::string Text;
};

[[noreturn]] void Fail(int line, const std::string& message)
{
    throw CalendarError("line " + std::to_string(line) + ": " + message);
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    // The cast to unsigned char keeps bytes above 127 out of the negative range that std::toupper
    // does not accept.
    std::ranges::transform(upper, upper.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Lines end with CRLF, or a lone LF or CR as some programs write; lines that begin with a
// blank continue the one before.
std::vector<ContentLine> Unfold(std::string_view text)
{
    std::vector<ContentLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Every physical line is counted, blank and folded ones included, so numbers match the
        // file: "DESCRIPTION:ab" followed by " c" becomes one line "DESCRIPTION:abc" numbered 1,
        // and the next line is numbered 3.
        ++number;
        start = end + 1;
        // A CR directly followed by LF is one line end; skipping the LF keeps it from making an
        // extra empty line.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
        // Only the one leading blank is removed; a folded line before any content line stays a
        // line of its own, and its name, starting with a blank, is then refused as a property.
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !lines.empty()) {
            lines.back().Text += line.substr(1);
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        lines.push_back({number, std::string(line)});
    }
    return lines;
}

// The position of the colon that ends the name and parameters (colons in quoted parameter
// values do not count).
std::size_t ValueColon(const std::string& line)
{
    // Each double quote toggles the quoted state, so in ATTENDEE;CN="A:B":mailto:x the colon
    // returned is the one after the closing quote.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string::npos;
}

bool IsNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

bool HasParameter(const std::string& head, std::string_view parameter)
{
    // A case-insensitive substring search for a semicolon and the parameter's exact text anywhere
    // in the name and parameters.
    return Upper(head).find(";" + std::string(parameter)) != std::string::npos;
}

// DATE or DATE-TIME values, as in DTSTART or, comma-separated, EXDATE.
void CheckDates(int line, const std::string& name, const std::string& value)
{
    std::size_t start = 0;
    // The loop runs while start <= size, so an empty value or a trailing comma yields an empty
    // piece, which is refused; "A,B" is checked as A then B.
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string one = value.substr(start, end - start);
        const icaltimetype time = icaltime_from_string(one.c_str());
        if (one.empty() || icaltime_is_null_time(time) || !IsRealTime(time))
            Fail(line, name + " \"" + one + "\" is not a valid date or date and time");
        // Later years are refused here, since the library would write them out as zeros.
        if (time.year > LastCalendarYear)
            Fail(line, name + " \"" + one + "\" is after the year " +
                           std::to_string(LastCalendarYear) + ", beyond what calendars handle");
        start = end + 1;
    }
}

void CheckDuration(int line, const std::string& name, const std::string& value)
{
    if (value.empty() ||
        icaldurationtype_is_bad_duration(icaldurationtype_from_string(value.c_str())))
        Fail(line, name + " \"" + value + "\" is not a length of time such as -PT15M");
}

void CheckRule(int line, const std::string& value, bool inTimeZone)
{
    const icalrecurrencetype rule = icalrecurrencetype_from_string(value.c_str());
    if (rule.freq == ICAL_NO_RECURRENCE)
        Fail(line, "RRULE \"" + value + "\" is not a recurrence rule");
    // Zones change their offsets once a year at most; the calendar library would spend
    // minutes expanding a zone rule that repeats every hour.
    if (inTimeZone && rule.freq != ICAL_YEARLY_RECURRENCE)
        Fail(line, "RRULE \"" + value + "\" of a time zone must repeat yearly");
    if (!icaltime_is_null_time(rule.until) && !IsRealTime(rule.until))
        Fail(line, "RRULE \"" + value + "\" ends on a date that does not exist");
}

void CheckValue(const ContentLine& line, const std::string& component, const std::string& name,
                const std::string& head, const std::string& value)
{
    static const std::vector<std::string> dated{
        "DTSTART",   "DTEND",   "DUE",           "EXDATE",  "RECURRENCE-ID",
        "COMPLETED", "DTSTAMP", "LAST-MODIFIED", "CREATED", "ACKNOWLEDGED"};
    if (std::ranges::find(dated, name) != dated.end())
        CheckDates(line.Number, name, value);
    else if (name == "RDATE" && !HasParameter(head, "VALUE=PERIOD"))
        CheckDates(line.Number, name, value);
    else if (name == "TRIGGER" && HasParameter(head, "VALUE=DATE-TIME"))
        CheckDates(line.Number, name, value);
    else if (name == "TRIGGER" || name == "DURATION")
        CheckDuration(line.Number, name, value);
    else if (name == "REPEAT" && (value.empty() || !std::ranges::all_of(value, [](char c) {
                                      return c >= '0' && c <= '9';
                                  })))
        Fail(line.Number, "REPEAT \"" + value + "\" is not a number of repeats");
    else if (name == "RRULE")
        CheckRule(line.Number, value, component == "STANDARD" || component == "DAYLIGHT");
}

} // namespace

std::vector<CalendarBlock> CheckCalendarText(std::string_view text)
{
    const std::vector<ContentLine> lines = Unfold(text);
    if (lines.empty())
        throw CalendarError("the file is empty: it holds no calendar");
    std::vector<CalendarBlock> blocks;
    // Each entry holds an open component's uppercased name and the line of its BEGIN, for the
    // mismatch and cut-short messages.
    std::vector<std::pair<std::string, int>> open;
    for (const ContentLine& line : lines) {
        const std::size_t colon = ValueColon(line.Text);
        // The name ends at the first semicolon or the value colon, whichever comes first; a
        // semicolon inside the value lies past the colon.
        const std::size_t nameEnd = std::min(colon, line.Text.find(';'));
        const std::string name = Upper(line.Text.substr(0, nameEnd));
        if (colon == std::string::npos || name.empty() ||
            !std::ranges::all_of(name, IsNameCharacter)) {
            // A bad line before any calendar has begun is reported as a file that is not iCalendar
            // at all.
            if (blocks.empty() && open.empty())
                Fail(line.Number, "this is not an iCalendar file (it must begin with "
                                  "BEGIN:VCALENDAR)");
            Fail(line.Number, "\"" + line.Text.substr(0, 60) + "\" is not a property (NAME:value)");
        }
        const std::string head = line.Text.substr(0, colon);
        const std::string value = line.Text.substr(colon + 1);
        // Outside every component only BEGIN:VCALENDAR may come; it opens a new block, so
        // back-to-back calendars each get their own, and anything else after the first is content
        // past its end.
        if (open.empty()) {
            if (name != "BEGIN" || Upper(value) != "VCALENDAR")
                Fail(line.Number, blocks.empty()
                                      ? "this is not an iCalendar file (it must begin with "
                                        "BEGIN:VCALENDAR)"
                                      : "\"" + line.Text.substr(0, 60) +
                                            "\" comes after the end of the calendar");
            blocks.emplace_back();
        }
        if (name == "BEGIN") {
            if (value.empty())
                Fail(line.Number, "BEGIN names no component");
            // Only components directly inside the calendar, where the stack holds just VCALENDAR,
            // are recorded; nested ones such as VALARM are not.
            if (open.size() == 1)
                blocks.back().ComponentLines.push_back(line.Number);
            open.emplace_back(Upper(value), line.Number);
        } else if (name == "END") {
            // open cannot be empty here: a line met with an empty stack must have been
            // BEGIN:VCALENDAR. The match ignores case.
            if (Upper(value) != open.back().first)
                Fail(line.Number, "END:" + value + " where END:" + open.back().first +
                                      " (begun on line " + std::to_string(open.back().second) +
                                      ") was expected");
            open.pop_back();
        } else {
            CheckValue(line, open.back().first, name, head, value);
        }
        // The block keeps the unfolded lines, BEGIN and END included, rejoined with CRLF.
        blocks.back().Text += line.Text;
        blocks.back().Text += "\r\n";
    }
    // An unclosed component is blamed on the last content line, naming the innermost one still
    // open.
    if (!open.empty())
        Fail(lines.back().Number, "the file ends inside " + open.back().first + " (begun on line " +
                                      std::to_string(open.back().second) +
                                      "): it may have been cut short");
    return blocks;
}

} // namespace nudgeon
