/*
 * Puts a python-dbusmock service on a dbus-daemon of the test's own. PrivateBus starts the daemon
 * and reads the bus address it prints. DBusMock points python3 -m dbusmock at that address through
 * the system or session bus variable, logging calls to a file in its folder. It then opens its own
 * Qt connection to wait until the service name is registered, and later uses that connection to
 * make the service emit signals. Calls reads the log back. The header declares folder_ and bus_
 * before mock_, so both exist before the mock starts.
 */
#include "DBusMock.h"

#include "AppProcess.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QUuid>

namespace nudgeon::test {

PrivateBus::PrivateBus()
{
    // --print-address=1 writes the bus address to standard output. The first line read is that
    // address.
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    // If the daemon fails to start or print within 10 seconds, address_ stays empty and Running is
    // false.
    if (daemon_.waitForStarted() && daemon_.waitForReadyRead(10000))
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000))
        daemon_.kill();
}

DBusMock::DBusMock(const QString& templateName, const QString& serviceName, bool systemBus,
                   const QString& parameters)
    : connectionName_("test-bus-" + QUuid::createUuid().toString(QUuid::Id128)),
      serviceName_(serviceName), objectPath_("/" + QString(serviceName).replace('.', '/'))
{
    // Without a bus, ready_ stays false and no mock is started.
    if (!bus_.Running())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The bus variable chosen here matches the --system flag added below, so python-dbusmock
    // connects to the private bus.
    environment.insert(systemBus ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS",
                       bus_.Address());
    mock_.setProcessEnvironment(environment);
    QStringList arguments{"-m", "dbusmock", "-l", folder_.filePath("calls.log")};
    if (systemBus)
        arguments << "--system";
    arguments << "--template" << templateName;
    if (!parameters.isEmpty())
        arguments << "-p" << parameters;
    mock_.start("/usr/bin/python3", arguments);
    if (!mock_.waitForStarted())
        return;
    connection_ = QDBusConnection::connectToBus(bus_.Address(), connectionName_);
    // Ready is true only when the connection is open and the service name appears within 20
    // seconds.
    ready_ = connection_.isConnected() &&
             WaitFor([&] { return connection_.interface()->isServiceRegistered(serviceName_); },
                     20000, &mock_);
}

DBusMock::~DBusMock()
{
    // Dropping the named connection before the service ends lets a later mock reuse the bus
    // cleanly.
    QDBusConnection::disconnectFromBus(connectionName_);
    mock_.terminate();
    if (!mock_.waitForFinished(5000))
        mock_.kill();
}

bool DBusMock::EmitSignal(const QString& interface, const QString& name, const QString& signature,
                          const QVariantList& arguments)
{
    // python-dbusmock's EmitSignal method on the mocked main object sends the signal as if the
    // service itself had sent it.
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName_, objectPath_,
                                                       "org.freedesktop.DBus.Mock", "EmitSignal");
    call << interface << name << signature << QVariant(arguments);
    // Returns true only for a normal reply. An error reply or no reply gives false.
    return connection_.call(call).type() == QDBusMessage::ReplyMessage;
}

QStringList DBusMock::Calls(const QString& method) const
{
    QFile log(folder_.filePath("calls.log"));
    QStringList calls;
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        // The second space-separated field of a log line is the method name, so "<time> Notify
        // ..." matches Notify.
        if (text.section(' ', 1, 1) == method)
            calls << text;
    }
    return calls;
}

} // namespace nudgeon::test
