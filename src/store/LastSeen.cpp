/*
 * Keeps one timestamp line, "yyyy-mm-dd hh:nn:ss", in a file named after the data file. The reader
 * returns nothing when the file is missing or its first line does not parse. The writer replaces
 * the file through ReplacingFile.
 */
#include "store/LastSeen.h"

#include "store/PlatformFiles.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>

namespace nudgeon {
namespace {

// Reads a whole unsigned number of `width` digits at `at`; false when it is not one.
bool ReadNumber(const std::string& text, std::size_t at, std::size_t width, int& value)
{
    // from_chars must consume the whole fixed width, so "9:" in a two-digit field fails because
    // the ':' is left over.
    if (at + width > text.size())
        return false;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + width, value);
    return error == std::errc() && end == first + width;
}

} // namespace

std::filesystem::path LastSeenFileFor(const std::filesystem::path& dataFile)
{
    std::filesystem::path file = dataFile;
    file += ".lastseen";
    return file;
}

std::optional<TDateTime> ReadLastSeen(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (!in || !std::getline(in, text))
        return std::nullopt;
    // yyyy-mm-dd hh:nn:ss
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Checks the separators at positions 4, 7, 10, 13 and 16 before reading the numbers. Anything
    // after the 19th character is ignored.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || !ReadNumber(text, 0, 4, year) ||
        !ReadNumber(text, 5, 2, month) || !ReadNumber(text, 8, 2, day) ||
        !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) ||
        !ReadNumber(text, 17, 2, second))
        return std::nullopt;
    TDateTime date = 0;
    // A false result from TryEncodeDate yields nothing, and the time fields are bounded here.
    if (!TryEncodeDate(year, month, day, date) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return date + EncodeTime(hour, minute, second);
}

void WriteLastSeen(const std::filesystem::path& file, TDateTime moment)
{
    const DateParts date = DecodeDate(moment);
    const TimeParts time = DecodeTime(moment);
    char text[32];
    // The line is 20 bytes including its newline; the terminating zero is not written.
    const int length =
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d\n", date.year, date.month,
                      date.day, time.hour, time.minute, time.second);
    ReplacingFile out(file);
    out.Write(reinterpret_cast<const std::uint8_t*>(text), static_cast<std::size_t>(length));
    out.Commit();
}

} // namespace nudgeon
