// The properties in which an exported reminder keeps what iCalendar has no place for, so that
// an export read back gives every field again. Each is used on import only while the standard
// properties still agree with it; another calendar's edit of the event wins.
#pragma once

#include <string>
#include <string_view>

namespace nudgeon {

inline constexpr const char* KindProperty = "X-NUDGEON-KIND";
// One-time: the due date-time; repeating: the first firing's time of day (exact values).
inline constexpr const char* TimeProperty = "X-NUDGEON-TIME";
inline constexpr const char* DaysProperty = "X-NUDGEON-DAYS";
inline constexpr const char* EveryProperty = "X-NUDGEON-EVERY";
inline constexpr const char* HasUntilProperty = "X-NUDGEON-HAS-UNTIL";
inline constexpr const char* UntilProperty = "X-NUDGEON-UNTIL";
inline constexpr const char* EventProperty = "X-NUDGEON-EVENT";
inline constexpr const char* SoundProperty = "X-NUDGEON-SOUND";
inline constexpr const char* StatusProperty = "X-NUDGEON-STATUS";
inline constexpr const char* ReservedProperty = "X-NUDGEON-RESERVED";
// The text, when SUMMARY cannot hold it as it is (blanks at its end, which readers drop).
inline constexpr const char* TextProperty = "X-NUDGEON-TEXT";

// Texts in these properties are quoted and percent-encoded, since calendar readers drop blanks
// at the end of a value and unescape commas: "$5 5 0 " stays whole.
std::string QuotedValue(std::string_view text);
std::string UnquotedValue(std::string_view value);

inline constexpr const char* ProductId = "-//Nudgeon//Nudgeon reminders//EN";

} // namespace nudgeon
