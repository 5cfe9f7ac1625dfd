/*
 * A scrolling grid widget drawn from a row model (rows_) and a column width model (columns_). Rows
 * scroll one whole row at a time on the vertical bar while the fixed rows stay on top; columns
 * scroll by pixels on the horizontal bar. Changes to rows or sizes mark the texts stale, refit the
 * scroll ranges and schedule a repaint. Columns registered with SetFitToTexts widen to their
 * widest formatted text, and the auto-adjust column gives that width back. Mouse and key input
 * moves the current row and drags header borders when column sizing is on; double clicks, Enter,
 * Delete and typed characters go out as signals.
 */
#include "ui/ReminderGrid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace nudgeon {
namespace {

// The mark colour that means no mark, the same as the TFormatOptions default.
const QColor White(255, 255, 255);
// Pixels on either side of a column border that still count as on it. For a border at x = 100, x
// from 97 to 103 hits it.
constexpr int SizingGrip = 3;

} // namespace

TClickableStringGrid::TClickableStringGrid(QWidget* parent)
    : QAbstractScrollArea(parent), headerFont_(font()),
      headerFontColor_(palette().color(QPalette::WindowText)), selectedFont_(font()),
      fontColor_(palette().color(QPalette::Text)), color_(palette().color(QPalette::Base)),
      fixedColor_(palette().color(QPalette::Button))
{
    // Takes focus from both tab and click, so arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Mouse moves arrive without a pressed button, which lets mouseMoveEvent switch the cursor
    // over header borders.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // resize fills new columns with 64, so this starts with five columns 64 pixels wide.
    SetColCount(5);
}

void TClickableStringGrid::RowsChanged()
{
    // The next FitColumnsToTexts measures again, because any row's text may have changed.
    textsStale_ = true;
    UpdateScrollBars();
    viewport()->update();
}

void TClickableStringGrid::SetRow(int row)
{
    // Fixed rows, out-of-range rows and the current row are ignored, so a no-op request neither
    // scrolls nor repaints.
    if (row < rows_.FixedRows() || row >= rows_.RowCount() || row == rows_.Row())
        return;
    rows_.SetRow(row);
    ScrollToCurrentRow();
    viewport()->update();
}

