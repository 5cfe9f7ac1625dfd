// Building the repeating editor's controls and connecting them to its handlers.
#include "ui/DialogControls.h"
#include "ui/Help.h"
#include "ui/RepeatingEditor.h"
#include "ui/RepeatingEditorSpinEdit.h"
#include "ui/RepeatingEditorTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <string_view>

namespace nudgeon {
namespace {

// Fixed pixel width shared by the starting-time field and the until-time field, so the two time
// fields match.
constexpr int TimeFieldWidth = 80;

// Names the control and gives it its hint and, where it shows one, its caption.
template <typename Widget> Widget* Label(Widget* widget, std::string_view name)
{
    // Every control built through Make, MakeList or MakeNumber takes its texts from the
    // RepeatingEditorTexts entry with the same name. A new control therefore needs a matching
    // entry there, spelled exactly as the name passed here.
    return WithText(widget, TextOf(RepeatingEditorTexts, name));
}

// The widget is created with its parent, so Qt's parent-child ownership deletes it with the dialog
// and no pointer here is ever freed by hand.
template <typename Widget> Widget* Make(QWidget* parent, std::string_view name)
{
    return Label(new Widget(parent), name);
}

// A list filled from one of the entry tables in RepeatingEditorTexts.h, named and hinted like the
// other controls.
QComboBox* MakeList(QWidget* parent, std::string_view name, const QStringList& entries)
{
    auto* list = Make<QComboBox>(parent, name);
    list->addItems(entries);
    // Selecting the first entry means the list never opens with no selection (index -1). For
    // example, SpecialMonth and DayOfMonthMonth start at "of Each Month" and SpecialOccurrance at
    // "first".
    list->setCurrentIndex(0);
    return list;
}

TSpinEdit* MakeNumber(QWidget* parent, std::string_view name, int minimum, int maximum,
                      int increment, int value)
{
    // TSpinEdit's constructor passes the starting value through SetValue, so a value outside the
    // minimum and maximum is shown pulled into them.
    return Label(new TSpinEdit(minimum, maximum, increment, value, parent), name);
}

// A framed group headed by the radio button of its rule type.
QFrame* MakeRuleFrame(QWidget* parent, const char* name)
{
    // Only the object name is set here, with no texts from the table; the radio button placed
    // inside the frame carries the group's caption and hint.
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

// Runs a radio button's handler whenever it becomes the chosen one, by the user or by code.
void OnChosen(QRadioButton* radio, TEditAlarmRepeating* dialog,
              void (TEditAlarmRepeating::*handler)())
{
    // A radio button emits toggled both when it gains and when it loses its check. Acting only on
    // true runs the handler once per change of choice, not once for each of the two buttons
    // involved.
    QObject::connect(radio, &QRadioButton::toggled, dialog, [dialog, handler](bool checked) {
        if (checked)
            (dialog->*handler)();
    });
}

} // namespace

// The base editor's message group and buttons are placed around this dialog's rule, time and sound
// groups, from top to bottom in this order.
TEditAlarmRepeating::TEditAlarmRepeating(QWidget* parent, SoundPreview sound)
    : TReminderEditor(parent, HelpRepeatingEditor, std::move(sound))
{
    setObjectName("EditAlarmRepeating");
    setWindowTitle("Repeating Reminder Description");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateMessageGroup());
    layout->addWidget(CreateRuleGroups());
    layout->addWidget(CreateTimeGroup());
    layout->addWidget(CreateSoundGroup());
    layout->addWidget(CreateButtons(TButtonAlignment::Centre));
    // The window takes exactly its layout's size and the user cannot resize it. RepeatUntilPanel
    // keeps its space while hidden, so this size does not change when the panel appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Day of the week is the starting rule type. It is checked before ConnectControls, so no
    // toggled handler runs yet; SetRecurType is therefore called directly to enable the matching
    // controls.
    rbDayOfweek->setChecked(true);
    SetRecurType();
    ConnectControls();
}

QWidget* TEditAlarmRepeating::CreateRuleGroups()
{
    auto* area = new QWidget(this);
    // The four rule radios sit in different frames, that is, under different parents. Qt's
    // automatic exclusivity only covers buttons with the same parent, so this group is what makes
    // choosing one rule uncheck the others.
    recurTypeGroup_ = new QButtonGroup(this);
    auto* layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CreateDayOfWeekGroup(), 0, 0);
    layout->addWidget(CreateSpecialGroup(), 0, 1);
    layout->addWidget(CreateDayOfMonthGroup(), 1, 0);
    layout->addWidget(CreateDayOfYearGroup(), 1, 1);
    // The radios exist only once the Create…Group calls above have run, so the group is filled
    // after them.
    for (QRadioButton* radio : {rbDayOfweek, rbSpecial, rbDayOfMonth, rbDayOfYear})
        recurTypeGroup_->addButton(radio);
    return area;
}

