// The fixed captions and hints of the main window, its menus and its tray menu.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace nudgeon {

// Also the title of the critical message box ShowErrorBox opens when no ErrorBox handler is set.
inline const QString MainFormCaption = "Nudgeon!";

// Name is a control's object name, written exactly as the member is named; an ampersand in Caption
// marks the mnemonic letter under Qt's usual rule.
struct ControlText {
    const char* Name;
    QString Caption;
    QString Hint;
};

// Hints keep their line breaks.
inline const std::array<ControlText, 5> TopBarButtons{{
    {"AddAlarmButton", "&New", "Add a new reminder"},
    {"EditAlarmButton", "&Edit", "Edit current reminder"},
    {"DeleteAlarmButton", "&Delete", "Delete current reminder"},
    {"CloneButton", "&Clone", "Make a copy of \ncurrent reminder"},
    {"AdjustTimeButton", "Adjust Time +-", "Adjust the current reminder time \nplus or minus "},
}};

// The names are used as they stand, with the same capitals as the controls they label.
inline const std::array<ControlText, 2> BottomBarButtons{{
    {"Minimizebutton", "Minimize", "Minimize Nudgeon!"},
    {"Exitbutton", "E&xit", "Exit Nudgeon!"},
}};

// The positions in this array are the values of MenuItemText::Menu: 0 is File, 1 is Help and 2 is
// Online.
inline const std::array<QString, 3> MenuCaptions{"&File", "&Help", "Online"};

// An entry whose Name and Caption are both empty stands for a separator.
struct MenuItemText {
    int Menu; // index into MenuCaptions
    const char* Name;
    const char* Caption; // empty for a separator
    const char* Hint;
};

// The entries run in menu order, grouped by Menu. The size must change with the list: more than 16
// initializers fail to compile, while fewer leave trailing entries with null pointers. mnuSync and
// mnuSyncNow match the handlers mnuSyncClick and mnuSyncNowClick.
inline constexpr std::array<MenuItemText, 16> MainMenuItems{{
    {0, "mnuSetPreferences", "&Set Preferences", ""},
    {0, "", "", ""},
    {0, "mnuDeleteremindersmarkedasdone", "Delete reminders marked as &Done", ""},
    {0, "Deleteremindersmarkedasexpired1", "Delete reminders marked as &Expired", ""},
    {0, "", "", ""},
    {0, "mnuImportCalendar", "&Import from iCalendar\u2026",
     "Add the events and to-dos of a calendar file as reminders"},
    {0, "mnuExportCalendar", "Ex&port to iCalendar\u2026",
     "Write both lists to a calendar file other programs read"},
    {0, "", "", ""},
    {0, "mnuSync", "S&ync\u2026", "Keep both lists in step with a CalDAV calendar"},
    {0, "mnuSyncNow", "Sync &Now", "Sync both lists with the CalDAV calendar now"},
    {0, "", "", ""},
    {0, "Exit2", "E&xit", ""},
    {1, "mnuContents", "&Contents", "Show Windows Help for Nudgeon!"},
    {1, "", "", ""},
    {1, "mnuAbout", "&About", "About Nudgeon!"},
    {2, "VisitOurInternetWebsite1", "Visit Our Internet Website", "Visit the Nudgeon! website"},
}};

inline const std::array<QString, 2> TrayMenuCaptions{"&Show Nudgeon", "E&xit"};
// The order matches the notebook pages: page 0 is the one-time list and page 1 the repeating list,
// as ShownPage and Grid expect.
inline const QStringList TabCaptions{"Reminders", "Repeat Reminders"};
// Three columns for the one-time grid and five for the repeating grid.
inline const QStringList OneTimeHeaders{"Reminder", "When", "Status"};
inline const QStringList RepeatingHeaders{"Repeat Reminder", "Days", "First Time",
                                          "Repeat Every...", "Next Reminder"};

} // namespace nudgeon
