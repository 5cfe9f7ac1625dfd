#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace nudgeon {

QPoint KeptOnArea(QPoint corner, QSize size, const QRect& area)
{
    // A window larger than the area keeps its top-left corner inside, so its title bar and
    // its first controls stay within reach.
    const int right = std::max(area.left(), area.right() + 1 - size.width());
    const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
    return {std::clamp(corner.x(), area.left(), right), std::clamp(corner.y(), area.top(), bottom)};
}

void KeepOnScreen(QWidget& window)
{
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const bool laidOut = window.isVisible() || window.testAttribute(Qt::WA_Resized);
    const QSize size = laidOut ? window.frameGeometry().size()
                               : window.sizeHint().expandedTo(window.minimumSize());
    const QPoint corner = window.pos();
    const QPoint kept = KeptOnArea(corner, size, screen->availableGeometry());
    if (kept != corner)
        window.move(kept);
}

} // namespace nudgeon
