/*
 * A time picker with one cell per hour of the day, in rows of six with a gap between morning and
 * afternoon, and one cell per minute, in rows of ten. Each cell stores its hour or minute in the
 * "Tag" property. A click stores that number, re-encodes TimeValue, retitles the window and
 * repaints every cell's highlight. FormActivate seeds the selection from TimeValue, so the caller
 * sets TimeValue before exec. Ok closes with mrOk, leaving the chosen time in TimeValue.
 */
#include "ui/QuickTimeDialog.h"

#include "ui/CaptionPanel.h"
#include "ui/Help.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace nudgeon {
namespace {

constexpr int CellWidth = 24;
constexpr int CellHeight = 19;
constexpr int CellsPerHourRow = 6;
constexpr int CellsPerMinuteRow = 10;
constexpr int MinutesPerHour = 60;
const char* const TagProperty = "Tag";

// The title bar of a cell group, drawn like an active window's caption.
QLabel* MakeTitle(QWidget* parent, const char* name, const char* text)
{
    auto* title = new QLabel(QString::fromUtf8(text), parent);
    title->setObjectName(name);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    // Setting the colours without a group applies them to every group, so the title keeps its
    // active-caption look even while the dialog is inactive.
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    title->setPalette(palette);
    return title;
}

// A raised panel of cells headed by its title bar.
QFrame* MakeCellPanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

TGraphicPanel* MakeCell(QWidget* parent, const QString& caption, int tag, const char* hint)
{
    auto* cell = new TGraphicPanel(parent);
    cell->setFixedSize(CellWidth, CellHeight);
    cell->SetCaption(caption);
    cell->setProperty(TagProperty, tag);
    cell->setToolTip(QString::fromUtf8(hint));
    // This plain starting colour lasts only until ShowDateTime applies Highlight to every cell.
    cell->SetColor(parent->palette().color(QPalette::Window));
    return cell;
}

// The hour on the face of a 12-hour clock: 0 and 12 show as 12.
int ClockFaceHour(int hour)
{
    // For example, 0 gives 12, 12 gives 12, and 13 gives 1.
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

void Highlight(TGraphicPanel& cell, bool selected)
{
    const QPalette& palette = cell.palette();
    cell.SetColor(palette.color(selected ? QPalette::Highlight : QPalette::Button));
    cell.SetFontColor(palette.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
}

int TagOf(const TGraphicPanel* cell)
{
    return cell->property(TagProperty).toInt();
}

} // namespace

TSetTimeDialog::TSetTimeDialog(QWidget* parent)
    : TProgramDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                     HelpTimeSetDialog)
{
    setObjectName("SetTimeDialog");
    CreateHourPanel();
    CreateMinutePanel();

    auto* panels = new QHBoxLayout;
    panels->addWidget(HourPanel, 0, Qt::AlignTop);
    panels->addWidget(MinutePanel, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addWidget(CreateButtons());
    // Fixes the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSetTimeDialog::CreateHourPanel()
{
    HourPanel = MakeCellPanel(this, "HourPanel");
    Label3 = MakeTitle(HourPanel, "Label3", "  Hour");
    auto* cells = new QGridLayout;
    cells->setSpacing(1);
    constexpr int gapRow = 2; // sets the morning rows apart from the afternoon rows
    cells->setRowMinimumHeight(gapRow, CellHeight / 2);
    for (int hour = 0; hour < HoursPerDay; ++hour) {
        TGraphicPanel* cell = MakeCell(HourPanel, QString::number(ClockFaceHour(hour)), hour,
                                       "Click to set the hours portion of the time");
        // Hour cells are named from GraphicPanel1; minute cells are named from GraphicPanel25
        // upward, which is minute + 25.
        cell->setObjectName(QString("GraphicPanel%1").arg(hour + 1));
        const int row = hour / CellsPerHourRow;
        // Rows from gapRow onward move down by one to leave the empty gap row. For example, hour
        // 14 gives row 14/6 = 2, which goes in grid row 3, column 2; hour 11 stays in row 1,
        // column 5.
        cells->addWidget(cell, row < gapRow ? row : row + 1, hour % CellsPerHourRow);
        connect(cell, &TGraphicPanel::Click, this, &TSetTimeDialog::HourClick);
        hourCells_[static_cast<std::size_t>(hour)] = cell;
    }
    Label1 = new QLabel("AM", HourPanel);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("PM", HourPanel);
    Label2->setObjectName("Label2");
    cells->addWidget(Label1, 0, CellsPerHourRow);
    // Both labels sit in the column after the last cell: AM beside the first morning row, PM
    // beside the first afternoon row.
    cells->addWidget(Label2, gapRow + 1, CellsPerHourRow);

    auto* layout = new QVBoxLayout(HourPanel);
    layout->setContentsMargins(2, 2, 2, 4);
    layout->addWidget(Label3);
    layout->addLayout(cells);
    layout->addStretch(1);
}

void TSetTimeDialog::CreateMinutePanel()
{
    MinutePanel = MakeCellPanel(this, "MinutePanel");
    Label4 = MakeTitle(MinutePanel, "Label4", "  Minute");
    auto* cells = new QGridLayout;
    cells->setSpacing(1);
    for (int minute = 0; minute < MinutesPerHour; ++minute) {
        TGraphicPanel* cell = MakeCell(MinutePanel, QString("%1").arg(minute, 2, 10, QChar('0')),
                                       minute, "Click to set the minutes portion of the time");
        cell->setObjectName(QString("GraphicPanel%1").arg(minute + 25));
        cells->addWidget(cell, minute / CellsPerMinuteRow, minute % CellsPerMinuteRow);
        connect(cell, &TGraphicPanel::Click, this, &TSetTimeDialog::MinuteClick);
        minuteCells_[static_cast<std::size_t>(minute)] = cell;
    }
    auto* layout = new QVBoxLayout(MinutePanel);
    layout->setContentsMargins(2, 2, 2, 4);
    layout->addWidget(Label4);
    layout->addLayout(cells);
}

QWidget* TSetTimeDialog::CreateButtons()
{
    QWidget* bar = CreateButtonBar(OkButtonText, Okbutton, TButtonAlignment::Right);
    connect(Okbutton, &QPushButton::clicked, this, &TSetTimeDialog::OkbuttonClick);
    return bar;
}

TGraphicPanel* TSetTimeDialog::HourCell(int hour) const
{
    // at() throws std::out_of_range for an hour outside the array instead of reading past it.
    return hourCells_.at(static_cast<std::size_t>(hour));
}

TGraphicPanel* TSetTimeDialog::MinuteCell(int minute) const
{
    return minuteCells_.at(static_cast<std::size_t>(minute));
}

void TSetTimeDialog::FormActivate()
{
    const TimeParts time = DecodeTime(TimeOf(TimeValue));
    // Rounding to the millisecond can carry a value just below midnight up to hour 24.
    selectedHour_ = time.hour % HoursPerDay;
    selectedMinute_ = time.minute;
    // ShowDateTime writes TimeValue back from the hour and minute alone, so Ok without a click
    // still drops any seconds the caller passed in.
    ShowDateTime();
}

void TSetTimeDialog::HourClick(TGraphicPanel* sender)
{
    selectedHour_ = TagOf(sender);
    ShowDateTime();
}

void TSetTimeDialog::MinuteClick(TGraphicPanel* sender)
{
    selectedMinute_ = TagOf(sender);
    ShowDateTime();
}

void TSetTimeDialog::ShowDateTime()
{
    TimeValue = EncodeTime(selectedHour_, selectedMinute_);
    char caption[32];
    // For example, hour 0 and minute 5 give "Set Time As: 12:05 am", and hour 13 gives "01:… pm".
    // The longest title is 21 characters, which fits the 32-byte buffer.
    std::snprintf(caption, sizeof caption, "Set Time As: %02d:%02d %s",
                  ClockFaceHour(selectedHour_), selectedMinute_, selectedHour_ < 12 ? "am" : "pm");
    setWindowTitle(QString::fromLatin1(caption));
    // Every cell is repainted, so the earlier selection loses its highlight without being tracked
    // separately.
    for (TGraphicPanel* cell : hourCells_)
        Highlight(*cell, TagOf(cell) == selectedHour_);
    for (TGraphicPanel* cell : minuteCells_)
        Highlight(*cell, TagOf(cell) == selectedMinute_);
}

void TSetTimeDialog::OkbuttonClick()
{
    // TimeValue already holds the choice, because every click re-encoded it.
    done(mrOk);
}

} // namespace nudgeon
