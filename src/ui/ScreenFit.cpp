#include "ui/ScreenFit.h"

#include "store/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace nudgeon {
namespace {

constexpr const char* FramedFitName = "nudgeon_framed_fit";

// Waits for the window manager to frame and place a window, then fits it on the screen: the
// manager may place a window where the program did not ask, and only then is its frame known.
class FramedFit : public QObject {
public:
    explicit FramedFit(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(FramedFitName);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool placed = type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show;
        if (placed && window_.isVisible() && window_.frameGeometry() != window_.geometry()) {
            window_.removeEventFilter(this);
            QTimer::singleShot(0, &window_, [window = &window_] { FitOnScreen(*window); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

QPoint KeptOnArea(QPoint corner, QSize size, const QRect& area)
{
    // A window larger than the area keeps its top-left corner inside, so its title bar and
    // its first controls stay within reach.
    const int right = std::max(area.left(), area.right() + 1 - size.width());
    const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
    return {std::clamp(corner.x(), area.left(), right), std::clamp(corner.y(), area.top(), bottom)};
}

QSize OuterSizeOf(const QWidget& window)
{
    // A dialog laid out but not yet shown has the size its layout asks for.
    return window.isVisible() || window.testAttribute(Qt::WA_Resized)
               ? window.frameGeometry().size()
               : window.sizeHint().expandedTo(window.minimumSize());
}

void FitOnScreen(QWidget& window)
{
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QMargins margins(
        window.geometry().left() - frame.left(), window.geometry().top() - frame.top(),
        frame.right() - window.geometry().right(), frame.bottom() - window.geometry().bottom());
    const QSize room = area.size().shrunkBy(margins);
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    const QPoint corner = window.frameGeometry().topLeft();
    const QPoint kept = KeptOnArea(corner, window.frameGeometry().size(), area);
    if (kept != corner)
        window.move(kept);
}

void KeepOnScreenOnceFramed(QWidget& window)
{
    if (window.findChild<QObject*>(FramedFitName, Qt::FindDirectChildrenOnly) == nullptr)
        new FramedFit(window);
}

void KeepOnScreen(QWidget& window)
{
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QSize size = OuterSizeOf(window);
    // Not framed yet: the window manager's frame will add to it.
    if (window.frameGeometry() == window.geometry())
        size = size.grownBy(FrameAllowance);
    const QPoint corner = window.pos();
    const QPoint kept = KeptOnArea(corner, size, screen->availableGeometry());
    if (kept != corner)
        window.move(kept);
}

void CenterForm(QWidget& window, const QWidget* mainWindow)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const TScreenSize screenSize{screen->geometry().width(), screen->geometry().height()};
    TBounds main;
    bool maximized = false;
    if (mainWindow != nullptr) {
        const QRect frame = mainWindow->frameGeometry();
        main = {frame.left(), frame.top(), frame.width(), frame.height()};
        maximized = mainWindow->isMaximized();
    }
    const std::string className = &window == mainWindow ? "TMainForm" : "TDialog";
    const QSize size = OuterSizeOf(window);
    const TPoint corner =
        CenterFormPosition(className, size.width(), size.height(), main, maximized, screenSize);
    window.move(corner.X, corner.Y);
    // Over a main window near the screen's edge the dialog would hang off the screen.
    if (&window != mainWindow) {
        KeepOnScreen(window);
        KeepOnScreenOnceFramed(window);
    }
}

} // namespace nudgeon