QFrame* TEditAlarmRepeating::CreateDayOfWeekGroup()
{
    QFrame* frame = MakeRuleFrame(this, "DayOfWeekGroup");
    rbDayOfweek = Make<QRadioButton>(frame, "rbDayOfweek");
    Monday = Make<QCheckBox>(frame, "Monday");
    Tuesday = Make<QCheckBox>(frame, "Tuesday");
    Wednesday = Make<QCheckBox>(frame, "Wednesday");
    Thursday = Make<QCheckBox>(frame, "Thursday");
    Friday = Make<QCheckBox>(frame, "Friday");
    Saturday = Make<QCheckBox>(frame, "Saturday");
    Sunday = Make<QCheckBox>(frame, "Sunday");
    AllDaysCheck = Make<QCheckBox>(frame, "AllDaysCheck");
    // Stored Sunday first, so index 0 is Sunday and 6 is Saturday as DayBoxes documents, although
    // the grid below shows Monday first.
    dayBoxes_ = {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday};
    // Monday to Friday start checked, so a new reminder begins as a weekday rule.
    for (QCheckBox* day : {Monday, Tuesday, Wednesday, Thursday, Friday})
        day->setChecked(true);

    // Three columns: Mon Tues Wed, Thu Fri Sat, Sun and All Days.
    const std::array<QCheckBox*, 8> inColumns{Monday, Tuesday,  Wednesday, Thursday,
                                              Friday, Saturday, Sunday,    AllDaysCheck};
    auto* days = new QGridLayout;
    // The left margin indents the boxes under their radio button; the other rule groups use the
    // same 16.
    days->setContentsMargins(16, 0, 0, 0);
    for (std::size_t i = 0; i < inColumns.size(); ++i)
        days->addWidget(inColumns[i], static_cast<int>(i % 3), static_cast<int>(i / 3));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(rbDayOfweek);
    layout->addLayout(days);
    layout->addStretch(1);
    return frame;
}

QFrame* TEditAlarmRepeating::CreateSpecialGroup()
{
    QFrame* frame = MakeRuleFrame(this, "SpecialGroup");
    rbSpecial = Make<QRadioButton>(frame, "rbSpecial");
    SpecialOccurrance = MakeList(frame, "SpecialOccurrance", Entries(OccurrenceEntryTexts));
    SpecialDayOfWeek = MakeList(frame, "SpecialDayOfWeek", Entries(SpecialDayEntryTexts));
    SpecialMonth = MakeList(frame, "SpecialMonth", Entries(MonthEntryTexts));
    auto* lists = new QGridLayout;
    lists->setContentsMargins(16, 0, 0, 0);
    lists->addWidget(SpecialOccurrance, 0, 0);
    lists->addWidget(SpecialDayOfWeek, 0, 1);
    // The month list spans both columns of the second row, under the occurrence and weekday lists.
    lists->addWidget(SpecialMonth, 1, 0, 1, 2);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(rbSpecial);
    layout->addLayout(lists);
    layout->addStretch(1);
    return frame;
}

