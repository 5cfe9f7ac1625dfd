/*
 * Converts between the stored time-out, in seconds plus an action number, and the dialog's
 * controls: a wait flag, minutes and a list position. A round trip truncates the seconds to whole
 * minutes within 1 to 60.
 */
#include "rules/PreferencesTimeout.h"

#include "rules/RepeatingEditorNumbers.h"

namespace nudgeon {
namespace {

constexpr std::int32_t SecondsPerMinute = 60;

int AnswerPosition(std::int32_t action)
{
    // No time-out is stored as action 0; it shows as the first entry.
    if (action == 0)
        return 0;
    for (std::size_t i = 0; i < TimeoutAnswers.size(); ++i) {
        if (TimeoutAnswers[i].Action == action)
            return static_cast<int>(i);
    }
    return NoAnswer;
}

} // namespace

TTimeoutChoice TimeoutChoiceFor(const TTimeoutSetting& setting)
{
    TTimeoutChoice choice;
    choice.WaitFor = setting.Seconds > 0;
    // For example, 150 seconds gives 2 minutes, while 0 seconds gives 0, which is then raised to
    // 1.
    const std::int32_t minutes = setting.Seconds / SecondsPerMinute;
    choice.Minutes =
        PullIntoLimits(static_cast<int>(minutes), TimeoutMinutesMin, TimeoutMinutesMax);
    // An action outside the list, such as -15, gives NoAnswer.
    choice.Answer = AnswerPosition(setting.Action);
    return choice;
}

TTimeoutSetting TimeoutSettingFor(const TTimeoutChoice& choice, std::int32_t previousAction)
{
    if (!choice.WaitFor)
        return {0, 0};
    // With NoAnswer or any out-of-range position, previousAction is stored, so an unlisted action
    // survives a save.
    const bool selected =
        choice.Answer >= 0 && choice.Answer < static_cast<int>(TimeoutAnswers.size());
    const std::int32_t action =
        selected ? TimeoutAnswers[static_cast<std::size_t>(choice.Answer)].Action : previousAction;
    return {choice.Minutes * SecondsPerMinute, action};
}

} // namespace nudgeon
