// Keeps the program's windows where the user can reach them.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace nudgeon {

// Room for a window manager's frame around a window that has not been framed yet.
inline constexpr QMargins FrameAllowance{4, 28, 4, 4};

// The corner nearest to `corner` at which a window of `size` lies inside `area`.
QPoint KeptOnArea(QPoint corner, QSize size, const QRect& area);

// The size of a window with its frame; before it is first shown, the size its layout asks for.
QSize OuterSizeOf(const QWidget& window);

// Shrinks a shown window to its screen's available area and moves it wholly onto it.
void FitOnScreen(QWidget& window);
// FitOnScreen, once the window manager has framed and placed the window (about to be shown).
void KeepOnScreenOnceFramed(QWidget& window);

// Moves a window that would hang off its screen's available area back inside it.
void KeepOnScreen(QWidget& window);

// Centres a dialog over the main window (on the screen when the main window is maximised),
// kept inside the screen's available area.
void CenterForm(QWidget& window, const QWidget* mainWindow);

} // namespace nudgeon