QFrame* TEditAlarmRepeating::CreateDayOfMonthGroup()
{
    QFrame* frame = MakeRuleFrame(this, "DayOfMonthGroup");
    rbDayOfMonth = Make<QRadioButton>(frame, "rbDayOfMonth");
    DayOfMonthDay =
        MakeNumber(frame, "DayOfMonthDay", DayOfMonthMin, DayOfMonthMax, 1, DayOfMonthMin);
    DayOfMonthMonth = MakeList(frame, "DayOfMonthMonth", Entries(MonthEntryTexts));
    auto* fields = new QHBoxLayout;
    fields->setContentsMargins(16, 0, 0, 0);
    fields->addWidget(DayOfMonthDay);
    fields->addWidget(DayOfMonthMonth, 1);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(rbDayOfMonth);
    layout->addLayout(fields);
    return frame;
}

QFrame* TEditAlarmRepeating::CreateDayOfYearGroup()
{
    QFrame* frame = MakeRuleFrame(this, "DayOfYearGroup");
    rbDayOfYear = Make<QRadioButton>(frame, "rbDayOfYear");
    DayOfYearDay = MakeNumber(frame, "DayOfYearDay", DayOfYearMin, DayOfYearMax, 1, DayOfYearMin);
    auto* fields = new QHBoxLayout;
    fields->setContentsMargins(16, 0, 0, 0);
    fields->addWidget(DayOfYearDay);
    fields->addStretch(1);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(rbDayOfYear);
    layout->addLayout(fields);
    return frame;
}

QWidget* TEditAlarmRepeating::CreateTimeGroup()
{
    auto* group = new QWidget(this);
    // The base editor's CreateTimeControls makes TimeCaption, TimeEdit and ExplorerButton1, which
    // this method then sizes and places. It must run before any line below that uses them.
    CreateTimeControls(group, "&Starting Time");
    TimeEdit->setFixedWidth(TimeFieldWidth);

    OncePerDayCheck = Make<QRadioButton>(group, "OncePerDayCheck");
    RepeatEveryCheck = Make<QRadioButton>(group, "RepeatEveryCheck");
    // The explicit group keeps Once per day and Repeat Every exclusive as a pair on their own.
    auto* repeatGroup = new QButtonGroup(group);
    repeatGroup->addButton(OncePerDayCheck);
    repeatGroup->addButton(RepeatEveryCheck);
    // Once per day is the default, which matches the until panel starting hidden.
    OncePerDayCheck->setChecked(true);
    RepeatEverySpinner = MakeNumber(group, "RepeatEverySpinner", RepeatEveryMin, RepeatEveryMax,
                                    RepeatEveryStep, RepeatEveryDefault);
    Label2 = Make<QLabel>(group, "Label2");

    auto* start = new QGridLayout;
    start->addWidget(TimeCaption, 0, 0, 1, 2);
    start->addWidget(TimeEdit, 1, 0);
    start->addWidget(ExplorerButton1, 1, 1);
    // The stretch row below the time field keeps the starting-time controls at the top of the
    // group.
    start->setRowStretch(2, 1);

    auto* every = new QHBoxLayout;
    every->addWidget(RepeatEveryCheck);
    every->addWidget(RepeatEverySpinner);
    every->addWidget(Label2);
    every->addStretch(1);
    auto* repeat = new QVBoxLayout;
    repeat->addWidget(OncePerDayCheck);
    repeat->addLayout(every);
    // AlignLeft lets the panel keep its own width instead of stretching across the column.
    repeat->addWidget(CreateRepeatUntilPanel(group), 0, Qt::AlignLeft);

    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addLayout(start);
    layout->addSpacing(24);
    layout->addLayout(repeat, 1);
    return group;
}

