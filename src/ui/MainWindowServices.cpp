// What the main window does for the tick engine and for window placement.
#include "ui/MainWindow.h"
#include "ui/MainWindowTexts.h"
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <exception>

namespace nudgeon {

void TMainForm::Timer1Timer()
{
    // An error must not cross the event loop; the engine has restarted the timer already.
    try {
        engine_->Timer1Timer();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromStdString(error.what()));
    }
}

void TMainForm::ShowErrorBox(const QString& message)
{
    if (ErrorBox)
        ErrorBox(message);
    else
        QMessageBox::critical(this, MainFormCaption, message);
}

TClickableStringGrid& TMainForm::Grid(ReminderListId list)
{
    return list == ReminderListId::OneTime ? *AlarmGrid : *RepeatingAlarmGrid;
}

void TMainForm::ShowTime(const std::string& text)
{
    TimePanel->SetCaption(QString::fromStdString(text));
}

void TMainForm::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TMainForm::RepaintList(ReminderListId list)
{
    Grid(list).RepaintNow();
}

void TMainForm::EnableTimer(bool enabled)
{
    if (enabled)
        Timer1->start();
    else
        Timer1->stop();
}

void TMainForm::ShowError(const std::string& message)
{
    ShowErrorBox(QString::fromStdString(message));
}

QMargins TMainForm::FrameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

TRect TMainForm::NormalRect() const
{
    // Until the window manager has framed the window, the rectangle asked for is the one in
    // force: counting the frame in later would grow the window at every start.
    if (wantedOuter_)
        return {wantedOuter_->left(), wantedOuter_->top(),
                wantedOuter_->left() + wantedOuter_->width(),
                wantedOuter_->top() + wantedOuter_->height()};
    const QRect client = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QRect outer = client.marginsAdded(FrameMargins());
    return {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
}

void TMainForm::SetBounds(const TBounds& bounds)
{
    QRect outer(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A window saved on a screen that is gone would open where no one can see it.
    if (!OnSomeScreen(outer)) {
        const QRect area = screen->availableGeometry();
        outer.setSize(outer.size().boundedTo(area.size()));
        outer.moveCenter(area.center());
    }
    wantedOuter_ = outer;
    ApplyWantedBounds();
    if (wantedOuter_)
        frameWait_->start();
}

// Places the frame at the wanted corner and sizes the client to fill the rest. Done again
// once the window manager has told the frame's size; until then the rectangle stays wanted.
void TMainForm::ApplyWantedBounds()
{
    if (!wantedOuter_)
        return;
    const QMargins margins = FrameMargins();
    const QRect outer = *wantedOuter_;
    setGeometry(QRect(outer.topLeft(), outer.size().shrunkBy(margins))
                    .translated(margins.left(), margins.top()));
    if (!margins.isNull())
        wantedOuter_.reset();
}

void TMainForm::StopWaitingForFrame()
{
    frameWait_->stop();
    ApplyWantedBounds();
    // No frame came: the window has none, and its rectangle is the wanted one.
    wantedOuter_.reset();
}

bool TMainForm::OnSomeScreen(const QRect& outer) const
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect visible = screen->availableGeometry().intersected(outer);
        if (visible.width() >= MinVisibleEdge && visible.height() >= MinVisibleEdge)
            return true;
    }
    return false;
}

void TMainForm::Center()
{
    CenterForm(*this, this);
}

TScreenSize TMainForm::ScreenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return {screen->geometry().width(), screen->geometry().height()};
}

int TMainForm::PixelsPerInch() const
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
}

} // namespace nudgeon
