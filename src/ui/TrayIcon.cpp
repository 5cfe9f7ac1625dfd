/*
 * Puts the alarm clock icon in the notification area with a two-item menu, and turns clicks into
 * ShowRequested. A single or middle click waits on a one-shot timer, while a double-click stops
 * that timer and shows the window at once. A repeating timer steps the icon through its frames
 * while animation is on.
 */
#include "ui/TrayIcon.h"

#include "ui/MainWindowTexts.h"
#include "ui/Pictures.h"

#include <QMenu>
#include <QTimer>

namespace nudgeon {
namespace {

constexpr int ClickDelayMs = 400;
constexpr int AnimationIntervalMs = 600;

} // namespace

TTrayIcon::TTrayIcon(QObject* parent)
    : QSystemTrayIcon(AlarmClockIcon(), parent), menu_(std::make_unique<QMenu>()),
      animation_(new QTimer(this)), click_(new QTimer(this))
{
    menu_->setObjectName("TrayMenu");
    QAction* show = menu_->addAction(TrayMenuCaptions[0]);
    show->setObjectName("mnuShowNudgeon");
    QAction* exit = menu_->addAction(TrayMenuCaptions[1]);
    exit->setObjectName("Exit1");
    connect(show, &QAction::triggered, this, &TTrayIcon::ShowRequested);
    connect(exit, &QAction::triggered, this, &TTrayIcon::ExitRequested);
    setContextMenu(menu_.get());

    animation_->setInterval(AnimationIntervalMs);
    connect(animation_, &QTimer::timeout, this, &TTrayIcon::AdvanceFrame);
    // A single click waits to be sure it is not the start of a double-click.
    click_->setSingleShot(true);
    click_->setInterval(ClickDelayMs);
    connect(click_, &QTimer::timeout, this, &TTrayIcon::ShowRequested);
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        // The 400 ms wait lets a following DoubleClick stop the timer, so one double-click shows
        // the window only once.
        if (reason == Trigger || reason == MiddleClick)
            click_->start();
        else if (reason == QSystemTrayIcon::DoubleClick)
            DoubleClicked();
    });
}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::SetUp(bool use, bool animate)
{
    setVisible(use);
    if (animate) {
        // Starting the animation resets it to frame 1 and shows that frame at once.
        frame_ = 1;
        animation_->start();
    } else {
        animation_->stop();
        frame_ = 0;
    }
    setIcon(AlarmClockIcon(frame_));
}

void TTrayIcon::AdvanceFrame()
{
    // Cycles from 1 to AnimationFrameCount and never back to 0: with a count of 11, 11 % 11 + 1
    // gives 1 and 3 % 11 + 1 gives 4.
    frame_ = frame_ % AnimationFrameCount + 1;
    if (isVisible())
        setIcon(AlarmClockIcon(frame_));
}

int TTrayIcon::AnimationInterval() const
{
    return animation_->isActive() ? animation_->interval() : 0;
}

void TTrayIcon::DoubleClicked()
{
    click_->stop();
    emit ShowRequested();
}

} // namespace nudgeon
