// A D-Bus service of python-dbusmock's templates on a bus of the test's own, started and ended
// with the object: the login manager on a bus standing in for the system bus, or the
// notification service on one standing in for the session bus.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

namespace nudgeon::test {

// A bus daemon of the test's own, ended with the object.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    bool Running() const { return !address_.isEmpty(); }
    QString Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

class DBusMock {
public:
    // template_ is the name of a python-dbusmock template, parameters its JSON parameters.
    DBusMock(const QString& templateName, const QString& serviceName, bool systemBus,
             const QString& parameters = {});
    ~DBusMock();
    DBusMock(const DBusMock&) = delete;
    DBusMock& operator=(const DBusMock&) = delete;

    // Whether the bus runs and the service is on it.
    bool Ready() const { return ready_; }
    // The bus's address, for DBUS_SYSTEM_BUS_ADDRESS or DBUS_SESSION_BUS_ADDRESS.
    QString Address() const { return bus_.Address(); }
    // Has the service send a signal of its main object, as the real service would.
    bool EmitSignal(const QString& interface, const QString& name, const QString& signature,
                    const QVariantList& arguments);
    // The calls the service was sent, one line each as python-dbusmock logs them:
    // "<time> Method arg arg ...".
    QStringList Calls(const QString& method) const;

private:
    QTemporaryDir folder_;
    PrivateBus bus_;
    QProcess mock_;
    QString connectionName_;
    QString serviceName_;
    QString objectPath_;
    QDBusConnection connection_{QString()};
    bool ready_ = false;
};

} // namespace nudgeon::test
