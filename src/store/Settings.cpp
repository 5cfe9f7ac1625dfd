/*
 * Holds the program-wide settings as globals and moves them to and from an INI file through
 * TIniFile. ReadSettings replaces every global from the file, passing some values through range
 * checks, and WriteSettings stores each back under the same section and key. The forms without an
 * argument work on SettingsPath(). GraceMinutes is read and written here as well, alongside the
 * globals defined in this file.
 */
#include "store/Settings.h"

#include "store/IniFile.h"
#include "store/ProgramDir.h"

#include <algorithm>

namespace nudgeon {

// These are the values before the first ReadSettings; ReadSettings falls back to the same values
// for a missing key.
std::string DefaultWaveFile;
bool UseTray = false;
std::int32_t TimeoutSeconds = 0;
std::int32_t TimeoutAction = 0;
TEventType DefaultEventType = etShowAndPlay;
bool UseHints = true;
bool AnimateTrayIcon = false;
DesktopNotifications DesktopNotificationMode = DesktopNotifications::Always;
std::int32_t DesktopSnoozeMinutes = DefaultDesktopSnoozeMinutes;
bool ShowMissedReminders = true;

namespace {

// Each key's section is named once here, so reading and writing use the same spelling.
constexpr std::string_view SoundsSection = "Sounds";
constexpr std::string_view TraySection = "Tray";
constexpr std::string_view TimeoutSection = "Timeout";
constexpr std::string_view EventsSection = "Events";
constexpr std::string_view MiscSection = "Misc";
constexpr std::string_view MissedSection = "Missed";
constexpr std::string_view DesktopSection = "Desktop";

// Anything outside 0 to Never (2) reads as Always: 3 or -1 gives Always, 1 gives WhenWindowHidden.
DesktopNotifications ModeFrom(std::int32_t value)
{
    if (value < 0 || value > static_cast<std::int32_t>(DesktopNotifications::Never))
        return DesktopNotifications::Always;
    return static_cast<DesktopNotifications>(value);
}

// Only a value listed in SnoozePeriods is kept: 15 falls back to 5, while 60 stays.
std::int32_t SnoozePeriodFrom(std::int32_t value)
{
    return std::ranges::find(SnoozePeriods, value) != SnoozePeriods.end()
               ? value
               : DefaultDesktopSnoozeMinutes;
}

} // namespace

void ReadSettings(const std::filesystem::path& file)
{
    const TIniFile ini(file);
    DefaultWaveFile = ini.ReadString(SoundsSection, "WaveFile", "");
    UseTray = ini.ReadBool(TraySection, "Use", false);
    TimeoutSeconds = ini.ReadInteger(TimeoutSection, "Seconds", 0);
    TimeoutAction = ini.ReadInteger(TimeoutSection, "Action", 0);
    // Keeps only the low 8 bits before the cast, so a stored 257 gives 1.
    DefaultEventType =
        static_cast<TEventType>(ini.ReadInteger(EventsSection, "Type", etShowAndPlay) & 0xFF);
    UseHints = ini.ReadBool(MiscSection, "Hints", true);
    AnimateTrayIcon = ini.ReadBool(MiscSection, "AnimateIcon", false);
    // The default 0 is Always.
    DesktopNotificationMode = ModeFrom(ini.ReadInteger(DesktopSection, "Notifications", 0));
    DesktopSnoozeMinutes = SnoozePeriodFrom(
        ini.ReadInteger(DesktopSection, "SnoozeMinutes", DefaultDesktopSnoozeMinutes));
    ShowMissedReminders = ini.ReadBool(MissedSection, "Show", true);
    // Clamped rather than replaced by the default: 5 becomes 10, and 2000 becomes 1440.
    GraceMinutes = std::clamp(ini.ReadInteger(MissedSection, "LateMinutes", DefaultGraceMinutes),
                              MinGraceMinutes, MaxGraceMinutes);
}

void WriteSettings(const std::filesystem::path& file)
{
    TIniFile ini(file);
    ini.WriteString(SoundsSection, "WaveFile", DefaultWaveFile);
    ini.WriteBool(TraySection, "Use", UseTray);
    ini.WriteInteger(TimeoutSection, "Seconds", TimeoutSeconds);
    ini.WriteInteger(TimeoutSection, "Action", TimeoutAction);
    // The whole value is written here; reading keeps only its low 8 bits.
    ini.WriteInteger(EventsSection, "Type", DefaultEventType);
    ini.WriteBool(MiscSection, "Hints", UseHints);
    ini.WriteBool(MiscSection, "AnimateIcon", AnimateTrayIcon);
    ini.WriteInteger(DesktopSection, "Notifications",
                     static_cast<std::int32_t>(DesktopNotificationMode));
    ini.WriteInteger(DesktopSection, "SnoozeMinutes", DesktopSnoozeMinutes);
    ini.WriteBool(MissedSection, "Show", ShowMissedReminders);
    // GraceMinutes is written as it stands; only reading clamps it.
    ini.WriteInteger(MissedSection, "LateMinutes", GraceMinutes);
}

void ReadSettings()
{
    ReadSettings(SettingsPath());
}

void WriteSettings()
{
    WriteSettings(SettingsPath());
}

} // namespace nudgeon
