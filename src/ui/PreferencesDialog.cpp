/*
 * Builds the preferences dialog from a fixed table of captions, hints and rectangles, and moves
 * the program-wide settings into and out of it. Each control is created, then placed and labelled
 * by looking up its object name in that table. RunPreferencesDialog sets the order: read the
 * settings file, build and centre the dialog, CopySettingsIn, exec, and only on mrOk
 * CopySettingsOut, write the file and apply hints and tray. FormActivate turns the copied-in
 * TimeoutSeconds and TimeoutAction into the radio buttons, minutes and answer, so CopySettingsIn
 * must run before exec. OkbuttonClick turns those controls back into the two fields before closing
 * with mrOk.
 */
#include "ui/PreferencesDialog.h"

#include "notification/AlarmButtons.h"
#include "rules/PreferencesTimeout.h"
#include "store/Settings.h"
#include "ui/DialogControls.h"
#include "ui/Help.h"
#include "ui/Hints.h"
#include "ui/RepeatingEditorSpinEdit.h"
#include "ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

namespace nudgeon {
namespace {

// The rectangles in Controls are absolute positions inside this fixed client area, so a control
// placed past 512 by 520 would be cut off.
constexpr int ClientWidth = 512;
constexpr int ClientHeight = 520;

// One row of the table: the name, caption and hint a control gets, and the rectangle it occupies.
struct PlacedControl {
    TControlText Text;
    QRect Place;
};

// Shared by the check box and the italic label under it, so both show the same tool tip; the \n
// splits the tip over two lines.
constexpr std::string_view TrayHint =
    "Nudgeon will place its icon in the System \nTray when minimized";

// Captions, hints and places of the controls, from the top of the window to the bottom.
constexpr std::array<PlacedControl, 29> Controls{{
    {{"Label3", "Default action when a reminder is triggered", ""}, {16, 12, 300, 16}},
    {{"EventTypeCombo", "", "Select the default action to take when a reminder\nis triggered"},
     {16, 30, 240, 24}},
    {{"Label4", "Default Sound File (*.wav or *.mid)", ""}, {16, 66, 300, 16}},
    {{"WaveFileEdit", "", SoundFileHint}, {16, 84, 264, 24}},
    {ChooseButtonText, {288, 83, 64, 26}},
    {PlayNowButtonText, {358, 83, 72, 26}},
    {ShhhhButtonText, {436, 83, 60, 26}},
    {{"Label1",
      "When Nudgeon! shows a reminder,  there may be times when you are not at your desk and "
      "cannot respond by clicking one of the buttons. In this situation, Nudgeon should:",
      ""},
     {16, 124, 480, 32}},
    {{"Continue", "Continue waiting ",
      "Select here to have Nudgeon! continue waiting\nindefinately"},
     {32, 164, 200, 20}},
    {{"WaitFor", "Wait for",
      "Select here to have Nudgeon! timeout after a\ncertain number of minutes"},
     {32, 192, 76, 20}},
    {{"Minutes", "", "Select the number of minutes Nudgeon! should\nwait before a timeout"},
     {110, 190, 52, 24}},
    {{"Label2", "minutes, then:", ""}, {170, 194, 80, 16}},
    {{"Action", "", "Nudgeon should take the following action when\na time-out is reached"},
     {256, 190, 220, 24}},
    {{"ShowHints", "Show Hints",
      "Show popup help hints when the mouse\npasses over a screen item (like this!)"},
     {16, 230, 200, 20}},
    {{"Label7", "Show popup help hints when the mouse passes over a screen item",
      "Show popup help hints when the mouse \npasses over a screen item (like this!)"},
     {36, 250, 460, 16}},
    {{"MiniMizeToTray", "Minimize to System Tray", TrayHint}, {16, 272, 200, 20}},
    {{"Label6", "Nudgeon will place its icon in the System Tray when minimized", TrayHint},
     {36, 292, 460, 16}},
    {{"AnimateIcon", "Animate Tray Icon",
      "Check here if you want a ticking clock for\nNudgeon!'s tray icon (Windows 95 only)"},
     {16, 314, 200, 20}},
    {{"ShowMissed", "Show reminders missed while the computer was off or asleep",
      "List the reminders that came due while Nudgeon was\nnot running or the computer was "
      "asleep"},
     {16, 340, 460, 20}},
    {{"LateLabel", "Still fire reminders up to", ""}, {16, 372, 150, 16}},
    {{"LateMinutes", "",
      "A reminder found this many minutes late, after a start\nor a sleep, still fires; "
      "an older one is listed as missed"},
     {170, 368, 60, 24}},
    {{"LateLabel2", "minutes late", ""}, {238, 372, 120, 16}},
    {{"DesktopLabel", "Show reminders as desktop notifications too:", ""}, {16, 408, 260, 16}},
    {{"DesktopNotify", "",
      "The desktop keeps its notifications in a list, where\nreminders can be answered too"},
     {280, 404, 216, 24}},
    {{"DesktopSnoozeLabel", "Snooze button in the desktop notification:", ""}, {16, 440, 260, 16}},
    {{"DesktopSnooze", "", "The period of the Snooze button in the desktop's\nnotification"},
     {280, 436, 120, 24}},
    {OkButtonText, {240, 476, 80, 28}},
    {CancelButtonText, {328, 476, 80, 28}},
    {HelpButtonText, {416, 476, 80, 28}},
}};
// ControlOf finds rows only by name, so a row with an empty name could never be looked up; this is
// checked at compile time.
static_assert(std::ranges::none_of(Controls, [](const PlacedControl& control) {
    return control.Text.Name.empty();
}));

// Linear search over the table that returns the first row whose name matches. With a duplicate
// name, the later row could never be reached.
const PlacedControl& ControlOf(std::string_view name)
{
    const auto found = std::ranges::find(
        Controls, name, [](const PlacedControl& control) { return control.Text.Name; });
    // Q_ASSERT is gone in a release build; a misspelt name must not read past the table.
    if (found == Controls.end())
        throw std::logic_error("no place for a control of that name");
    return *found;
}

// Names, places and gives the hint and, where it shows one, the caption of the table.
template <typename Widget> Widget* Place(Widget* widget, std::string_view name)
{
    const PlacedControl& control = ControlOf(name);
    widget->setGeometry(control.Place);
    return WithText(widget, control.Text);
}

template <typename Widget> Widget* Make(QWidget* parent, std::string_view name)
{
    // The new widget is owned by parent through Qt's parent-child ownership, so it is never
    // deleted here.
    return Place(new Widget(parent), name);
}

} // namespace

// The customize hint with only the title hint asks for a title bar without the usual window
// buttons. ConnectControls comes last because it connects Continue, WaitFor and Okbutton, which
// the earlier steps create.
TPreferences::TPreferences(QWidget* parent, SoundPreview sound)
    : TSoundDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                   HelpPreferences, std::move(sound))
{
    setObjectName("Preferences");
    setWindowTitle("Preferences");
    setFixedSize(ClientWidth, ClientHeight);
    CreatePlacedSoundControls();
    CreateTimeoutControls();
    CreateSwitches();
    CreateButtons();
    ConnectControls();
}

