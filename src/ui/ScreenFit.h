// Keeps the program's windows where the user can reach them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace nudgeon {

// The corner nearest to `corner` at which a window of `size` lies inside `area`.
QPoint KeptOnArea(QPoint corner, QSize size, const QRect& area);

// Moves a window that would hang off its screen's available area back inside it.
void KeepOnScreen(QWidget& window);

} // namespace nudgeon
