/*
 * Runs the calendar export and import script commands and passes every other verb to
 * RunScriptCommand. Export first gives UIDs to reminders that lack them and tries to save them,
 * then writes the calendar text through a ReplacingFile that is committed at the end, and counts
 * the non-null reminders. Import reads the file whole, turns it into items with ReadCalendar and
 * applies them with ApplyImport, where ExactOnly and DryRun switch its two options. A calendar
 * that cannot be parsed gives ScriptBadInput; any other exception gives ScriptFailed.
 */
#include "calendar/CalendarScript.h"

#include "calendar/CalendarExport.h"
#include "calendar/CalendarImport.h"
#include "calendar/CalendarSyntax.h"
#include "store/PlatformFiles.h"
#include "store/ReminderUids.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nudgeon {
namespace {

// Calendars are small; a file far larger than any calendar is not read whole into memory.
constexpr std::uintmax_t LargestCalendar = 256u * 1024 * 1024;

ScriptResult Export(const ScriptCommand& command, ReminderCommands& commands,
                    const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                    TDateTime now)
{
    const int count = ExportCalendarFile(command.File, commands, oneTime, repeating, now);
    return {ScriptOk, "Exported " + std::to_string(count) +
                          (count == 1 ? " reminder to " : " reminders to ") + command.File + "\n"};
}

ScriptResult Import(const ScriptCommand& command, ReminderCommands& commands,
                    const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                    TDateTime now)
{
    std::vector<ImportItem> items;
    try {
        items = ReadCalendar(ReadCalendarFile(command.File), now);
    } catch (const CalendarError& error) {
        // Only parse errors are reported here, with the file name. A failure to read the file
        // propagates to RunAnyScriptCommand.
        return {ScriptBadInput, command.File + ", " + error.what() + "\nNothing was imported.\n"};
    }
    const ImportReport report =
        ApplyImport(items, commands, oneTime, repeating, {!command.ExactOnly, !command.DryRun});
    return {ScriptOk, ImportReportText(report, !command.DryRun)};
}

} // namespace

int ExportCalendarFile(const std::string& file, ReminderCommands& commands,
                       const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                       TDateTime now)
{
    if (GiveUids(oneTime.Reminders(), repeating.Reminders())) {
        try {
            commands.SaveChanges();
        } catch (const std::exception&) {
            // The export does not depend on it; the UIDs are saved with the next change.
        }
    }
    const std::string text = ExportCalendar(oneTime.Reminders(), repeating.Reminders(), now);
    ReplacingFile out{std::filesystem::path(file)};
    out.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // The file is committed only after the whole text has been written.
    out.Commit();
    int count = 0;
    for (const ReminderGridRows* rows : {&oneTime, &repeating})
        for (const auto& reminder : rows->Reminders())
            count += reminder ? 1 : 0;
    return count;
}

std::string ReadCalendarFile(const std::string& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size limit applies only when the size could be read; otherwise opening the file reports
    // the error.
    if (!error && size > LargestCalendar)
        throw std::runtime_error("Cannot read " + file + ": it is too large for a calendar");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read " + file + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("Cannot read " + file + ": " + std::strerror(errno));
    return text.str();
}

ScriptResult RunAnyScriptCommand(const ScriptCommand& command, ReminderCommands& commands,
                                 const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                                 TDateTime now)
{
    try {
        // Other verbs run outside the try, so their exceptions are not turned into ScriptFailed
        // here.
        if (command.Verb == ScriptVerb::Export)
            return Export(command, commands, oneTime, repeating, now);
        if (command.Verb == ScriptVerb::Import)
            return Import(command, commands, oneTime, repeating, now);
    } catch (const std::exception& error) {
        return {ScriptFailed, std::string(error.what()) + "\n"};
    }
    return RunScriptCommand(command, commands, oneTime, repeating, now);
}

} // namespace nudgeon