// CreateSoundControls builds the sound controls from the texts of four table rows. Each widget is
// then placed by its object name, so that name must match a table row, or ControlOf throws.
void TPreferences::CreatePlacedSoundControls()
{
    CreateSoundControls(this, {ControlOf("Label3").Text, ControlOf("EventTypeCombo").Text,
                               ControlOf("Label4").Text, ControlOf("WaveFileEdit").Text});
    for (QWidget* control : std::initializer_list<QWidget*>{
             Label3, EventTypeCombo, Label4, WaveFileEdit, SelectWavButton, PlayNowButton, BitBtn1})
        control->setGeometry(ControlOf(control->objectName().toStdString()).Place);
}

// Continue starts checked, so the dialog shows indefinite waiting until FormActivate sets the
// stored choice.
void TPreferences::CreateTimeoutControls()
{
    Label1 = Make<QLabel>(this, "Label1");
    Label1->setWordWrap(true);
    Continue = Make<QRadioButton>(this, "Continue");
    WaitFor = Make<QRadioButton>(this, "WaitFor");
    Continue->setChecked(true);
    Minutes = Place(new TSpinEdit(TimeoutMinutesMin, TimeoutMinutesMax, 1, 10, this), "Minutes");
    Label2 = Make<QLabel>(this, "Label2");
    Action = Make<QComboBox>(this, "Action");
    // The items follow the order of TimeoutAnswers, so the combo index is the answer index that
    // TTimeoutChoice carries in both directions.
    for (const TTimeoutAnswer& answer : TimeoutAnswers)
        Action->addItem(ToQString(answer.Caption));
    Action->setCurrentIndex(NoAnswer);
}

