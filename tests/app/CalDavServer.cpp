/*
 * Runs a Radicale or xandikos CalDAV server as a child process for a test, on a local port, with
 * its storage, password file and log in a temporary folder. Start picks the port once, launches
 * the chosen program and then polls the port until it accepts a connection. Stop asks the process
 * to end and kills it if it does not. The destructor also calls Stop. Log reads the merged output
 * that Start appends to the log file and filters it.
 */
#include "CalDavServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace nudgeon::test {
// Listening on port 0 lets the system choose a free port. The probe server closes when it goes out
// of scope at the return, which releases the port for the real server.
int FreeLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

CalDavServer::CalDavServer(QString kind) : kind_(std::move(kind)) {}

CalDavServer::~CalDavServer()
{
    Stop();
}

bool CalDavServer::Start()
{
    // The port is chosen only on the first Start, so a restart after Stop keeps the same port and
    // Url stays valid.
    if (port_ == 0)
        port_ = FreeLocalPort();
    const QString store = storage_.filePath("store");
    // Merging stderr into stdout and appending to one file lets Log show both streams, including
    // output from earlier runs.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(storage_.filePath("log"), QIODevice::Append);
    if (kind_ == "radicale") {
        // The htpasswd file with plain encryption holds one line, user:password. For this kind
        // that line is "ann:secret words".
        QFile users(storage_.filePath("users"));
        if (users.open(QIODevice::WriteOnly))
            users.write((User() + ":" + Password() + "\n").toUtf8());
        users.close();
        process_.start("radicale",
                       {"--config", "", "--server-hosts", QString("127.0.0.1:%1").arg(port_),
                        "--storage-filesystem-folder", store, "--auth-type", "htpasswd",
                        "--auth-htpasswd-filename", users.fileName(), "--auth-htpasswd-encryption",
                        "plain"});
    } else {
        process_.start("xandikos", {"--defaults", "-d", store, "-l", "127.0.0.1", "-p",
                                    QString::number(port_)});
    }
    // A started process may not be listening yet, so the loop below polls the port before
    // reporting success.
    if (!process_.waitForStarted(10000))
        return false;
    // This gives at most 100 tries, each of them up to 100 ms to connect plus 100 ms of sleep.
    // That is roughly 10 to 20 seconds in all.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
        if (socket.waitForConnected(100))
            return true;
        // If the server died, for example because it rejected its arguments, Start fails at once
        // instead of using up the remaining tries.
        if (process_.state() != QProcess::Running)
            return false;
        QThread::msleep(100);
    }
    return false;
}

void CalDavServer::Stop()
{
    // Returns early when nothing runs, so the destructor after a failed Start, or after an earlier
    // Stop, does nothing.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // The process gets 5 seconds to end after terminate. After that it is killed and given another
    // 5 seconds.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString CalDavServer::Log() const
{
    QFile log(const_cast<QTemporaryDir&>(storage_).filePath("log"));
    QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    // The requests that change something, and the server's complaints, not every listing.
    QStringList kept;
    for (const QString& line : text.split('\n'))
        if (!line.contains("REPORT") && !line.contains("PROPFIND"))
            kept << line;
    return kept.join('\n');
}

} // namespace nudgeon::test
