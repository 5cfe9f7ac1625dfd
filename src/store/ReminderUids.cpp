/*
 * Keeps each reminder's calendar UID in a text file of "number uid" lines, keyed by the numbers
 * from ReminderIds. AssignUids reads the file into a map and sets each reminder's Uid from its Id.
 * GiveUids then fills the empty ones with random UUIDs from NewUid, and WriteUids rewrites the
 * whole file from the lists. AssignUids needs the Ids assigned first, and WriteUids leaves out
 * reminders still at Id 0.
 */
#include "store/ReminderUids.h"

#include "store/PlatformFiles.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>

namespace nudgeon {
namespace {

// Skips a malformed line rather than failing: one with no space, a space first or last, a number
// that does not parse, 0, or a number above the 32-bit range. A later line for the same number
// replaces an earlier one, and the UID is the rest of the line.
std::map<std::uint32_t, std::string> ReadUids(const std::filesystem::path& file)
{
    std::map<std::uint32_t, std::string> uids;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos || space == 0 || space + 1 == line.size())
            continue;
        std::uint32_t id = 0;
        try {
            const unsigned long value = std::stoul(line.substr(0, space));
            if (value == 0 || value > 0xFFFFFFFFUL)
                continue;
            id = static_cast<std::uint32_t>(value);
        } catch (const std::exception&) {
            continue;
        }
        uids[id] = line.substr(space + 1);
    }
    return uids;
}

} // namespace

std::filesystem::path UidsFileFor(const std::filesystem::path& dataFile)
{
    std::filesystem::path file = dataFile;
    file += ".uids";
    return file;
}

void AssignUids(const std::filesystem::path& file, ReminderList& oneTime, ReminderList& repeating)
{
    const std::map<std::uint32_t, std::string> uids = ReadUids(file);
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list) {
            if (!reminder)
                continue;
            const auto found = uids.find(reminder->Id);
            // A number the file does not hold clears any Uid the reminder had, so GiveUids later
            // gives it a new one.
            reminder->Uid = found != uids.end() ? found->second : std::string();
        }
}

std::string NewUid()
{
    // A random (version 4) UUID: unique without a registry, as calendars expect.
    static thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::array<std::uint8_t, 16> bytes{};
    // Two 64-bit draws fill the 16 bytes, low byte first.
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t value = engine();
        for (std::size_t j = 0; j < 8; ++j, value >>= 8)
            bytes[i + j] = static_cast<std::uint8_t>(value);
    }
    // Sets the version nibble to 4 and the top variant bits to binary 10, the marks of a random
    // UUID.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string uid;
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping of hex digits, 36
    // characters in all.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uid += '-';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        uid += hex;
    }
    return uid;
}

// True when any reminder got a new UID, meaning the lists now differ from what AssignUids read.
bool GiveUids(const ReminderList& oneTime, const ReminderList& repeating)
{
    bool given = false;
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list)
            if (reminder && reminder->Uid.empty()) {
                reminder->Uid = NewUid();
                given = true;
            }
    return given;
}

void WriteUids(const std::filesystem::path& file, const ReminderList& oneTime,
               const ReminderList& repeating)
{
    std::string text;
    // Only numbered reminders whose UID has no line break are written, because ReadUids keys lines
    // by number and splits the file at newlines. With no such reminder the file is written empty.
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list)
            if (reminder && reminder->Id != 0 && !reminder->Uid.empty() &&
                reminder->Uid.find_first_of("\r\n") == std::string::npos)
                text += std::to_string(reminder->Id) + " " + reminder->Uid + "\n";
    ReplacingFile out(file);
    out.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    out.Commit();
}

} // namespace nudgeon