// Labels 7 and 6 repeat their check boxes' text in italics. Each setBuddy lets the label's
// mnemonic move the focus to its control.
void TPreferences::CreateSwitches()
{
    ShowHints = Make<QCheckBox>(this, "ShowHints");
    Label7 = Make<QLabel>(this, "Label7");
    SetItalic(*Label7);
    MiniMizeToTray = Make<QCheckBox>(this, "MiniMizeToTray");
    Label6 = Make<QLabel>(this, "Label6");
    SetItalic(*Label6);
    AnimateIcon = Make<QCheckBox>(this, "AnimateIcon");
    ShowMissed = Make<QCheckBox>(this, "ShowMissed");
    LateLabel = Make<QLabel>(this, "LateLabel");
    LateMinutes =
        Place(new TSpinEdit(MinGraceMinutes, MaxGraceMinutes, 5, DefaultGraceMinutes, this),
              "LateMinutes");
    LateMinutes->setAccessibleName("Still fire reminders up to this many minutes late");
    LateLabel->setBuddy(LateMinutes);
    LateLabel2 = Make<QLabel>(this, "LateLabel2");
    DesktopLabel = Make<QLabel>(this, "DesktopLabel");
    DesktopNotify = Make<QComboBox>(this, "DesktopNotify");
    // The item order must match DesktopNotifications, because CopySettingsIn and CopySettingsOut
    // cast between this index and the enum.
    DesktopNotify->addItems({"Always", "Only when the window cannot come to the front", "Never"});
    DesktopLabel->setBuddy(DesktopNotify);
    DesktopSnoozeLabel = Make<QLabel>(this, "DesktopSnoozeLabel");
    DesktopSnooze = Make<QComboBox>(this, "DesktopSnooze");
    // A snooze answer of -N means N minutes, so the negated answer stores minutes; for example, a
    // button answering -10 stores 10. CopySettingsIn looks up that number with findData.
    for (const AlarmButton& button : std::span(AlarmButtons).first(SnoozeButtonCount))
        DesktopSnooze->addItem(ToQString(button.Caption), -button.Answer);
    DesktopSnoozeLabel->setBuddy(DesktopSnooze);
}

void TPreferences::CreateButtons()
{
    Okbutton = Make<QPushButton>(this, "Okbutton");
    CreateCancelAndHelp(this);
    Place(CancelButton, "CancelButton");
    Place(Helpbutton, "Helpbutton");
    // Makes Ok the default button, so Enter presses it.
    Okbutton->setDefault(true);
}

void TPreferences::ConnectControls()
{
    // Within a group, each toggle fires for both the button that turns off and the one that turns
    // on. ContinueClick then runs twice, which does no harm because it only reads the current
    // state.
    for (QRadioButton* radio : {Continue, WaitFor})
        connect(radio, &QRadioButton::toggled, this, &TPreferences::ContinueClick);
    connect(Okbutton, &QPushButton::clicked, this, &TPreferences::OkbuttonClick);
}

// setChecked on a button that is already checked emits no toggled signal. That is why
// ContinueClick is called directly to set the enabled states. An answer of NoAnswer leaves Action
// at its starting item.
void TPreferences::FormActivate()
{
    const TTimeoutChoice choice = TimeoutChoiceFor({TimeoutSeconds, TimeoutAction});
    (choice.WaitFor ? WaitFor : Continue)->setChecked(true);
    Minutes->SetValue(choice.Minutes);
    if (choice.Answer != NoAnswer)
        Action->setCurrentIndex(choice.Answer);
    ContinueClick();
    WaveFileEdit->setText(QString::fromStdString(DefaultWaveFile));
}

void TPreferences::ContinueClick()
{
    Action->setEnabled(WaitFor->isChecked());
    Minutes->setEnabled(WaitFor->isChecked());
}

