/*
 * Turns the words after the program's name into a ScriptCommand, or into a message for the user.
 * Parse looks up the first word among the verbs. A Words object then hands out the remaining words
 * as each verb's reader asks for them, as positional words, options with their values, and flags,
 * removing each one once it is taken. The number, time, length, weekday and event readers throw
 * BadInput naming the option, the word and the accepted form, and ParseScriptCommand catches it
 * and returns that message in place of a command. Any word no reader took makes the whole command
 * fail, so nothing is carried out from half-understood input.
 */
#include "script/ScriptCommand.h"

#include "rules/RepeatingEditorRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string_view>

namespace nudgeon {
namespace {

// A bad word: its message goes to the user as it stands.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Indexed by weekday with Sunday at 0: the position of a name is the weekday number that Weekday
// returns and that DaysRule uses to index its Days array.
constexpr std::array<std::string_view, 7> WeekdayNames{"sun", "mon", "tue", "wed",
                                                       "thu", "fri", "sat"};

// The first word selects the verb, and IsScriptCommand consults the same table, so a word missing
// here makes IsScriptCommand answer false.
const std::map<std::string_view, ScriptVerb> Verbs{
    {"add", ScriptVerb::Add},       {"add-repeating", ScriptVerb::AddRepeating},
    {"list", ScriptVerb::List},     {"next", ScriptVerb::Next},
    {"done", ScriptVerb::Done},     {"delete", ScriptVerb::Delete},
    {"snooze", ScriptVerb::Snooze}, {"purge", ScriptVerb::Purge},
    {"import", ScriptVerb::Import}, {"export", ScriptVerb::Export},
    {"sync", ScriptVerb::Sync},     {"--help", ScriptVerb::Help},
    {"-h", ScriptVerb::Help},       {"--version", ScriptVerb::Version}};

std::optional<int> WholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be read: "12x" fails the end check, an empty text is refused outright,
    // and a value beyond int fails by the error; from_chars takes a leading minus but no plus sign
    // or spaces.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Reads a whole number in [minimum, maximum], both ends included; NumberIn("--month", "13", 1, 12)
// throws "--month "13": a whole number from 1 to 12".
int NumberIn(std::string_view option, std::string_view text, int minimum, int maximum)
{
    const std::optional<int> value = WholeNumber(text);
    if (!value || *value < minimum || *value > maximum)
        throw BadInput(std::string(option) + " \"" + std::string(text) +
                       "\": a whole number from " + std::to_string(minimum) + " to " +
                       std::to_string(maximum));
    return *value;
}

// "18:00" or "9:05": a time of day.
std::optional<TDateTime> ClockTime(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // One or two hour characters and exactly two minute characters: "9:05" has the colon at 1 and
    // 3 characters from it to the end, while "9:5", ":30" and "123:00" are refused by position
    // alone.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() - colon != 3)
        return std::nullopt;
    const std::optional<int> hour = WholeNumber(text.substr(0, colon));
    const std::optional<int> minute = WholeNumber(text.substr(colon + 1));
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    return EncodeTime(*hour, *minute);
}

// Throws for anything ClockTime refuses, naming the option the caller gives.
TDateTime TimeOfDay(std::string_view option, std::string_view text)
{
    if (const std::optional<TDateTime> time = ClockTime(text))
        return *time;
    throw BadInput(std::string(option) + " \"" + std::string(text) +
                   "\": a time of day such as 09:00 or 18:30");
}

// "2026-12-24 18:00", or "18:00" for today or, once passed, tomorrow.
TDateTime DueAt(std::string_view text, TDateTime now)
{
    const std::string form = "--at \"" + std::string(text) +
                             "\": a date and time such as \"2026-12-24 18:00\", or a time such "
                             "as 18:00";
    // A bare time is placed at its next occurrence: at 19:00, "18:00" gives tomorrow 18:00 and
    // "20:00" gives today; a time equal to now also moves to tomorrow, since only a later one
    // stays today.
    if (const std::optional<TDateTime> time = ClockTime(text)) {
        const TDateTime today = DateOf(now) + *time;
        return today > now ? today : today + 1;
    }
    // The date form is checked by position: four year characters, a dash, two month characters, a
    // dash, two day characters and a space. The rest must be a clock time that ClockTime takes
    // whole, so nothing may follow it.
    if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ')
        throw BadInput(form);
    const std::optional<int> year = WholeNumber(text.substr(0, 4));
    const std::optional<int> month = WholeNumber(text.substr(5, 2));
    const std::optional<int> day = WholeNumber(text.substr(8, 2));
    const std::optional<TDateTime> time = ClockTime(text.substr(11));
    if (!year || !month || !day || !time)
        throw BadInput(form);
    TDateTime date = 0;
    // A date that does not exist, such as 2026-02-30, passes the form but is refused here with its
    // own message.
    if (!TryEncodeDate(*year, *month, *day, date))
        throw BadInput("--at \"" + std::string(text) + "\": no such date");
    return date + *time;
}

// "25m", "2h", "1d" or a number of minutes.
int Minutes(std::string_view option, std::string_view text)
{
    const std::string form =
        std::string(option) + " \"" + std::string(text) + "\": a length such as 25m, 2h or 1d";
    if (text.empty())
        throw BadInput(form);
    int unit = 1;
    std::string_view number = text;
    // A trailing m, h or d sets the minutes per unit, and a bare number is minutes, so "90" and
    // "90m" mean the same; "2h" gives 2 × 60 = 120.
    if (text.back() == 'm' || text.back() == 'h' || text.back() == 'd') {
        unit = text.back() == 'm' ? 1 : text.back() == 'h' ? 60 : 1440;
        number.remove_suffix(1);
    }
    // The upper bound is 366 days in the given unit: 527040 for minutes, 8784 for hours and 366
    // for days, so the product never exceeds 527040 minutes, and zero or a minus sign is refused.
    const std::optional<int> value = WholeNumber(number);
    // Up to a year: a snooze longer than that is a typing error.
    if (!value || *value < 1 || *value > 366 * 1440 / unit)
        throw BadInput(form);
    return *value * unit;
}

int Weekday(std::string_view text)
{
    // The name must match exactly, in lower case; its index is the weekday number, from sun 0 to
    // sat 6.
    const auto found = std::ranges::find(WeekdayNames, text);
    if (found == WeekdayNames.end())
        throw BadInput("--weekday \"" + std::string(text) +
                       "\": one of sun, mon, tue, wed, "
                       "thu, fri, sat");
    return static_cast<int>(found - WeekdayNames.begin());
}

// Maps the --event word onto the event types; any other word throws.
TEventType EventType(std::string_view text)
{
    if (text == "both")
        return etShowAndPlay;
    if (text == "show")
        return etShowOnly;
    if (text == "play")
        return etPlayOnly;
    if (text == "nothing")
        return etNothing;
    throw BadInput("--event \"" + std::string(text) + "\": one of show, play, both, nothing");
}

// The words after the verb: the positional ones and the options with their values.
class Words {
public:
    // Copies the words without the first one, the verb. Every reader removes what it takes, so a
    // second copy of an option stays behind and is refused by ExpectNoMore.
    explicit Words(const std::vector<std::string>& words) : words_(words.begin() + 1, words.end())
    {}

