/*
 * Parses a profile (INI) file into memory once, as raw lines, and answers every read by searching
 * those lines. FindSection, SectionEnd and FindKey locate a key, and ReadRaw turns its text into
 * the program's UTF-8. Each write edits the lines and then saves the whole file through
 * ReplacingFile. If the save fails, the lines are restored, so memory and disk stay in step. A
 * read problem found by the constructor makes every save throw instead of replacing the file with
 * defaults. ParseProfileInteger and its helpers turn value text into 32-bit integers.
 */
#include "store/IniFile.h"

#include "store/AsciiText.h"
#include "store/PlatformFiles.h"
#include "store/StoreErrors.h"

#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace nudgeon {

namespace {

// A header's first non-blank character must be '[' and it must contain a ']'. Text after the ']'
// is ignored, so "[ Main ] x" gives "Main". A line that starts with '[' but has no ']' is not a
// header, so it does not end a section.
std::optional<std::string_view> SectionNameOf(std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    const auto close = trimmed.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimBlanks(trimmed.substr(1, close - 1));
}

// Only a line whose first non-blank character is ';' counts as a comment. FindKey skips such lines
// even when they contain '='.
bool IsComment(std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    return !trimmed.empty() && trimmed.front() == ';';
}

// Both ends must hold the same quote character, and the value must be at least two bytes long. So
// "'a" and "\"a'" keep their quotes, and only one pair is ever removed.
std::string_view StripQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cut to at most max bytes without splitting a UTF-8 character.
std::string_view CutToLength(std::string_view text, std::size_t max)
{
    if (text.size() <= max)
        return text;
    std::size_t end = max;
    // Backs up over UTF-8 continuation bytes (10xxxxxx), so the cut falls at the start of a
    // character and that character is dropped. Example: cutting "aé" (61 C3 A9) at 2 lands on A9,
    // backs up to 1 and keeps "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    const char lower = AsciiLower(ch);
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

// Up to eight hexadecimal digits; all 32 bits are taken, so FFFFFFFF is -1.
std::optional<std::uint32_t> ParseHex(std::string_view digits)
{
    // A ninth digit would not fit in 32 bits, so longer input fails rather than wrapping.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char ch : digits) {
        const int digit = HexDigitValue(ch);
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    // Counts in 64 bits and lets the magnitude reach 2147483648, so "-2147483648" parses. A
    // positive 2147483648 passes the loop but fails the check after the sign is applied.
    std::int64_t value = 0;
    for (const char ch : digits) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + (ch - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Reads the 32 bits as two's complement: 0xFFFFFFFF gives -1 and 0x80000000 gives -2147483648.
std::optional<std::int32_t> AsSigned(std::optional<std::uint32_t> bits)
{
    if (!bits)
        return std::nullopt;
    return static_cast<std::int32_t>(*bits);
}

std::string IntegerText(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text)
{
    // "0x" is recognised only at the very start, with no blanks or sign before it, and needs at
    // least one digit after it. "0x" alone falls through to the decimal path and fails there.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return AsSigned(ParseHex(text.substr(2)));
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    // Only one sign is taken, so "--5" leaves "-5" for ParseDecimal, which fails on the '-'.
    const bool negative = text[start] == '-';
    if (negative || text[start] == '+')
        ++start;
    const std::string_view rest = text.substr(start);
    if (rest.empty() || rest.front() != '$')
        return ParseDecimal(rest, negative);
    const auto hex = ParseHex(rest.substr(1));
    if (!hex)
        return std::nullopt;
    // A sign before "$" negates the pattern modulo 2^32: "-$10" gives 0xFFFFFFF0, which reads as
    // -16.
    return AsSigned(negative ? 0u - *hex : *hex);
}

TIniFile::TIniFile(std::filesystem::path file) : file_(std::move(file))
{
    // A missing file leaves no lines and no read problem, so the first write creates the file. Any
    // other problem is kept, and Save then refuses to overwrite.
    const FileStanding standing = StandingOf(file_);
    if (standing.Missing)
        return;
    if (!standing.Problem.empty()) {
        readProblem_ = standing.Problem;
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        readProblem_ = LastSystemError();
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // One CRLF line is enough to make every line end in CRLF when the file is saved.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            crlf_ = true;
        }
        lines_.push_back(std::move(line));
    }
    // A failure part way through drops the lines already read, so a partial file is never taken
    // for the whole one.
    if (in.bad()) {
        readProblem_ = LastSystemError();
        lines_.clear();
    }
}

std::string ProfileReadProblem(const std::filesystem::path& file)
{
    return TIniFile(file).ReadProblem();
}

std::optional<std::size_t> TIniFile::FindSection(std::string_view section) const
{
    // The first header with a matching name wins; a later section with the same name is neither
    // read nor written.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionNameOf(lines_[i]);
        if (name && EqualIgnoringCase(*name, section))
            return i;
    }
    return std::nullopt;
}

std::size_t TIniFile::SectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionNameOf(lines_[i]))
        ++i;
    return i;
}