void TClickableStringGrid::SetFixedRows(int count)
{
    if (count == rows_.FixedRows())
        return;
    rows_.SetFixedRows(count);
    UpdateScrollBars();
    // TopRow depends on the fixed row count, so the old scroll offset no longer points at the same
    // rows.
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

int TClickableStringGrid::AddRow()
{
    const int row = rows_.AddRow();
    RowsChanged();
    return row;
}

void TClickableStringGrid::DeleteRow(int row)
{
    rows_.DeleteRow(row);
    RowsChanged();
}

void TClickableStringGrid::ClearRows()
{
    rows_.ClearRows();
    RowsChanged();
}

void TClickableStringGrid::MoveRow(int fromIndex, int toIndex)
{
    rows_.MoveRow(fromIndex, toIndex);
    // Only repaints: the texts are not marked stale and the scroll range is not refitted.
    viewport()->update();
}

void TClickableStringGrid::SetColCount(int count)
{
    // A negative count gives zero columns. Existing widths are kept, and new columns get 64.
    columns_.ColWidths.resize(static_cast<std::size_t>(std::max(0, count)), 64);
    RowsChanged();
}

void TClickableStringGrid::SetColWidth(int col, int width)
{
    // at() throws std::out_of_range for a bad column; a negative width becomes 0.
    columns_.ColWidths.at(static_cast<std::size_t>(col)) = std::max(0, width);
    RowsChanged();
}

void TClickableStringGrid::SetDefaultRowHeight(int height)
{
    // The height is at least 1, so the pitch used as a divisor in RowAt and VisibleBodyRows is at
    // least 2.
    rowHeight_ = std::max(1, height);
    RowsChanged();
}

void TClickableStringGrid::AdjustColumnWidths()
{
    FitColumnsToTexts();
    // The columns fit their texts first, so the model adjusts widths that already include text
    // growth.
    columns_.AdjustColumnWidths(viewport()->width());
    UpdateScrollBars();
    viewport()->update();
}

void TClickableStringGrid::SetFitToTexts(int col)
{
    // Records the column's current width as its floor, so set the designed width before calling
    // this.
    fitToTexts_.emplace_back(col, ColWidth(col));
}

int TClickableStringGrid::TextWidth(int col, int row) const
{
    // Runs the same format handler that drawing uses, with state 0, so the measured text and font
    // match what is drawn. const_cast is there because the handler takes a non-const grid.
    TFormatOptions options = InitialFormat(col, row);
    const TFormatDrawCellEvent& handler = row == 0 ? OnGetHeaderCellFormat : OnGetCellFormat;
    if (handler)
        handler(const_cast<TClickableStringGrid&>(*this), col, row, 0, options);
    // The 12 pixels match the shift DrawCell gives text after a mark. For example, a 50-pixel text
    // with a mark measures 50 + 12 + 8 = 70.
    const int markRoom = options.MarkColor != White ? 12 : 0;
    return QFontMetrics(options.Font).horizontalAdvance(options.Text) + markRoom + TextPadding;
}

void TClickableStringGrid::FitColumnsToTexts()
{
    // A resize measures nothing again: only changed rows can change the widest text.
    if (!textsStale_)
        return;
    textsStale_ = false;
    int grown = 0;
    for (const auto& [col, designed] : fitToTexts_) {
        // Starting from the designed width means a fitted column never falls below it, but may
        // shrink back to it.
        int widest = designed;
        for (int row = 0; row < RowCount(); ++row)
            widest = std::max(widest, TextWidth(col, row));
        // grown sums each column's change and may be negative when texts got shorter.
        grown += widest - ColWidth(col);
        columns_.ColWidths.at(static_cast<std::size_t>(col)) = widest;
    }
    // What a column took, the column that takes up the spare width gives back.
    if (grown != 0 && columns_.AutoAdjustColumn > 0)
        columns_.AutoColumnWidth = std::max(MinAutoColumnWidth, columns_.AutoColumnWidth - grown);
}

void TClickableStringGrid::FitDesignToClient()
{
    FitColumnsToTexts();
    // For example, columns totalling 620 plus RightMargin in a 600-pixel viewport overflow by 20 +
    // RightMargin, and the auto column shrinks by that much. The texts were just fitted, so the
    // fitting step in AdjustColumnWidths measures nothing again.
    const int overflow = columns_.TotalWidth() + GridColumns::RightMargin - viewport()->width();
    if (overflow > 0 && columns_.AutoAdjustColumn > 0)
        columns_.AutoColumnWidth =
            std::max(MinAutoColumnWidth, columns_.AutoColumnWidth - overflow);
    AdjustColumnWidths();
}

void TClickableStringGrid::SetHeaderStrings(const QStringList& captions)
{
    headerStrings_ = captions;
    viewport()->update();
}

void TClickableStringGrid::SetHeaderFont(const QFont& font, const QColor& color)
{
    headerFont_ = font;
    headerFontColor_ = color;
    viewport()->update();
}

void TClickableStringGrid::SetSelectedFont(const QFont& font, const QColor& color)
{
    selectedFont_ = font;
    selectedFontColor_ = color;
    viewport()->update();
}

void TClickableStringGrid::SetSelectedColor(const QColor& color)
{
    if (color == selectedColor_)
        return;
    selectedColor_ = color;
    viewport()->update();
}

void TClickableStringGrid::SetFontColor(const QColor& color)
{
    fontColor_ = color;
    viewport()->update();
}

void TClickableStringGrid::SetAlignmentHorz(TAlignment alignment)
{
    alignmentHorz_ = alignment;
    viewport()->update();
}

void TClickableStringGrid::SetAlignmentVert(TVertAlignment alignment)
{
    alignmentVert_ = alignment;
    viewport()->update();
}

int TClickableStringGrid::ColumnLeft(int col) const
{
    // Starts at minus the horizontal scroll and adds each earlier column plus its grid line. With
    // widths 64 and 64 and scroll 10, column 2 starts at -10 + 65 + 65 = 120.
    int x = -horizontalScrollBar()->value();
    for (int i = 0; i < col; ++i)
        x += ColWidth(i) + GridLineWidth;
    return x;
}

int TClickableStringGrid::TotalWidth() const
{
    int width = 0;
    for (const int w : columns_.ColWidths)
        width += w + GridLineWidth;
    return width;
}

int TClickableStringGrid::TopRow() const
{
    // The vertical scroll value counts body rows, not pixels.
    return rows_.FixedRows() + verticalScrollBar()->value();
}

int TClickableStringGrid::VisibleBodyRows() const
{
    const int pitch = rowHeight_ + GridLineWidth;
    // Counts whole rows below the fixed rows, and never fewer than 1. With height 200, pitch 21
    // and one fixed row: (200 - 21) / 21 = 8.
    return std::max(1, (viewport()->height() - rows_.FixedRows() * pitch) / pitch);
}

QRect TClickableStringGrid::CellRect(int col, int row) const
{
    const int pitch = rowHeight_ + GridLineWidth;
    // Body rows above TopRow get negative y. With pitch 21, one fixed row and TopRow 5, row 7
    // starts at 21 + 2 * 21 = 63.
    const int y = row < rows_.FixedRows() ? row * pitch
                                          : rows_.FixedRows() * pitch + (row - TopRow()) * pitch;
    return QRect(ColumnLeft(col), y, ColWidth(col), rowHeight_);
}

int TClickableStringGrid::RowAt(int y) const
{
    const int pitch = rowHeight_ + GridLineWidth;
    if (y < 0)
        return -1;
    const int fixedHeight = rows_.FixedRows() * pitch;
    // The point falls in a fixed row, or in a body row counted from TopRow. A point below the last
    // row gives -1.
    const int row = y < fixedHeight ? y / pitch : TopRow() + (y - fixedHeight) / pitch;
    return row < rows_.RowCount() ? row : -1;
}

void TClickableStringGrid::RepaintNow()
{
    textsStale_ = true;
    UpdateScrollBars();
    // repaint() draws before returning, where update() only schedules a paint.
    viewport()->repaint();
}

void TClickableStringGrid::UpdateScrollBars()
{
    const int scrollable = rows_.RowCount() - rows_.FixedRows();
    const int visible = VisibleBodyRows();
    // The range counts body rows that do not fit, and a page is one screen of rows. The horizontal
    // bar works in pixels.
    verticalScrollBar()->setRange(0, std::max(0, scrollable - visible));
    verticalScrollBar()->setPageStep(visible);
    horizontalScrollBar()->setRange(0, std::max(0, TotalWidth() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

void TClickableStringGrid::ScrollToCurrentRow()
{
    const int row = rows_.Row();
    if (row < rows_.FixedRows())
        return;
    const int offset = row - rows_.FixedRows();
    QScrollBar* bar = verticalScrollBar();
    // Scrolls as little as possible. With 8 visible rows, value 0 and offset 10, the value becomes
    // 3, showing offsets 3 to 10.
    if (offset < bar->value())
        bar->setValue(offset);
    else if (offset >= bar->value() + VisibleBodyRows())
        bar->setValue(offset - VisibleBodyRows() + 1);
}

void TClickableStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The visible row count and the viewport width both change with the size, so both ranges are
    // refitted.
    UpdateScrollBars();
}

void TClickableStringGrid::scrollContentsBy(int, int)
{
    // Painting reads positions from the scroll bar values, so the deltas are not needed; a repaint
    // is enough.
    viewport()->update();
}

int TClickableStringGrid::ColumnBorderAt(const QPoint& point) const
{
    // Only the first row's band can hold a border, and only while row 0 is on screen: it is fixed,
    // or nothing is scrolled.
    const bool headerShown = rows_.FixedRows() > 0 || TopRow() == 0;
    if (!headerShown || point.y() >= rowHeight_ + GridLineWidth)
        return -1;
    for (int col = 0; col < ColCount(); ++col) {
        // The first column whose right edge lies within SizingGrip of the point wins.
        const int border = ColumnLeft(col) + ColWidth(col);
        if (std::abs(point.x() - border) <= SizingGrip)
            return col;
    }
    return -1;
}

void TClickableStringGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    if (columnSizing_ && event->button() == Qt::LeftButton) {
        sizingColumn_ = ColumnBorderAt(point);
        if (sizingColumn_ >= 0) {
            sizingStartX_ = point.x();
            sizingStartWidth_ = ColWidth(sizingColumn_);
            // Returning here keeps a drag start from also changing the current row.
            return;
        }
    }
    // A click on the header row sorts nothing and must not move the current row.
    const int row = RowAt(point.y());
    // Row 0 never becomes current here. Other fixed rows are still rejected by SetRow.
    if (row >= 1)
        SetRow(row);
}

void TClickableStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (sizingColumn_ >= 0) {
        // The width follows the mouse offset from the press. Starting at width 80 at x 200, x 230
        // gives 110. SetColWidth clamps it and calls RowsChanged on every move.
        SetColWidth(sizingColumn_, sizingStartWidth_ + point.x() - sizingStartX_);
        return;
    }
    const bool overBorder = columnSizing_ && ColumnBorderAt(point) >= 0;
    viewport()->setCursor(overBorder ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TClickableStringGrid::mouseReleaseEvent(QMouseEvent*)
{
    // Any release ends a drag, whichever button was pressed.
    sizingColumn_ = -1;
}

void TClickableStringGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DblClick();
}

void TClickableStringGrid::keyPressEvent(QKeyEvent* event)
{
    const int row = rows_.Row();
    const int first = rows_.FixedRows();
    // With no body rows, last is below first and SetRow ignores each move.
    const int last = rows_.RowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        SetRow(std::max(first, row - 1));
        return;
    case Qt::Key_Down:
        SetRow(std::min(last, row + 1));
        return;
    case Qt::Key_PageUp:
        SetRow(std::max(first, row - VisibleBodyRows()));
        return;
    case Qt::Key_PageDown:
        SetRow(std::min(last, row + VisibleBodyRows()));
        return;
    case Qt::Key_Home:
        SetRow(first);
        return;
    case Qt::Key_End:
        SetRow(last);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes out as a carriage return character, not as a key code.
        emit KeyPress(QChar(13));
        return;
    case Qt::Key_Delete:
        // Delete is sent as a key code, since it carries no character.
        emit KeyDown(Qt::Key_Delete);
        return;
    default:
        if (!event->text().isEmpty())
            emit KeyPress(event->text().front());
        else
            QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace nudgeon
