/*
 * Reads dialog number fields with from_chars and clamps values; unreadable text falls back to the
 * caller's minimum.
 */
#include "rules/RepeatingEditorNumbers.h"

#include <algorithm>
#include <charconv>

namespace nudgeon {

int NumberFieldValue(std::string_view text, int minimum)
{
    // from_chars takes no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A stop before the end rejects trailing text such as "12a"; a value too large to hold gives
    // an error code.
    if (text.empty() || error != std::errc() || stop != end)
        return minimum;
    return value;
}

int PullIntoLimits(int value, int minimum, int maximum)
{
    return std::clamp(value, minimum, maximum);
}

} // namespace nudgeon
