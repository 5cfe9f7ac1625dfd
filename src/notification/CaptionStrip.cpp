/*
 * Paints a fixed-height strip in the highlight colour with the window's icon and bold title. A
 * left press on it hands the move to the window system. It keeps no state: each paint reads the
 * title, icon and active state afresh.
 */
#include "notification/CaptionStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace nudgeon {
namespace {

constexpr int TextMargin = 6;
constexpr int IconSize = 16;

} // namespace

CaptionStrip::CaptionStrip(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(Height);
    setCursor(Qt::SizeAllCursor);
}

void CaptionStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colours follow whether the top-level window is active, not this widget.
    const bool active = window()->isActiveWindow();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(rect(), palette().color(group, QPalette::Highlight));
    int left = TextMargin;
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull()) {
        const int top = (height() - IconSize) / 2;
        icon.paint(&painter, QRect(left, top, IconSize, IconSize));
        left += IconSize + TextMargin;
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(group, QPalette::HighlightedText));
    // The text box begins after the icon, if there is one, and ends one margin short of the edge.
    // A longer title is cut with a trailing ellipsis.
    const QRect textRect = rect().adjusted(left, 0, -TextMargin, 0);
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(bold).elidedText(window()->windowTitle(), Qt::ElideRight, textRect.width()));
}

void CaptionStrip::mousePressEvent(QMouseEvent* event)
{
    QWindow* handle = window()->windowHandle();
    // If the window has no native handle yet, or the platform refuses a system move, the press
    // goes on to the default handler.
    if (event->button() == Qt::LeftButton && handle != nullptr && handle->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace nudgeon
