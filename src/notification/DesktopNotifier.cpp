#include "notification/DesktopNotifier.h"

#include "notification/AlarmButtons.h"
#include "schedule/TickServices.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>

namespace nudgeon {
namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

constexpr uchar NormalUrgency = 1;
constexpr uchar CriticalUrgency = 2;
// The notification stays until the user or the program takes it away.
constexpr int NeverExpires = 0;

// The keys of the actions; the default action is the click on the notification's body.
const QString DefaultAction = QStringLiteral("default");
const QString SnoozeAction = QStringLiteral("snooze");
const QString DoneAction = QStringLiteral("done");
const QString DeleteAction = QStringLiteral("delete");

// "Snooze 10 minutes", with the caption of the window's button for that period.
QString SnoozeLabel(int minutes)
{
    const auto* button =
        std::find_if(AlarmButtons.begin(), AlarmButtons.begin() + SnoozeButtonCount,
                     [minutes](const AlarmButton& b) { return b.Answer == -minutes; });
    const QString period = button != AlarmButtons.begin() + SnoozeButtonCount
                               ? QString::fromUtf8(button->Caption.data(),
                                                   static_cast<qsizetype>(button->Caption.size()))
                               : QStringLiteral("%1 minutes").arg(minutes);
    return QStringLiteral("Snooze %1").arg(period);
}

QStringList ActionsOf(const DesktopAnnouncement& announcement)
{
    QStringList actions{DefaultAction, QStringLiteral("Show"),
                        SnoozeAction,  SnoozeLabel(announcement.SnoozeMinutes),
                        DoneAction,    QStringLiteral("Done")};
    if (announcement.DeleteOffered)
        actions << DeleteAction << QStringLiteral("Delete");
    return actions;
}

} // namespace

QDBusConnection SessionBusIfRunning()
{
    const QString runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool running = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ||
                         (!runtimeDirectory.isEmpty() && QFile::exists(runtimeDirectory + "/bus"));
    return running ? QDBusConnection::sessionBus() : QDBusConnection(QString());
}

TFreedesktopNotifier::TFreedesktopNotifier(QObject* parent) : QObject(parent) {}

TFreedesktopNotifier::TFreedesktopNotifier(QDBusConnection bus, QObject* parent) : QObject(parent)
{
    Listen(std::move(bus));
}

QDBusConnection& TFreedesktopNotifier::Bus()
{
    if (!bus_)
        Listen(SessionBusIfRunning());
    return *bus_;
}

void TFreedesktopNotifier::Listen(QDBusConnection bus)
{
    bus_ = std::move(bus);
    if (!bus_->isConnected()) {
        // Said once: the reminders still fire in their window.
        qInfo("Nudgeon: no session bus, so reminders are not shown as desktop notifications");
        return;
    }
    bus_->connect(Service, Path, Interface, "ActionInvoked", this,
                  SLOT(ActionInvoked(quint32, QString)));
    bus_->connect(Service, Path, Interface, "NotificationClosed", this,
                  SLOT(NotificationClosed(quint32, quint32)));
}

void TFreedesktopNotifier::Announce(const DesktopAnnouncement& announcement)
{
    if (!Bus().isConnected())
        return;
    // A new firing: the notification of the one before, answered or not, is no longer ours
    // to answer.
    shownId_ = 0;
    const quint64 number = ++lastAnnouncement_;
    wantedAnnouncement_ = number;
    if (actionsShown_) {
        Send(number, announcement);
        return;
    }
    waiting_ = announcement;
    if (asking_)
        return;
    asking_ = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, "GetCapabilities");
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QStringList> reply = *finished;
                finished->deleteLater();
                asking_ = false;
                // A service that cannot say shows no buttons, and asking again would not help.
                actionsShown_ = reply.isValid() && reply.value().contains("actions");
                if (waiting_ && wantedAnnouncement_ == lastAnnouncement_)
                    Send(wantedAnnouncement_, *waiting_);
                waiting_.reset();
            });
}

void TFreedesktopNotifier::Send(quint64 announcement, const DesktopAnnouncement& shown)
{
    shown_ = shown;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, "Notify");
    const QVariantMap hints{
        {"urgency", QVariant::fromValue(shown.Critical ? CriticalUrgency : NormalUrgency)},
        {"desktop-entry", QStringLiteral("nudgeon")}};
    const QStringList actions =
        shown.WithButtons && actionsShown_.value_or(false) ? ActionsOf(shown) : QStringList();
    // Services that understand markup in the body would otherwise read "<" and "&" as markup.
    call << QStringLiteral("Nudgeon!") << quint32(0) << QStringLiteral("appointment-soon")
         << shown.Summary << shown.Body.toHtmlEscaped() << actions << hints << NeverExpires;
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, announcement](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<quint32> reply = *finished;
                if (reply.isValid())
                    Shown(announcement, reply.value());
                finished->deleteLater();
            });
}

void TFreedesktopNotifier::Withdraw()
{
    wantedAnnouncement_ = 0;
    waiting_.reset();
    if (shownId_ != 0)
        Close(shownId_);
    shownId_ = 0;
}

void TFreedesktopNotifier::Shown(quint64 announcement, quint32 id)
{
    if (announcement == wantedAnnouncement_)
        shownId_ = id;
    else if (id != shownId_)
        Close(id);
}

void TFreedesktopNotifier::Close(quint32 id)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, "CloseNotification");
    call << id;
    Bus().asyncCall(call);
}

void TFreedesktopNotifier::ActionInvoked(quint32 id, const QString& action)
{
    // Only the notification of the reminder firing now answers; one of an earlier firing or
    // an earlier run of the program is not ours any more.
    if (id == 0 || id != shownId_)
        return;
    int answer = 0;
    if (action == SnoozeAction)
        answer = -shown_.SnoozeMinutes;
    else if (action == DoneAction)
        answer = AnswerDone;
    else if (action == DeleteAction && shown_.DeleteOffered)
        answer = AnswerDelete;
    else if (action != DefaultAction)
        return;
    // The service closes a notification whose button was pressed: nothing is left to close.
    if (answer != AnswerNone)
        shownId_ = 0;
    if (Answered)
        Answered(answer);
}

void TFreedesktopNotifier::NotificationClosed(quint32 id, quint32)
{
    // Dismissed or expired: nothing is answered, and nothing is left to close.
    if (id != 0 && id == shownId_)
        shownId_ = 0;
}

} // namespace nudgeon