std::optional<TIniFile::KeyPosition> TIniFile::FindKey(std::string_view section,
                                                       std::string_view key) const
{
    const auto header = FindSection(section);
    if (!header)
        return std::nullopt;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        const std::string_view line = lines_[i];
        const auto equals = line.find('=');
        // The key is the trimmed text before the first '=', and nameEnd is the position of that
        // '='.
        if (equals == std::string_view::npos || IsComment(line))
            continue;
        if (EqualIgnoringCase(TrimBlanks(line.substr(0, equals)), key))
            return KeyPosition{i, equals};
    }
    return std::nullopt;
}

std::optional<std::string> TIniFile::ReadRaw(std::string_view section, std::string_view key) const
{
    const auto position = FindKey(section, key);
    if (!position)
        return std::nullopt;
    const std::string_view line = lines_[position->line];
    // The value is everything after the first '=', so "a=b=c" reads as "b=c". The cut to
    // MaxProfileValueLength counts file bytes, before conversion to UTF-8.
    const std::string_view value = StripQuotes(TrimBlanks(line.substr(position->nameEnd + 1)));
    return SystemTextToUtf8(CutToLength(value, MaxProfileValueLength));
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const
{
    if (auto value = ReadRaw(section, key))
        return std::move(*value);
    return std::string(defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const
{
    const auto value = ReadRaw(section, key);
    if (!value)
        return defaultValue;
    return ParseProfileInteger(*value).value_or(defaultValue);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    // The default goes in as 1 or 0, so a value such as "yes", which is not an integer, yields the
    // default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // The lines hold the file's own bytes.
    const std::string bytes = Utf8ToSystemText(value);
    // The copy lets a failed save put the lines back, so the object keeps matching the file on
    // disk.
    std::vector<std::string> before = lines_;
    if (const auto position = FindKey(section, key)) {
        std::string& line = lines_[position->line];
        // The key keeps the spelling it has in the file but loses the blanks around it. The value
        // is written without quotes.
        line = std::string(TrimBlanks(std::string_view(line).substr(0, position->nameEnd))) + "=" +
               bytes;
    } else if (const auto header = FindSection(section)) {
        // After the section's last line that is not blank, before the gap to the next one.
        std::size_t at = SectionEnd(*header);
        // Example: with lines [A], x=1, blank, [B], the header is 0 and SectionEnd is 3. The blank
        // line moves the insertion back to 2, giving [A], x=1, new key, blank, [B].
        while (at > *header + 1 && TrimBlanks(lines_[at - 1]).empty())
            --at;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                      std::string(key) + "=" + bytes);
    } else {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::string(key) + "=" + bytes);
    }
    try {
        Save();
    } catch (...) {
        lines_ = std::move(before);
        throw;
    }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, IntegerText(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::Save() const
{
    // Preferences that could not be read would be replaced by defaults without anyone knowing.
    if (!readProblem_.empty())
        throw EIniFileError(file_.string(), "it could not be read (" + readProblem_ +
                                                "), so the preferences it holds are kept and "
                                                "the defaults are in use");
    const std::string_view lineEnd = crlf_ ? "\r\n" : "\n";
    std::string text;
    // Every line, the last included, gets a line end, so the saved file always ends with one.
    for (const auto& line : lines_) {
        text += line;
        text += lineEnd;
    }
    try {
        // EFCreateError comes from creating the new file, and EWriteError from Write or Commit.
        // Both become EIniFileError naming this file, and the old file stays in place.
        ReplacingFile out(file_);
        out.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        out.Commit();
    } catch (const EFCreateError& error) {
        throw EIniFileError(file_.string(), error.Cause());
    } catch (const EWriteError& error) {
        throw EIniFileError(file_.string(), error.Cause());
    }
}

} // namespace nudgeon
