/*
 * Reads and checks the time text typed into dialog fields. Each public function switches to the
 * system's formats through a TUserFormatsScope, formats and parses under them, and gets the
 * program's formats back when the scope ends. The check functions build their outcome inside that
 * scope and show any message only after it has closed. A failed check still returns replacement
 * text for the field along with its verdict.
 */
#include "rules/TimeFields.h"

#include "model/Reminder.h"
#include "store/Formats.h"
#include "store/MessageBoxes.h"
#include "store/TimeText.h"

#include <algorithm>

namespace nudgeon {
namespace {

std::string AsciiUpper(std::string_view text)
{
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](char ch) {
        // Only ASCII letters are raised, so "pm" becomes "PM" and the parse does not depend on
        // letter case or on the locale.
        return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    });
    return upper;
}

// Formats and reads with whatever formats are in force.
std::string TimeTextInForce(TDateTime time)
{
    return FormatDateTime("t", time);
}

std::optional<TDateTime> ReadTimeInForce(std::string_view text)
{
    return TryStrToTime(AsciiUpper(text), FormatsInForce());
}

std::string MessageWithExample(std::string_view prefix)
{
    // The current time, shown in the formats in force, serves as the example of a valid entry.
    return std::string(prefix) + TimeTextInForce(CurrentTime());
}

// A check's verdict and the message to show for it, if any.
struct TCheckOutcome {
    TTimeFieldCheck Check;
    std::string Message;
};

// The message is shown with the program's formats back in force, as anything may run while a
// message box is open.
TTimeFieldCheck Reported(const TCheckOutcome& outcome)
{
    if (!outcome.Message.empty())
        ShowInfo(outcome.Message);
    return outcome.Check;
}

TCheckOutcome StartingTimeOutcome(std::string_view text)
{
    // The scope ends when this function returns, before Reported shows the message, so the dialog
    // runs under the program's formats.
    const TUserFormatsScope userFormats;
    if (const auto time = ReadTimeInForce(text))
        return {{true, TimeTextInForce(*time)}, {}};
    return {{false, TimeTextInForce(CurrentTime())}, MessageWithExample(BadTimeMessage)};
}

TCheckOutcome EndingTimeOutcome(std::string_view endText, std::string_view startText)
{
    const TUserFormatsScope userFormats;
    const std::optional<TDateTime> start = ReadTimeInForce(startText);
    // The replacement is one hour after the start, or one hour after now when the start cannot be
    // read.
    const std::string replacement = TimeTextInForce(AddMinutes(60, start.value_or(CurrentTime())));
    const std::optional<TDateTime> end = ReadTimeInForce(endText);
    if (!end)
        return {{false, replacement}, MessageWithExample(BadEndingTimeMessage)};
    // An end equal to the start counts as not later. When the start is unreadable, only the end is
    // checked.
    if (start && *end <= *start)
        return {{false, replacement}, std::string(EndingNotLaterMessage)};
    return {{true, TimeTextInForce(*end)}, {}};
}

} // namespace

TUserFormatsScope::TUserFormatsScope()
{
    UseSystemFormats();
}

// Running in the destructor restores the program's formats even when the guarded code throws.
TUserFormatsScope::~TUserFormatsScope()
{
    UseProgramFormats();
}

std::string UserTimeText(TDateTime time)
{
    const TUserFormatsScope userFormats;
    return TimeTextInForce(time);
}

std::optional<TDateTime> ReadUserTime(std::string_view text)
{
    const TUserFormatsScope userFormats;
    return ReadTimeInForce(text);
}

TTimeFieldCheck CheckStartingTime(std::string_view text)
{
    return Reported(StartingTimeOutcome(text));
}

TTimeFieldCheck CheckEndingTime(std::string_view endText, std::string_view startText)
{
    return Reported(EndingTimeOutcome(endText, startText));
}

} // namespace nudgeon