QWidget* TEditAlarmRepeating::CreateRepeatUntilPanel(QWidget* parent)
{
    RepeatUntilPanel = Make<QFrame>(parent, "RepeatUntilPanel");
    RepeatUntilPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The window keeps its size while the panel comes and goes.
    QSizePolicy policy = RepeatUntilPanel->sizePolicy();
    // Without retaining its size, showing or hiding the panel would change the layout's size hint,
    // and so the fixed window size.
    policy.setRetainSizeWhenHidden(true);
    RepeatUntilPanel->setSizePolicy(policy);
    // The panel starts hidden; Setbuttons shows it according to the time radios.
    RepeatUntilPanel->hide();

    ForRemainderOfDay = Make<QRadioButton>(RepeatUntilPanel, "ForRemainderOfDay");
    UntilTime = Make<QRadioButton>(RepeatUntilPanel, "UntilTime");
    auto* untilGroup = new QButtonGroup(RepeatUntilPanel);
    untilGroup->addButton(ForRemainderOfDay);
    untilGroup->addButton(UntilTime);
    // For rest of day is the default, so Until and its time field apply only when the user picks
    // them.
    ForRemainderOfDay->setChecked(true);
    UntilTimeEdit = Make<QLineEdit>(RepeatUntilPanel, "UntilTimeEdit");
    UntilTimeEdit->setFixedWidth(TimeFieldWidth);
    EndingtimeButton = MakeQuickSetButton(RepeatUntilPanel, "EndingtimeButton");

    auto* until = new QHBoxLayout;
    until->addWidget(UntilTime);
    until->addWidget(UntilTimeEdit);
    until->addWidget(EndingtimeButton);
    until->addStretch(1);
    auto* layout = new QVBoxLayout(RepeatUntilPanel);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(ForRemainderOfDay);
    layout->addLayout(until);
    return RepeatUntilPanel;
}

QWidget* TEditAlarmRepeating::CreateSoundGroup()
{
    auto* group = new QFrame(this);
    group->setObjectName("SoundGroup");
    group->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // CreateEditorSoundControls makes the base editor's Label3, EventTypeCombo, Label4,
    // WaveFileEdit, SelectWavButton, PlayNowButton and BitBtn1, which the layouts below place.
    CreateEditorSoundControls(group,
                              "Type in the path and name of the sound file (*.wav or *.mid)");

    auto* event = new QVBoxLayout;
    event->addWidget(Label3);
    event->addWidget(EventTypeCombo);
    event->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {SelectWavButton, PlayNowButton, BitBtn1})
        buttons->addWidget(button);
    auto* file = new QVBoxLayout;
    file->addWidget(Label4);
    file->addWidget(WaveFileEdit);
    file->addLayout(buttons);
    auto* layout = new QHBoxLayout(group);
    layout->addLayout(event);
    layout->addSpacing(12);
    layout->addLayout(file, 1);
    return group;
}

void TEditAlarmRepeating::ConnectControls()
{
    // Choosing any rule type re-enables the controls through SetRecurType, whether the user picks
    // the radio or code checks it.
    for (QRadioButton* radio : {rbDayOfweek, rbDayOfMonth, rbDayOfYear, rbSpecial})
        OnChosen(radio, this, &TEditAlarmRepeating::SetRecurType);
    // Any of these four radios changes whether the until panel and its time field apply, so each
    // of them reruns Setbuttons.
    for (QRadioButton* radio : {OncePerDayCheck, RepeatEveryCheck, ForRemainderOfDay, UntilTime})
        OnChosen(radio, this, &TEditAlarmRepeating::Setbuttons);
    // Unlike the radios, toggled is passed on in both directions, so AllDaysCheckClick runs on
    // check and on uncheck, and also when code sets the box.
    connect(AllDaysCheck, &QCheckBox::toggled, this, &TEditAlarmRepeating::AllDaysCheckClick);
    // clicked comes only from a press of the button or a call to click(), never from a change in
    // state.
    connect(EndingtimeButton, &QToolButton::clicked, this,
            &TEditAlarmRepeating::EndingtimeButtonClick);
}

} // namespace nudgeon
