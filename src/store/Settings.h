// The program-wide settings and their reading from and writing to the settings file.
#pragma once

#include "model/Reminder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace nudgeon {

// [Sounds] WaveFile: the sound a new reminder gets when that file exists.
extern std::string DefaultWaveFile;
// [Tray] Use: show the tray icon and minimise into it.
extern bool UseTray;
// [Timeout] Seconds: an unanswered notification answers by itself after this many seconds;
// 0 or less waits indefinitely.
extern std::int32_t TimeoutSeconds;
// [Timeout] Action: the answer given then: 1 done, -N snooze for N minutes.
extern std::int32_t TimeoutAction;
// [Events] Type: the event type a new reminder starts with (the low 8 bits of the value).
extern TEventType DefaultEventType;
// [Misc] Hints: tool tips throughout the program.
extern bool UseHints;
// [Misc] AnimateIcon: the ticking-clock tray icon instead of the still one.
extern bool AnimateTrayIcon;
// [Desktop] Notifications: when a firing reminder is also sent to the desktop's notification
// service, beside its window.
enum class DesktopNotifications : std::int32_t { Always = 0, WhenWindowHidden = 1, Never = 2 };
extern DesktopNotifications DesktopNotificationMode;
// The notification window's snooze periods, in minutes, in the order of its buttons.
inline constexpr std::array<std::int32_t, 8> SnoozePeriods{5, 10, 30, 60, 120, 240, 1440, 10080};
// [Desktop] SnoozeMinutes: the period of the Snooze button in that notification; one of
// SnoozePeriods (5 unless chosen), anything else reads as 5.
extern std::int32_t DesktopSnoozeMinutes;
inline constexpr std::int32_t DefaultDesktopSnoozeMinutes = 5;
// [Missed] Show: open "While you were away" when reminders came due unseen.
extern bool ShowMissedReminders;
// [Missed] LateMinutes: GraceMinutes (model/Reminder.h), from MinGraceMinutes to
// MaxGraceMinutes; a value outside is taken to the nearer end.
inline constexpr std::int32_t MinGraceMinutes = 10;
inline constexpr std::int32_t MaxGraceMinutes = 1440;

// Sets all from the file; a missing file, key or unreadable value gives the default
// (empty, False, 0, 0, 0, True, False, Always, 5, True, 10). Never fails.
void ReadSettings(const std::filesystem::path& file);
// Writes all, in the order above. Throws EIniFileError ("Unable to write to " and the
// path) at the first key that cannot be written; the keys after it are not written.
void WriteSettings(const std::filesystem::path& file);

// The same on SettingsPath().
void ReadSettings();
void WriteSettings();

} // namespace nudgeon
