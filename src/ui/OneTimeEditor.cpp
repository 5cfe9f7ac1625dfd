/*
 * Builds the editor for a one-time reminder: a message group, a date-and-time panel, a sound group
 * and a button row, stacked at a fixed size. The date is picked in a QCalendarWidget whose own
 * navigation bar is hidden; the step buttons and the Today button move the selection through
 * StepCalendar and SetCalendarDate, and every selection change rewrites DateLabel through
 * CalendarChange. The message, time and sound controls come from the Create... helpers the
 * constructor and columns call. On saving, SetAlarmButtonClick adds the time read from TimeEdit to
 * the selected day, stores the sum in AlarmTime and closes the dialog with mrOk.
 */
#include "ui/OneTimeEditor.h"

#include "rules/OneTimeEditorRules.h"
#include "rules/TimeFields.h"
#include "ui/DialogControls.h"
#include "ui/Help.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <utility>

namespace nudgeon {
namespace {

// Runs an action on Enter in the watched widget.
class OnEnter : public QObject {
public:
    OnEnter(std::function<void()> action, QObject* parent)
        : QObject(parent), action_(std::move(action))
    {}

protected:
    // Both Return and keypad Enter are taken. Returning true swells the key so the watched view
    // never handles it; all other events pass on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// The controls of the calendar; the message, time, sound and button texts are the editors'.
constexpr std::array<TControlText, 7> CalendarTexts{{
    {"PrevYear", "", "Show the previous year"},
    {"PrevMonth", "", "Show the previous month"},
    {"CurrentDate", "Today", "Show today's date"},
    {"NextMonth", "", "Show the next month"},
    {"NextYear", "", "Show the next year"},
    {"DateLabel", "", ""},
    {"Calendar", "", "Click on the reminder date"},
}};
static_assert(AllNamed(CalendarTexts));

// Looks the texts up by name in CalendarTexts only, so it serves the calendar's own controls.
template <class Widget> Widget* Make(QWidget* parent, std::string_view name)
{
    return MakeControl<Widget>(parent, TextOf(CalendarTexts, name));
}

QFrame* MakeGroupFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return frame;
}

// One or two black triangles pointing back or on.
QIcon StepIcon(bool forward, int arrows)
{
    // The width leaves one pixel on each side: two arrows give a 14 by 12 pixmap, and triangle i
    // spans x from 1 + 6i to 7 + 6i.
    constexpr int height = 12;
    constexpr int arrowWidth = 6;
    QPixmap pixmap(arrowWidth * arrows + 2, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < arrows; ++i) {
        const double left = 1 + i * arrowWidth;
        const double right = left + arrowWidth;
        // For i = 0 going forward, base is 1 and tip is 7, giving the points (1,1), (7,6) and
        // (1,11).
        const double tip = forward ? right : left;
        const double base = forward ? left : right;
        const QPointF triangle[] = {{base, 1}, {tip, height / 2.0}, {base, height - 1.0}};
        painter.drawPolygon(triangle, 3);
    }
    painter.end();
    return QIcon(pixmap);
}

QDate ToQDate(TDateTime date)
{
    const DateParts parts = DecodeDate(date);
    return QDate(parts.year, parts.month, parts.day);
}

DateParts ToDateParts(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

} // namespace

TEditAlarmExact::TEditAlarmExact(QWidget* parent, SoundPreview sound)
    : TReminderEditor(parent, HelpOneTimeEditor, std::move(sound))
{
    setObjectName("EditAlarmExact");
    setWindowTitle("Reminder Description");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateMessageGroup());
    layout->addWidget(CreateDateTimeGroup());
    layout->addWidget(CreateSoundGroup());
    layout->addWidget(CreateButtons(TButtonAlignment::Right));
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ConnectControls();
    SetTabOrder();
    // The label is filled explicitly because setting the date the calendar already shows emits no
    // selectionChanged. ConnectControls has to run first so that later changes reach
    // CalendarChange.
    SetCalendarDate(Today());
    CalendarChange();
}

QWidget* TEditAlarmExact::CreateDateTimeGroup()
{
    QFrame* frame = MakeGroupFrame(this, "DateTimePanel");
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(CreateDateColumn(frame));
    layout->addSpacing(12);
    layout->addWidget(CreateTimeColumn(frame), 0, Qt::AlignTop);
    return frame;
}

QWidget* TEditAlarmExact::CreateDateColumn(QWidget* parent)
{
    auto* column = new QWidget(parent);
    PrevYear = Make<QToolButton>(column, "PrevYear");
    PrevMonth = Make<QToolButton>(column, "PrevMonth");
    CurrentDate = Make<QPushButton>(column, "CurrentDate");
    NextMonth = Make<QToolButton>(column, "NextMonth");
    NextYear = Make<QToolButton>(column, "NextYear");
    PrevYear->setIcon(StepIcon(false, 2));
    PrevMonth->setIcon(StepIcon(false, 1));
    NextMonth->setIcon(StepIcon(true, 1));
    NextYear->setIcon(StepIcon(true, 2));
    // Without this, the button would become the default while it has focus, and Enter would pick
    // today instead of saving.
    CurrentDate->setAutoDefault(false);

    DateLabel = Make<QLabel>(column, "DateLabel");
    DateLabel->setAlignment(Qt::AlignCenter);
    SetItalic(*DateLabel);

    Calendar = Make<QCalendarWidget>(column, "Calendar");
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setNavigationBarVisible(false); // the step buttons above do the browsing
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Both roles are set so the day grid and the space around it are white.
    QPalette white = Calendar->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    Calendar->setPalette(white);
    // Reached by Tab: the arrow keys pick the day, Page Up and Page Down the month.
    Calendar->setFocusPolicy(Qt::StrongFocus);
    // Enter saves from the calendar as from every other control; the calendar's own view
    // would keep the key to itself.
    if (auto* days = Calendar->findChild<QAbstractItemView*>())
        days->installEventFilter(new OnEnter([this] { SetAlarmButton->click(); }, days));

    auto* steps = new QHBoxLayout;
    steps->setSpacing(2);
    steps->addWidget(PrevYear);
    steps->addWidget(PrevMonth);
    // Only the Today button stretches, so it takes all the spare width between the arrows.
    steps->addWidget(CurrentDate, 1);
    steps->addWidget(NextMonth);
    steps->addWidget(NextYear);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(steps);
    layout->addWidget(DateLabel);
    layout->addWidget(Calendar);
    return column;
}

QWidget* TEditAlarmExact::CreateTimeColumn(QWidget* parent)
{
    auto* column = new QWidget(parent);
    CreateTimeControls(column, "&Time");
    TimeEdit->setMinimumWidth(90);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(TimeEdit);
    row->addWidget(ExplorerButton1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TimeCaption);
    layout->addLayout(row);
    return column;
}

QWidget* TEditAlarmExact::CreateSoundGroup()
{
    QFrame* frame = MakeGroupFrame(this, "SoundPanel");
    CreateEditorSoundControls(frame, SoundFileHint);
    // The same reason as for the Today button: Enter on these buttons must still reach the save
    // button.
    for (QPushButton* button : {SelectWavButton, PlayNowButton, BitBtn1})
        button->setAutoDefault(false);

    auto* event = new QHBoxLayout;
    event->addWidget(Label3);
    event->addWidget(EventTypeCombo, 1);
    auto* file = new QHBoxLayout;
    file->addWidget(WaveFileEdit, 1);
    file->addWidget(SelectWavButton);
    auto* play = new QHBoxLayout;
    play->addStretch(1);
    play->addWidget(PlayNowButton);
    play->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(event);
    layout->addWidget(Label4);
    layout->addLayout(file);
    layout->addLayout(play);
    return frame;
}

void TEditAlarmExact::SetTabOrder()
{
    // Message, then time: a reminder for today needs no more than these two and Enter.
    QWidget* const order[] = {
        Descript,      TimeEdit, ExplorerButton1, PrevYear,       PrevMonth,    CurrentDate,
        NextMonth,     NextYear, Calendar,        EventTypeCombo, WaveFileEdit, SelectWavButton,
        PlayNowButton, BitBtn1,  SetAlarmButton,  CancelButton,   Helpbutton};
    // Chains each widget to the next: 17 widgets give 16 setTabOrder calls, from Descript through
    // Helpbutton.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TEditAlarmExact::ConnectControls()
{
    connect(PrevYear, &QToolButton::clicked, this, &TEditAlarmExact::PrevYearClick);
    connect(PrevMonth, &QToolButton::clicked, this, &TEditAlarmExact::PrevMonthClick);
    connect(CurrentDate, &QPushButton::clicked, this, &TEditAlarmExact::CurrentDateClick);
    connect(NextMonth, &QToolButton::clicked, this, &TEditAlarmExact::NextMonthClick);
    connect(NextYear, &QToolButton::clicked, this, &TEditAlarmExact::NextYearClick);
    connect(Calendar, &QCalendarWidget::selectionChanged, this, &TEditAlarmExact::CalendarChange);
    connect(WaveFileEdit, &QLineEdit::textChanged, this, &TEditAlarmExact::WaveFileEditChange);
}

// Only the day is returned; the time of day is added in SetAlarmButtonClick.
TDateTime TEditAlarmExact::CalendarDate() const
{
    const QDate date = Calendar->selectedDate();
    return EncodeDate(date.year(), date.month(), date.day());
}

// Returns false, leaving the selection unchanged, when the date cannot be decoded, lies outside
// the calendar's range, or was not taken by setSelectedDate.
bool TEditAlarmExact::SetCalendarDate(TDateTime date)
{
    if (!IsDecodableDate(date))
        return false;
    const QDate wanted = ToQDate(date);
    if (wanted < Calendar->minimumDate() || wanted > Calendar->maximumDate())
        return false;
    Calendar->setSelectedDate(wanted);
    return Calendar->selectedDate() == wanted;
}

void TEditAlarmExact::FormActivate()
{
    Descript->setFocus();
    Descript->selectAll(); // typing replaces the text, as on entering the field
    // The sound controls are refreshed before EventTypeComboClick runs, so that call sees the
    // current event type and file.
    ShowEventTypeAndSoundFile();
    EventTypeComboClick();
}

void TEditAlarmExact::CalendarChange()
{
    // Uses the system locale's long format, so the wording follows the user's settings.
    DateLabel->setText(QLocale::system().toString(Calendar->selectedDate(), QLocale::LongFormat));
}

void TEditAlarmExact::StepCalendar(DateParts (*step)(DateParts, int), int count)
{
    // The stepped date goes back through SetCalendarDate, so a step past the calendar's range
    // leaves the selection where it was.
    const DateParts date = step(ToDateParts(Calendar->selectedDate()), count);
    SetCalendarDate(EncodeDate(date.year, date.month, date.day));
}

void TEditAlarmExact::PrevYearClick()
{
    StepCalendar(StepYears, -1);
}

void TEditAlarmExact::PrevMonthClick()
{
    StepCalendar(StepMonths, -1);
}

void TEditAlarmExact::NextMonthClick()
{
    StepCalendar(StepMonths, 1);
}

void TEditAlarmExact::NextYearClick()
{
    StepCalendar(StepYears, 1);
}

void TEditAlarmExact::CurrentDateClick()
{
    SetCalendarDate(Today());
}

void TEditAlarmExact::SetAlarmButtonClick()
{
    // This runs before the time check, so the sound file is taken even when the time is refused
    // and the dialog stays open.
    TakeSoundFile();
    if (!CheckValidTime())
        return;
    // The text was just written from a time, so it reads back; the fallback keeps a locale
    // whose formats do not round-trip from ending the program.
    const TDateTime time =
        ReadUserTime(TimeEdit->text().toStdString()).value_or(TimeOf(CurrentTime()));
    // CalendarDate carries no time of day, so adding the time-of-day value gives the full moment.
    // AlarmTime is set only on this path.
    AlarmTime = CalendarDate() + time;
    done(mrOk);
}

void TEditAlarmExact::WaveFileEditChange()
{
    // Follows every edit, so SoundFile always holds the field's current text.
    SoundFile = WaveFileEdit->text().toStdString();
}

} // namespace nudgeon
