// Every command a user can reach in the main window, its menus and its tray menu, by the
// name of its action or button. The end-to-end table test reaches each of them through the
// real window; the main window's own test fails when an enabled command is missing here.
#pragma once

#include <array>
#include <string_view>

namespace nudgeon::test {

inline constexpr std::array<std::string_view, 20> MainWindowCommands{
    // File, Help and Online menus
    "mnuSetPreferences", "mnuDeleteremindersmarkedasdone", "Deleteremindersmarkedasexpired1",
    "mnuImportCalendar", "mnuExportCalendar", "mnuSync", "mnuSyncNow", "Exit2", "mnuContents",
    "mnuAbout", "VisitOurInternetWebsite1",
    // tray menu
    "mnuShowNudgeon", "Exit1",
    // buttons of the top and bottom bars
    "AddAlarmButton", "EditAlarmButton", "DeleteAlarmButton", "CloneButton", "AdjustTimeButton",
    "Minimizebutton", "Exitbutton"};

} // namespace nudgeon::test
