/*
 * Builds and drives the part of a reminder editing dialog that reminder editors share: a message
 * field, a time field with a quick-set button, the event type and sound file controls, and a Save
 * button. Each Create method makes one group of controls and connects their signals to this
 * class's handlers. Those groups must exist before ShowEventTypeAndSoundFile or
 * EventTypeComboClick run, because both dereference the controls. Time text goes through
 * CheckValidTime, which writes the checked text back into the field, and QuickSetTime, which sends
 * the field's time through TSetTimeDialog and back. EventType and SoundFile hold the values the
 * sound controls show and edit.
 */
#include "ui/ReminderEditor.h"

#include "rules/SoundFileRules.h"
#include "rules/TimeFields.h"
#include "ui/DialogControls.h"
#include "ui/Pictures.h"
#include "ui/QuickTimeDialog.h"
#include "ui/ScreenFit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace nudgeon {
namespace {

// The line edit will not accept input beyond this many characters.
constexpr int MessageMaxLength = 100;
// Set as the field's real text, not as placeholder text, so it stays in the field until the user
// replaces it.
constexpr const char* DefaultMessage = "[Type reminder message here]";

// Each entry is an object name, a caption and a hint, in that order; TextOf finds an entry by its
// name.
constexpr std::array<TControlText, 6> EditorTexts{{
    {"Label5", "&Message", ""},
    {"Descript", "", "Type your reminder message here"},
    {"TimeEdit", "", "Enter the reminder time here"},
    {"Label3", "When this reminder is triggered:", ""},
    {"EventTypeCombo", "", "Select the action to take when a reminder\nis triggered"},
    {"Label4", "Specify &Sound File to play (*.wav or *.mid): ", ""},
}};
static_assert(AllNamed(EditorTexts));

constexpr TControlText SaveButtonText{"SetAlarmButton", "&Save",
                                      "Save and Set the reminder as specified"};

} // namespace

TReminderEditor::TReminderEditor(QWidget* parent, int helpTopic, SoundPreview sound)
    : TSoundDialog(parent,
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint,
                   helpTopic, std::move(sound))
{}

QWidget* TReminderEditor::CreateMessageGroup()
{
    auto* group = new QWidget(this);
    Label5 = MakeControl<QLabel>(group, TextOf(EditorTexts, "Label5"));
    SetBold(*Label5, true);
    Descript = MakeControl<QLineEdit>(group, TextOf(EditorTexts, "Descript"));
    Descript->setMaxLength(MessageMaxLength);
    Descript->setText(DefaultMessage);
    // With the label as buddy, the mnemonic letter marked by "&" in the caption moves focus to the
    // message field.
    Label5->setBuddy(Descript);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Label5);
    layout->addWidget(Descript);
    return group;
}

void TReminderEditor::CreateTimeControls(QWidget* parent, std::string_view timeCaption)
{
    // The caption comes from the caller, so each editor can label its time field differently.
    TimeCaption = MakeControl<QLabel>(parent, {"TimeCaption", timeCaption, ""});
    SetBold(*TimeCaption, true);
    TimeEdit = MakeControl<QLineEdit>(parent, TextOf(EditorTexts, "TimeEdit"));
    TimeCaption->setBuddy(TimeEdit);
    ExplorerButton1 = MakeQuickSetButton(parent, "ExplorerButton1");
    connect(ExplorerButton1, &QToolButton::clicked, this, &TReminderEditor::ExplorerButton1Click);
}

QToolButton* TReminderEditor::MakeQuickSetButton(QWidget* parent, std::string_view name)
{
    auto* button = MakeControl<QToolButton>(parent, {name, "", QuickSetHint});
    button->setIcon(AlarmClockIcon());
    button->setIconSize(QSize(16, 16));
    return button;
}

void TReminderEditor::CreateEditorSoundControls(QWidget* parent, std::string_view soundFileHint)
{
    // The four texts are, in order: the action label, the event combo, the sound file label, and
    // the sound file field, whose hint the caller supplies.
    CreateSoundControls(parent, {TextOf(EditorTexts, "Label3"),
                                 TextOf(EditorTexts, "EventTypeCombo"),
                                 TextOf(EditorTexts, "Label4"),
                                 {"WaveFileEdit", "", soundFileHint}});
    // Qt emits this signal for programmatic index changes too, but only when the index actually
    // changes.
    connect(EventTypeCombo, &QComboBox::currentIndexChanged, this,
            &TReminderEditor::EventTypeComboClick);
}

QWidget* TReminderEditor::CreateButtons(TButtonAlignment alignment)
{
    QWidget* bar = CreateButtonBar(SaveButtonText, SetAlarmButton, alignment);
    connect(SetAlarmButton, &QPushButton::clicked, this, &TReminderEditor::SetAlarmButtonClick);
    return bar;
}

void TReminderEditor::ShowEventTypeAndSoundFile()
{
    // A stored type outside the combo's entries shows entry 0. EventType keeps its value until the
    // combo reports a change.
    const bool listed = EventType < EventTypeEntries.size();
    EventTypeCombo->setCurrentIndex(listed ? EventType : 0);
    WaveFileEdit->setText(QString::fromStdString(SoundFile));
}

bool TReminderEditor::CheckValidTime()
{
    // The field is rewritten whether or not the check passes, so a rejected entry is replaced by
    // the text the check returns.
    const TTimeFieldCheck check = CheckStartingTime(TimeEdit->text().toStdString());
    TimeEdit->setText(QString::fromStdString(check.Text));
    return check.Valid;
}

void TReminderEditor::ExplorerButton1Click()
{
    // A failed check has already put the current time into the field.
    CheckValidTime();
    QuickSetTime(*TimeEdit);
}

void TReminderEditor::QuickSetTime(QLineEdit& field)
{
    TSetTimeDialog dialog(this);
    // If the field cannot be read as a time, the dialog starts at the current time.
    dialog.TimeValue = ReadUserTime(field.text().toStdString()).value_or(CurrentTime());
    dialog.adjustSize();
    // Centres the dialog over the parent's top-level window, or over this editor when there is no
    // parent.
    CenterForm(dialog, parentWidget() != nullptr ? parentWidget()->window() : this);
    // On cancel the field keeps its text, including any text the earlier check wrote.
    if (dialog.exec() == mrOk)
        field.setText(QString::fromStdString(UserTimeText(dialog.TimeValue)));
}

void TReminderEditor::EventTypeComboClick()
{
    // currentIndex() is -1 when nothing is selected. EventType is left unchanged in that case, and
    // sound is disabled.
    const int position = EventTypeCombo->currentIndex();
    if (position >= 0)
        EventType = static_cast<TEventType>(position);
    // The combo position is compared with TEventType values, so the combo's entry order must
    // follow the enum's order.
    const bool withSound = position == etShowAndPlay || position == etPlayOnly;
    WaveFileEdit->setEnabled(withSound);
    SelectWavButton->setEnabled(withSound);
}

void TReminderEditor::TakeSoundFile()
{
    // The field's text passes through KeptSoundFile before it is stored.
    SoundFile = KeptSoundFile(WaveFileEdit->text().toStdString());
}

} // namespace nudgeon
