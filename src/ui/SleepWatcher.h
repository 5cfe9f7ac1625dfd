// The login manager's word that the machine is about to sleep or has woken, from the system
// bus. Where there is no such bus no word comes, and the tick notices a sleep by its clocks.
#pragma once

#include <QObject>

namespace nudgeon {

class SleepWatcher : public QObject {
    Q_OBJECT

public:
    explicit SleepWatcher(QObject* parent = nullptr);
    // Whether the system bus took the subscription.
    bool Listening() const { return listening_; }

signals:
    void AboutToSleep();
    void Woken();

private slots:
    void PrepareForSleep(bool starting);

private:
    bool listening_ = false;
};

} // namespace nudgeon