void TPreferences::OkbuttonClick()
{
    // The choice shown in the controls, together with the action held so far, is turned into the
    // new seconds and action by TimeoutSettingFor.
    const TTimeoutChoice choice{WaitFor->isChecked(), Minutes->Value(), Action->currentIndex()};
    const TTimeoutSetting setting = TimeoutSettingFor(choice, TimeoutAction);
    TimeoutSeconds = setting.Seconds;
    TimeoutAction = setting.Action;
    // What the field shows is what the user takes for the default sound.
    DefaultWaveFile = WaveFileEdit->text().toStdString();
    done(mrOk);
}

// An event type that is not below the combo's count selects nothing (-1). CopySettingsOut then
// leaves DefaultEventType unchanged. findData returns -1 for a snooze length the list does not
// offer, and std::max turns that into the first item; for example, a stored 7 not among the
// buttons shows item 0.
void CopySettingsIn(TPreferences& dialog, bool animationOffered)
{
    dialog.TimeoutSeconds = nudgeon::TimeoutSeconds;
    dialog.TimeoutAction = nudgeon::TimeoutAction;
    dialog.DefaultWaveFile = nudgeon::DefaultWaveFile;
    dialog.EventTypeCombo->setCurrentIndex(DefaultEventType < dialog.EventTypeCombo->count()
                                               ? static_cast<int>(DefaultEventType)
                                               : -1);
    dialog.MiniMizeToTray->setChecked(UseTray);
    dialog.ShowHints->setChecked(UseHints);
    dialog.AnimateIcon->setChecked(AnimateTrayIcon);
    dialog.AnimateIcon->setVisible(animationOffered);
    dialog.ShowMissed->setChecked(ShowMissedReminders);
    dialog.LateMinutes->SetValue(GraceMinutes);
    dialog.DesktopNotify->setCurrentIndex(static_cast<int>(DesktopNotificationMode));
    dialog.DesktopSnooze->setCurrentIndex(
        std::max(0, dialog.DesktopSnooze->findData(nudgeon::DesktopSnoozeMinutes)));
}

// GraceMinutes is clamped in case the spin edit holds a value outside the allowed range. A
// DesktopNotify with no selection (-1) becomes mode 0. A DesktopSnooze with no current item gives
// an invalid QVariant, which converts to 0.
void CopySettingsOut(const TPreferences& dialog)
{
    nudgeon::TimeoutSeconds = dialog.TimeoutSeconds;
    nudgeon::TimeoutAction = dialog.TimeoutAction;
    nudgeon::DefaultWaveFile = dialog.DefaultWaveFile;
    // An event type the list does not offer stays as it was.
    if (dialog.EventTypeCombo->currentIndex() >= 0)
        DefaultEventType = static_cast<TEventType>(dialog.EventTypeCombo->currentIndex());
    UseTray = dialog.MiniMizeToTray->isChecked();
    UseHints = dialog.ShowHints->isChecked();
    AnimateTrayIcon = dialog.AnimateIcon->isChecked();
    ShowMissedReminders = dialog.ShowMissed->isChecked();
    GraceMinutes = std::clamp(dialog.LateMinutes->Value(), MinGraceMinutes, MaxGraceMinutes);
    DesktopNotificationMode =
        static_cast<DesktopNotifications>(std::max(0, dialog.DesktopNotify->currentIndex()));
    nudgeon::DesktopSnoozeMinutes = dialog.DesktopSnooze->currentData().toInt();
}

bool RunPreferencesDialog(const TPreferencesCommand& command)
{
    ReadSettings(command.SettingsFile);
    // The unique_ptr deletes the dialog on every return, including when WriteSettings throws.
    const auto dialog = std::make_unique<TPreferences>(command.MainWindow, command.Sound);
    CenterForm(*dialog, command.MainWindow);
    CopySettingsIn(*dialog, command.TrayAvailable);
    if (dialog->exec() != mrOk)
        return false;
    CopySettingsOut(*dialog);
    WriteSettings(command.SettingsFile);
    SetHintsEnabled(UseHints);
    // ApplyTray is called only when the caller supplied one; an empty std::function is skipped.
    if (command.ApplyTray)
        command.ApplyTray();
    return true;
}

} // namespace nudgeon
