/*
 * Paints a panel as nested one-pixel rings around a shrinking rectangle: an optional black single
 * border, an outer bevel, rings in the panel colour, an inner bevel, then a fill of what is left.
 * Only the caption's first line is drawn, clipped to a band one text line high centred in that
 * inner rectangle. Each setter stores its property and schedules a repaint, and paintEvent reads
 * them all in this fixed order. A left press followed by a left release inside the panel emits
 * Click.
 */
#include "ui/CaptionPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <algorithm>

namespace nudgeon {
namespace {

// One frame ring on the rectangle (right and bottom exclusive): light left and top edges,
// dark right and bottom edges, so the top-right and bottom-left corners end up dark.
// The rectangle then shrinks by one pixel on every side.
void DrawRing(QPainter& painter, QRect& r, const QColor& light, const QColor& dark)
{
    const int left = r.left();
    const int top = r.top();
    const int right = r.right(); // QRect::right() is the last column inside
    const int bottom = r.bottom();
    painter.setPen(light);
    painter.drawLine(left, bottom, left, top);
    // A one-pixel-wide rectangle gets no top line, so its single column is left to the dark right
    // edge.
    if (right > left)
        painter.drawLine(left, top, right - 1, top);
    painter.setPen(dark);
    painter.drawLine(right, top, right, bottom);
    painter.drawLine(right, bottom, left, bottom);
    r.adjust(1, 1, -1, -1);
}

void DrawBevel(QPainter& painter, QRect& r, TGraphicPanel::TPanelBevel bevel, int width,
               const QPalette& palette)
{
    // No bevel draws nothing and takes no space: the rectangle is left as it was.
    if (bevel == TGraphicPanel::bvNone)
        return;
    QColor light = palette.color(QPalette::Light);
    QColor dark = palette.color(QPalette::Dark);
    // A lowered bevel is the raised one with the colours swapped: dark top-left edges, light
    // bottom-right edges.
    if (bevel == TGraphicPanel::bvLowered)
        std::swap(light, dark);
    // Stops once the rectangle is used up: a panel 3 pixels high with a bevel width of 5 gets two
    // rings, not five.
    for (int i = 0; i < width && r.isValid(); ++i)
        DrawRing(painter, r, light, dark);
}

Qt::Alignment HorizontalFlag(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    // Every value other than right-justify and centre aligns left.
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

TGraphicPanel::TGraphicPanel(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::Button)),
      fontColor_(palette().color(QPalette::ButtonText))
{
    resize(185, 41);
    setFocusPolicy(Qt::NoFocus);
    // The panel paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphicPanel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void TGraphicPanel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    update();
}

void TGraphicPanel::SetBevelOuter(TPanelBevel bevel)
{
    bevelOuter_ = bevel;
    update();
}

void TGraphicPanel::SetBevelInner(TPanelBevel bevel)
{
    bevelInner_ = bevel;
    update();
}

void TGraphicPanel::SetBevelWidth(int width)
{
    // Kept at 1 or more, so a set bevel always draws at least one ring; the border width below may
    // be 0.
    bevelWidth_ = std::max(1, width);
    update();
}

void TGraphicPanel::SetBorderWidth(int width)
{
    borderWidth_ = std::max(0, width);
    update();
}

void TGraphicPanel::SetBorderStyle(TBorderStyle style)
{
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    update();
}

void TGraphicPanel::SetColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TGraphicPanel::SetFontColor(const QColor& color)
{
    if (color == fontColor_)
        return;
    fontColor_ = color;
    update();
}

void TGraphicPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    // Outer to inner: single border, outer bevel, colour rings, inner bevel, each step narrowing r
    // by one pixel per ring.
    if (borderStyle_ == bsSingle)
        DrawRing(painter, r, Qt::black, Qt::black);
    DrawBevel(painter, r, bevelOuter_, bevelWidth_, palette());
    for (int i = 0; i < borderWidth_ && r.isValid(); ++i)
        DrawRing(painter, r, color_, color_);
    DrawBevel(painter, r, bevelInner_, bevelWidth_, palette());
    // A rectangle used up entirely gets no fill, but the caption is still drawn in the band
    // computed from it.
    if (r.isValid())
        painter.fillRect(r, color_);

    // One line of text, centred on the height of a line of the font.
    const int lineHeight = painter.fontMetrics().height();
    // Top of a band one text line high centred in r: with r.top() 4, height 33 and a 15-pixel
    // line, (4 + 4 + 33 - 15) / 2 = 13.
    const int bandTop = (r.top() + r.top() + r.height() - lineHeight) / 2;
    const QRect band(r.left(), bandTop, r.width(), lineHeight);
    // indexOf gives -1 when there is no line break, and left(-1) returns the whole string, so a
    // one-line caption shows in full.
    const QString firstLine = caption_.left(caption_.indexOf(QRegularExpression("[\r\n]")));
    // The clip keeps a tall font from spilling outside the band onto the bevels.
    painter.setClipRect(band);
    painter.setPen(fontColor_);
    painter.drawText(band, HorizontalFlag(alignment_) | Qt::AlignTop | Qt::TextExpandTabs,
                     firstLine);
}

void TGraphicPanel::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms the click; a press of any other button disarms it.
    pressed_ = event->button() == Qt::LeftButton;
}

void TGraphicPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Both the press and the release must be left-button and on the panel: dragging off before
    // releasing cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit Click(this);
}

} // namespace nudgeon
