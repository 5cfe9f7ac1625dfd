/*
 * Keeps each reminder's lasting number in a small text file beside the data file. ReadIds parses
 * the file into a StoredIds, or gives nothing when a line or any of the three keys is wrong.
 * AssignIds runs after loading: it copies the stored numbers onto the lists by position when the
 * lengths agree, and otherwise renumbers every reminder from a counter above every stored number.
 * WriteIds numbers the reminders still at 0, then rewrites the file in the lists' order, so the
 * positions in the file follow the lists as saved.
 */
#include "store/ReminderIds.h"

#include "store/PlatformFiles.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace nudgeon {
namespace {

// The file's contents as read: the counter for the next fresh number, and the numbers of each list
// in list order.
struct StoredIds {
    std::uint32_t next = 1;
    std::vector<std::uint32_t> oneTime;
    std::vector<std::uint32_t> repeating;
};

// "next N", "one-time a b c", "repeating d e"; nothing when the file does not read so.
std::optional<StoredIds> ReadIds(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    StoredIds ids;
    std::string line;
    bool next = false, oneTime = false, repeating = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<std::uint32_t>* list = nullptr;
        if (name == "next") {
            // A "next" line without a readable number leaves the flag false, so the whole file is
            // rejected.
            next = static_cast<bool>(words >> ids.next);
            continue;
        }
        if (name == "one-time") {
            list = &ids.oneTime;
            oneTime = true;
        } else if (name == "repeating") {
            list = &ids.repeating;
            repeating = true;
        } else {
            return std::nullopt;
        }
        // Reads numbers until extraction fails; only a stop at the end of the line counts as a
        // clean end, so "one-time 3 x" is rejected while a bare "one-time" gives an empty list.
        for (std::uint32_t id = 0; words >> id;)
            list->push_back(id);
        if (!words.eof())
            return std::nullopt;
    }
    if (!next || !oneTime || !repeating)
        return std::nullopt;
    return ids;
}

// Gives 0 for an empty list, or for one that holds only null or unnumbered reminders.
std::uint32_t HighestId(const ReminderList& list)
{
    std::uint32_t highest = 0;
    for (const auto& reminder : list)
        if (reminder)
            highest = std::max(highest, reminder->Id);
    return highest;
}

// Numbers only the reminders still at 0, advancing the caller's counter, so calling it on both
// lists in turn gives no two of them the same fresh number.
void GiveFreshIds(const ReminderList& list, std::uint32_t& next)
{
    for (const auto& reminder : list)
        if (reminder && reminder->Id == 0)
            reminder->Id = next++;
}

} // namespace

// Appends to the whole file name rather than replacing its extension: "data.dat" gives
// "data.dat.ids".
std::filesystem::path IdsFileFor(const std::filesystem::path& dataFile)
{
    std::filesystem::path file = dataFile;
    file += ".ids";
    return file;
}

void AssignIds(const std::filesystem::path& file, ReminderList& oneTime, ReminderList& repeating)
{
    const std::optional<StoredIds> stored = ReadIds(file);
    std::uint32_t next = stored ? stored->next : 1;
    // Positions are trusted only when both lengths match; a stored one-time list of 3 against 4
    // loaded reminders falls through to renumbering.
    if (stored && stored->oneTime.size() == oneTime.size() &&
        stored->repeating.size() == repeating.size()) {
        for (std::size_t i = 0; i < oneTime.size(); ++i)
            oneTime[i]->Id = stored->oneTime[i];
        for (std::size_t i = 0; i < repeating.size(); ++i)
            repeating[i]->Id = stored->repeating[i];
        return;
    }
    // Lifts the counter above every stored number: with "next 5" and a stored 9, the fresh numbers
    // start at 10.
    if (stored) {
        for (const auto* ids : {&stored->oneTime, &stored->repeating})
            for (std::uint32_t id : *ids)
                next = std::max(next, id + 1);
    }
    // Every Id is cleared first, so GiveFreshIds numbers them all in list order, one-time
    // reminders before repeating ones.
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list)
            reminder->Id = 0;
    GiveFreshIds(oneTime, next);
    GiveFreshIds(repeating, next);
}

void WriteIds(const std::filesystem::path& file, const ReminderList& oneTime,
              const ReminderList& repeating)
{
    // Starts above both the lists' highest number and the stored counter, so a number handed out
    // and then deleted is not handed out again while the file survives.
    std::uint32_t next = std::max(HighestId(oneTime), HighestId(repeating)) + 1;
    if (const std::optional<StoredIds> stored = ReadIds(file))
        next = std::max(next, stored->next);
    GiveFreshIds(oneTime, next);
    GiveFreshIds(repeating, next);
    // Builds, for example, "next 7", "one-time 3 4" and "repeating 5", each ending in a newline:
    // the shape ReadIds accepts. A null reminder writes 0.
    std::string text = "next " + std::to_string(next) + "\none-time";
    for (const auto& reminder : oneTime)
        text += " " + std::to_string(reminder ? reminder->Id : 0);
    text += "\nrepeating";
    for (const auto& reminder : repeating)
        text += " " + std::to_string(reminder ? reminder->Id : 0);
    text += "\n";
    ReplacingFile out(file);
    out.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    out.Commit();
}

} // namespace nudgeon
