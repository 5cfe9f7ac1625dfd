// How the reminder grid draws itself: each cell's format, its text and status mark, and the
// grid lines.
#include "ui/ReminderGrid.h"

#include <QPainter>

namespace nudgeon {
namespace {

// The mark colour that means no mark is drawn.
const QColor White(255, 255, 255);
const QColor BodyLineColor(192, 192, 192);
const QColor FixedLineColor(128, 128, 128);
// Side of the square status mark, in pixels.
constexpr int MarkSize = 6;

Qt::Alignment AlignmentFlags(TAlignment horizontal, TVertAlignment vertical)
{
    // Any value other than right or centre aligns left, and any other than bottom or middle aligns
    // top.
    Qt::Alignment flags = horizontal == taRightJustify ? Qt::AlignRight
                          : horizontal == taCenter     ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    flags |= vertical == taBottomJustify ? Qt::AlignBottom
             : vertical == taMiddle      ? Qt::AlignVCenter
                                         : Qt::AlignTop;
    return flags;
}

} // namespace

TFormatOptions TClickableStringGrid::InitialFormat(int col, int row) const
{
    TFormatOptions options;
    options.AlignmentHorz = alignmentHorz_;
    options.AlignmentVert = alignmentVert_;
    // Row 0 is tested first, so the header never takes the selected look even if it is the current
    // row.
    if (row == 0) {
        options.Font = headerFont_;
        options.FontColor = headerFontColor_;
        // value() returns an empty string for a column without a caption.
        options.Text = headerStrings_.value(col);
        options.BrushColor = fixedColor_;
    } else if (row == rows_.Row()) {
        options.Font = selectedFont_;
        options.FontColor = selectedFontColor_;
        options.BrushColor = selectedColor_;
    } else {
        // Body rows use the widget font with bold, italic, underline and strike-out cleared.
        options.Font = font();
        options.Font.setBold(false);
        options.Font.setItalic(false);
        options.Font.setUnderline(false);
        options.Font.setStrikeOut(false);
        options.FontColor = fontColor_;
        options.BrushColor = color_;
    }
    return options;
}

void TClickableStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& cell)
{
    const bool header = row == 0;
    const bool current = !header && row == rows_.Row();
    const QColor rowColor = current ? selectedColor_ : color_;
    // The row colour is filled before the handler runs. For body cells, the handler's BrushColor
    // matters only behind text that follows a mark.
    painter.fillRect(cell, rowColor);

    int state = 0;
    if (row < rows_.FixedRows())
        state |= gdFixed;
    if (current)
        state |= gdSelected | (hasFocus() ? gdFocused : 0);
    TFormatOptions options = InitialFormat(col, row);
    const TFormatDrawCellEvent& handler = header ? OnGetHeaderCellFormat : OnGetCellFormat;
    if (handler)
        handler(*this, col, row, state, options);

    if (header)
        painter.fillRect(cell, options.BrushColor);
    QRect r = cell.adjusted(2, 2, 0, 0);
    QColor textBackground = header ? options.BrushColor : rowColor;
    if (options.MarkColor != White) {
        // Centres the mark on the inset rectangle, then raises it 2 pixels. With a row height of
        // 20, the inset height is 18 and the mark starts at top + (18 - 6) / 2 - 2 = top + 4.
        const int markTop = r.top() + (r.height() - MarkSize) / 2 - 2;
        painter.fillRect(QRect(r.left() + 2, markTop, MarkSize, MarkSize), options.MarkColor);
        // 12 pixels clear the 2-pixel gap, the 6-pixel mark and a 4-pixel space; TextWidth adds
        // the same 12.
        r.setLeft(r.left() + 12);
        textBackground = options.BrushColor;
    }
    painter.save();
    // Text is clipped to the cell, so long text is cut off rather than spilling into the next
    // column.
    painter.setClipRect(r.intersected(cell));
    painter.setFont(options.Font);
    painter.setPen(options.FontColor);
    // Opaque mode fills the text's box with the background colour, so a mark row's BrushColor
    // shows behind its text.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(textBackground);
    // No mnemonic flag: an ampersand shows as itself.
    painter.drawText(
        r, AlignmentFlags(options.AlignmentHorz, options.AlignmentVert) | Qt::TextSingleLine,
        options.Text);
    painter.restore();

    if (header) {
        // The raised edge of a fixed cell.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(cell.left(), cell.bottom(), cell.left(), cell.top());
        painter.drawLine(cell.left(), cell.top(), cell.right(), cell.top());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(cell.right(), cell.top() + 1, cell.right(), cell.bottom());
        painter.drawLine(cell.right(), cell.bottom(), cell.left() + 1, cell.bottom());
    }
}

void TClickableStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), color_);
    const int pitch = rowHeight_ + GridLineWidth;
    // One extra row is drawn past the rows that fit, to cover a partly visible last row; the range
    // stops at the last row.
    const int lastRow = std::min(rows_.RowCount() - 1, TopRow() + viewport()->height() / pitch + 1);
    auto drawRow = [&](int row) {
        for (int col = 0; col < ColCount(); ++col) {
            const QRect cell = CellRect(col, row);
            // Columns wholly outside the viewport are skipped.
            if (cell.right() < 0 || cell.left() > viewport()->width())
                continue;
            DrawCell(painter, col, row, cell);
            // Grid lines go on each cell's right and bottom edges, darker in the fixed rows.
            painter.setPen(row < rows_.FixedRows() ? FixedLineColor : BodyLineColor);
            painter.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
            painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
        }
    };
    // Fixed rows are drawn at the top regardless of scrolling.
    for (int row = 0; row < rows_.FixedRows(); ++row)
        drawRow(row);
    // Only the rows in view are drawn, however long the list.
    for (int row = TopRow(); row <= lastRow; ++row)
        drawRow(row);
}

} // namespace nudgeon