    // Returns and removes the first word that does not start with "--", stepping over the value
    // that follows any valued option. In `add --at 18:00 "Tea"` the text is "Tea", not "18:00",
    // and a word with a single leading dash counts as positional.
    std::optional<std::string> Positional()
    {
        for (auto it = words_.begin(); it != words_.end(); ++it) {
            if (it->rfind("--", 0) != 0) {
                std::string word = *it;
                // The word is copied before the erase invalidates the iterator, and the loop
                // returns at once.
                words_.erase(it);
                return word;
            }
            // Skip an option's value.
            if (IsValued(*it) && it + 1 != words_.end())
                ++it;
        }
        return std::nullopt;
    }
    // Finds the first copy of the option and removes it together with the word after it, which is
    // returned as is, even if it starts with "--"; an option given as the last word throws.
    std::optional<std::string> Value(std::string_view option)
    {
        const auto it = std::ranges::find(words_, option);
        if (it == words_.end())
            return std::nullopt;
        if (it + 1 == words_.end())
            throw BadInput(std::string(option) + " needs a value");
        std::string value = *(it + 1);
        words_.erase(it, it + 2);
        return value;
    }
    // Removes the first copy of the flag and reports whether it was there.
    bool Flag(std::string_view option)
    {
        const auto it = std::ranges::find(words_, option);
        if (it == words_.end())
            return false;
        words_.erase(it);
        return true;
    }
    // Whatever is left was not understood.
    void ExpectNoMore() const
    {
        if (!words_.empty())
            throw BadInput("\"" + words_.front() + "\" is not understood here; see --help");
    }

private:
    // The options that carry a value, so that Positional steps over their values. A valued option
    // missing from this list would have its value taken as a positional word.
    static bool IsValued(const std::string& option)
    {
        static const std::array<std::string_view, 17> valued{
            "--at",    "--in",  "--sound",        "--event",       "--days",    "--time",
            "--month", "--nth", "--day-of-month", "--day-of-year", "--weekday", "--every",
            "--until", "--for", "--server",       "--user",        "--calendar"};
        return std::ranges::find(valued, option) != valued.end();
    }

