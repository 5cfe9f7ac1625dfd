/*
 * Subscribes to the login manager's PrepareForSleep signal on the system bus and turns its flag
 * into AboutToSleep or Woken.
 */
#include "ui/SleepWatcher.h"

#include <QDBusConnection>

namespace nudgeon {

SleepWatcher::SleepWatcher(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // With no system bus, listening_ stays false and no signal is ever emitted.
    if (!bus.isConnected())
        return;
    listening_ = bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                             "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                             SLOT(PrepareForSleep(bool)));
}

void SleepWatcher::PrepareForSleep(bool starting)
{
    if (starting)
        emit AboutToSleep();
    else
        emit Woken();
}

} // namespace nudgeon
