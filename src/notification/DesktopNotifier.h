// Desktop notifications of a firing reminder, beside its stay-on-top window, and the answers
// given in them.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace nudgeon {

// What the notification of one firing says and offers.
struct DesktopAnnouncement {
    QString Summary;
    QString Body;
    // Reminders that play a sound ask for the desktop's attention most.
    bool Critical = true;
    // The answer buttons, where the desktop can show them: Snooze by SnoozeMinutes, Done and,
    // when offered, Delete.
    bool WithButtons = false;
    int SnoozeMinutes = 5;
    bool DeleteOffered = false;
};

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Shows the notification of a new firing.
    virtual void Announce(const DesktopAnnouncement& announcement) = 0;
    // Takes the notification away again, when one is shown.
    virtual void Withdraw() = 0;
    // An answer given in the notification shown now: AnswerDone, AnswerDelete or -N for a
    // snooze of N minutes; AnswerNone when its body was clicked (the window is wanted).
    std::function<void(int answer)> Answered;
};

// The user's session bus when the session has one; an unconnected one otherwise (asking Qt
// for the session bus then would have D-Bus launch a bus of its own, with no one on it).
QDBusConnection SessionBusIfRunning();

// Over the freedesktop.org notification service on D-Bus. Calls never wait for the service,
// and without one (no session bus, no service) nothing happens.
class TFreedesktopNotifier : public QObject, public DesktopNotifier {
    Q_OBJECT

public:
    // On the user's session bus, reached at the first announcement.
    explicit TFreedesktopNotifier(QObject* parent = nullptr);
    explicit TFreedesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

    void Announce(const DesktopAnnouncement& announcement) override;
    void Withdraw() override;

    // The service's number of the notification shown now; 0 when none is known to be shown.
    quint32 ShownId() const { return shownId_; }

private slots:
    void ActionInvoked(quint32 id, const QString& action);
    void NotificationClosed(quint32 id, quint32 reason);

private:
    void Send(quint64 announcement, const DesktopAnnouncement& shown);
    void Shown(quint64 announcement, quint32 id);
    void Close(quint32 id);
    QDBusConnection& Bus();
    // Takes the bus and listens there for the answers given in notifications.
    void Listen(QDBusConnection bus);

    std::optional<QDBusConnection> bus_;
    // Whether the service shows buttons; asked once, before the first notification.
    std::optional<bool> actionsShown_;
    bool asking_ = false;
    std::optional<DesktopAnnouncement> waiting_;
    quint32 shownId_ = 0;
    DesktopAnnouncement shown_;
    // Counts announcements, so that an answer arriving after a later Announce or Withdraw is
    // recognised as stale and its notification closed.
    quint64 lastAnnouncement_ = 0;
    quint64 wantedAnnouncement_ = 0;
};

} // namespace nudgeon