    std::vector<std::string> words_;
};

// The first positional word, read as an ID from 1 to the largest int and cast to unsigned only
// once it is in range.
std::uint32_t IdOf(Words& words)
{
    const std::optional<std::string> text = words.Positional();
    if (!text)
        throw BadInput("a reminder's number is needed, as `nudgeon list` shows it");
    return static_cast<std::uint32_t>(NumberIn("ID", *text, 1, 2147483647));
}

// Builds the days rule text through MakeDaysString. Every days option is taken before any is
// judged, so the combination is checked as a whole: exactly one of --days, --day-of-month,
// --day-of-year or --nth/--last. --nth together with --last counts as one rule here and is refused
// further down.
std::string DaysRule(Words& words)
{
    TRecurrenceChoice choice;
    const std::optional<std::string> days = words.Value("--days");
    const std::optional<std::string> dayOfMonth = words.Value("--day-of-month");
    const std::optional<std::string> dayOfYear = words.Value("--day-of-year");
    const std::optional<std::string> nth = words.Value("--nth");
    const bool last = words.Flag("--last");
    const std::optional<std::string> weekday = words.Value("--weekday");
    const std::optional<std::string> month = words.Value("--month");
    const int rules = int(days.has_value()) + int(dayOfMonth.has_value()) +
                      int(dayOfYear.has_value()) + int(nth.has_value() || last);
    if (rules != 1)
        throw BadInput("one days rule is needed: --days mon,wed,fri | --day-of-month 15 | "
                       "--day-of-year 60 | --nth 2 --weekday tue | --last --weekday fri");
    if (weekday && !(nth || last))
        throw BadInput("--weekday goes with --nth or --last");
    if (month && !(dayOfMonth || nth || last))
        throw BadInput("--month goes with --day-of-month, --nth or --last");
    // --month is checked whenever it is given, and 0 is passed on when it is absent.
    const int monthNumber = month ? NumberIn("--month", *month, 1, 12) : 0;
    if (days) {
        choice.Type = TRecurType::rtDayOfWeek;
        choice.Days.fill(false);
        std::string_view rest = *days;
        // Splits on commas, and each piece must be a weekday name. A repeated name sets the same
        // day again, an empty piece such as the middle of "mon,,fri" throws, and the piece after
        // the last comma ends the loop.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            const std::string_view name = rest.substr(0, comma);
            const auto found = std::ranges::find(WeekdayNames, name);
            if (found == WeekdayNames.end())
                throw BadInput("--days \"" + *days + "\": weekdays such as mon,wed,fri");
            choice.Days[static_cast<std::size_t>(found - WeekdayNames.begin())] = true;
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    } else if (dayOfMonth) {
        choice.Type = TRecurType::rtDayOfMonth;
        choice.DayOfMonthDay =
            NumberIn("--day-of-month", *dayOfMonth, DayOfMonthMin, DayOfMonthMax);
        choice.DayOfMonthMonth = monthNumber;
    } else if (dayOfYear) {
        choice.Type = TRecurType::rtDayOfYear;
        choice.DayOfYearDay = NumberIn("--day-of-year", *dayOfYear, DayOfYearMin, DayOfYearMax);
    } else {
        if (!weekday)
            throw BadInput(std::string(last ? "--last" : "--nth") + " needs --weekday");
        if (nth && last)
            throw BadInput("--nth and --last exclude each other");
        choice.Type = TRecurType::rtSpecial;
        // --nth counts from 1 on the command line and from 0 in the choice, so --nth 2 gives 1;
        // --last takes the final occurrence entry, OccurrenceEntries - 1.
        choice.SpecialOccurrance = last ? OccurrenceEntries - 1 : NumberIn("--nth", *nth, 1, 5) - 1;
        choice.SpecialDayOfWeek = Weekday(*weekday);
        choice.SpecialMonth = monthNumber;
    }
    // MakeDaysString judges the whole choice, and its message reaches the user unchanged when it
    // refuses.
    const TDaysStringResult rule = MakeDaysString(choice);
    if (!rule.Valid)
        throw BadInput(std::string(rule.Message));
    return rule.DaysSpec;
}

// Optional for both add verbs; an absent option leaves ScriptCommand's default.
void ReadSoundAndEvent(Words& words, ScriptCommand& command)
{
    if (const std::optional<std::string> sound = words.Value("--sound"))
        command.Sound = *sound;
    if (const std::optional<std::string> event = words.Value("--event"))
        command.Event = EventType(*event);
}

// The first positional word; an empty quoted text is refused just as a missing one is.
std::string TextOf(Words& words)
{
    const std::optional<std::string> text = words.Positional();
    if (!text || text->empty())
        throw BadInput("the reminder's text is needed, e.g. nudgeon add \"Call Bob\" --in 25m");
    return *text;
}

// An empty word list gives a default command, whose verb is Help. Otherwise each verb's readers
// run, and ExpectNoMore then refuses any word left over, including a repeated option or a word
// after --help.
ScriptCommand Parse(const std::vector<std::string>& all, TDateTime now)
{
    if (all.empty())
        return {};
    const auto verb = Verbs.find(all.front());
    if (verb == Verbs.end())
        throw BadInput("\"" + all.front() + "\" is not a command; see --help");
    ScriptCommand command;
    command.Verb = verb->second;
    Words words(all);
    switch (command.Verb) {
    case ScriptVerb::Help:
    case ScriptVerb::Version:
        break;
    case ScriptVerb::Add: {
        command.Text = TextOf(words);
        const std::optional<std::string> at = words.Value("--at");
        const std::optional<std::string> in = words.Value("--in");
        // Exactly one of --at and --in is allowed, and both or neither throws; --in 25m at 10:00
        // gives 10:25.
        if (at.has_value() == in.has_value())
            throw BadInput("add needs one of --at \"2026-12-24 18:00\", --at 18:00 or --in 25m");
        command.At = at ? DueAt(*at, now) : AddMinutes(Minutes("--in", *in), now);
        ReadSoundAndEvent(words, command);
        break;
    }
    case ScriptVerb::AddRepeating: {
        command.Text = TextOf(words);
        command.Days = DaysRule(words);
        const std::optional<std::string> time = words.Value("--time");
        if (!time)
            throw BadInput("add-repeating needs --time, e.g. --time 09:00");
        command.Start = TimeOfDay("--time", *time);
        if (const std::optional<std::string> every = words.Value("--every"))
            command.Every = NumberIn("--every", *every, RepeatEveryMin, RepeatEveryMax);
        // --until needs --every and must be later than --time on the same day, so --time 09:00
        // --until 09:00 throws.
        if (const std::optional<std::string> until = words.Value("--until")) {
            if (command.Every == 0)
                throw BadInput("--until goes with --every");
            command.HasUntil = true;
            command.Until = TimeOfDay("--until", *until);
            if (command.Until <= command.Start)
                throw BadInput("--until \"" + *until + "\": a time after --time");
        }
        ReadSoundAndEvent(words, command);
        break;
    }
    case ScriptVerb::List:
        command.Repeating = words.Flag("--repeating");
        command.Json = words.Flag("--json");
        break;
    case ScriptVerb::Next:
        // The optional count is taken before --json, but Positional skips words that start with
        // "--", so the two may come in either order.
        if (const std::optional<std::string> count = words.Positional())
            command.Count = NumberIn("N", *count, 1, 1000);
        command.Json = words.Flag("--json");
        break;
    case ScriptVerb::Done:
    case ScriptVerb::Delete:
        command.Id = IdOf(words);
        break;
    case ScriptVerb::Snooze:
        command.Id = IdOf(words);
        // Without --for, the snooze length stays ScriptCommand's default.
        if (const std::optional<std::string> length = words.Value("--for"))
            command.Minutes = Minutes("--for", *length);
        break;
    case ScriptVerb::Import:
    case ScriptVerb::Export: {
        const std::optional<std::string> file = words.Positional();
        if (!file || file->empty())
            throw BadInput(std::string(command.Verb == ScriptVerb::Import ? "import" : "export") +
                           " needs the iCalendar file, e.g. reminders.ics");
        std::error_code error;
        // The error_code form of absolute does not throw; when it fails, the path is kept as
        // typed.
        const std::filesystem::path absolute = std::filesystem::absolute(*file, error);
        command.File = error ? *file : absolute.string();
        if (command.Verb == ScriptVerb::Import) {
            // --dry-run and --exact-only are read only for import, so after export they are left
            // over and refused.
            command.DryRun = words.Flag("--dry-run");
            command.ExactOnly = words.Flag("--exact-only");
        }
        break;
    }
    case ScriptVerb::Sync:
        command.Server = words.Value("--server").value_or("");
        command.User = words.Value("--user").value_or("");
        command.Calendar = words.Value("--calendar").value_or("");
        if (!command.Server.empty() && command.Server.rfind("http://", 0) != 0 &&
            command.Server.rfind("https://", 0) != 0)
            throw BadInput("--server \"" + command.Server +
                           "\": the server's address, such as https://dav.example.com/");
        break;
    case ScriptVerb::Purge: {
        const bool done = words.Flag("--done");
        const bool expired = words.Flag("--expired");
        // Exactly one of the two flags is allowed: neither or both throws.
        if (done == expired)
            throw BadInput("purge needs one of --done or --expired");
        command.PurgeStatus = done ? rsDone : rsExpired;
        break;
    }
    }
    words.ExpectNoMore();
    return command;
}

} // namespace

// True for every verb in the table, --help and --version included, without reading any later word.
bool IsScriptCommand(const std::vector<std::string>& words)
{
    return !words.empty() && Verbs.contains(words.front());
}

ScriptParse ParseScriptCommand(const std::vector<std::string>& words, TDateTime now)
{
    // Only BadInput is turned into a message, and on success Error is left empty.
    try {
        return {Parse(words, now), {}};
    } catch (const BadInput& error) {
        return {std::nullopt, error.what()};
    }
}

std::string ScriptUsage()
{
    return "Usage: nudgeon [COMMAND [ARGUMENTS]]\n"
           "Without a command, the reminder windows open.\n\n"
           "  add TEXT --at \"YYYY-MM-DD HH:MM\" | --at HH:MM | --in 25m|2h|1d\n"
           "      [--sound FILE] [--event show|play|both|nothing]\n"
           "  add-repeating TEXT --time HH:MM [--every MINUTES [--until HH:MM]]\n"
           "      --days mon,wed,fri | --day-of-month 15 [--month 3] | --day-of-year 60\n"
           "      | --nth 2 --weekday tue [--month 3] | --last --weekday fri [--month 3]\n"
           "      [--sound FILE] [--event show|play|both|nothing]\n"
           "  list [--repeating] [--json]   the reminders with their numbers\n"
           "  next [N] [--json]             the next N firings of both lists\n"
           "  done ID | delete ID | snooze ID [--for 10m]\n"
           "  purge --done | --expired\n"
           "  export FILE.ics               both lists as an iCalendar file\n"
           "  import FILE.ics [--dry-run] [--exact-only]\n"
           "      events and to-dos as reminders; those that repeat in a way the days rules\n"
           "      cannot give come in for their next occurrence, or not at all with\n"
           "      --exact-only; --dry-run only tells what would happen\n"
           "  sync [--server URL --user NAME] [--calendar NAME]\n"
           "      both lists with a CalDAV calendar (the options are kept for next time;\n"
           "      the password comes from NUDGEON_SYNC_PASSWORD or the desktop's keyring)\n"
           "  --help, --version\n\n"
           "When Nudgeon runs, the command is handed to it; otherwise the data file is edited\n"
           "directly. Bad input exits with 2 and changes nothing.\n";
}

} // namespace nudgeon
