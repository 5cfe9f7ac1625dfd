/*
 * Finds a running copy through two lock files, one named after the program file in the lock
 * directory and one inside the data folder, and lets later copies reach it over local sockets
 * named the same way. TPreviousInstance takes the locks when it is built. When either lock is
 * held, PreviousFound is set, and ActivatePrevious or SendScript connect to the socket that
 * matches the lock that was met. TJustOne, built from an instance that found no copy, listens on
 * both sockets. It turns each connection's bytes into an activate signal or a script run, whose
 * reply goes back as one JSON line.
 */
#include "ui/SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <algorithm>

namespace nudgeon {
namespace {

const QByteArray ActivateRequest = "activate\n";
// "script\n", then the words as a JSON array on one line; the reply is a JSON object
// {"code": N, "output": "..."} on one line.
const QByteArray ScriptRequest = "script\n";

QString DefaultLockDirectory()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    QDir().mkpath(directory);
    return directory;
}

// A lock that a crashed copy left names a dead process; QLockFile takes it over.
std::unique_ptr<QLockFile> TakeLock(const QString& path, bool& heldByAnother)
{
    auto lock = std::make_unique<QLockFile>(path);
    // With 0, age alone never makes the lock stale, so a copy that runs for days keeps its lock.
    lock->setStaleLockTime(0);
    heldByAnother = false;
    if (lock->tryLock(0))
        return lock;
    // A lock that cannot be created at all lets this copy run as the first one.
    heldByAnother = lock->error() == QLockFile::LockFailedError;
    return nullptr;
}

} // namespace

// For example, "Tool.exe" (8 characters) gives "Tool"; ".exe" alone fails the size test and gives
// empty, as does any other extension.
QString InstanceTitleOf(const QString& fileName)
{
    if (fileName.size() > 4 && fileName.right(4).compare(".EXE", Qt::CaseInsensitive) == 0)
        return fileName.left(fileName.size() - 4);
    return {};
}

TPreviousInstance::TPreviousInstance(const QString& programFilePath, QString lockDirectory,
                                     const QString& dataFolder)
    : fileName_(QFileInfo(programFilePath).fileName()),
      lockDirectory_(lockDirectory.isEmpty() ? DefaultLockDirectory() : std::move(lockDirectory))
{
    InstanceTitle = InstanceTitleOf(fileName_);
    lock_ = TakeLock(lockDirectory_ + "/nudgeon-" + fileName_ + ".lock", PreviousFound);
    // Without a data folder only the name lock guards, and DataServerName stays empty, so no data
    // socket is opened.
    if (PreviousFound || dataFolder.isEmpty())
        return;
    // Two paths to one folder (a link, "..") are one folder.
    dataFolder_ = QFileInfo(dataFolder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, so the absolute path is used
    // instead.
    if (dataFolder_.isEmpty())
        dataFolder_ = QFileInfo(dataFolder).absoluteFilePath();
    dataLock_ = TakeLock(dataFolder_ + "/" + DataFolderLockName, PreviousFound);
    // Found by the data lock: the name lock just taken is released, so this copy holds nothing and
    // its requests go to the data socket.
    if (PreviousFound) {
        foundByData_ = true;
        lock_.reset();
    }
}

TPreviousInstance::~TPreviousInstance() = default;

QString TPreviousInstance::ServerName() const
{
    return lockDirectory_ + "/nudgeon-" + fileName_ + ".socket";
}

QString TPreviousInstance::DataServerName() const
{
    if (dataFolder_.isEmpty())
        return {};
    // Hashing gives a socket name of fixed length with no path separators; 24 hex characters of
    // the SHA-256 digest are kept.
    const QByteArray key =
        QCryptographicHash::hash(dataFolder_.toUtf8(), QCryptographicHash::Sha256).toHex();
    return lockDirectory_ + "/nudgeon-data-" + QString::fromLatin1(key.left(24)) + ".socket";
}

bool TPreviousInstance::ActivatePrevious(int timeoutMs) const
{
    QLocalSocket socket;
    // A copy found by its data folder may have another file name, so it is reached on the data
    // socket, not the name socket.
    socket.connectToServer(foundByData_ ? DataServerName() : ServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ActivateRequest);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

std::optional<TPreviousInstance::ScriptReply>
TPreviousInstance::SendScript(const QStringList& words, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(foundByData_ ? DataServerName() : ServerName());
    // Connecting waits at most two seconds even when the reply may take the full timeout; a copy
    // that does not accept gives Listening false, which RunScriptMode retries.
    if (!socket.waitForConnected(std::min(timeoutMs, 2000)))
        return ScriptReply{false, 0, {}};
    socket.write(ScriptRequest +
                 QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact) +
                 "\n");
    QByteArray received;
    QElapsedTimer elapsed;
    elapsed.start();
    // Each wait is shortened by the time already spent, so the whole read stays within timeoutMs;
    // running out gives nothing.
    while (!received.endsWith('\n')) {
        const int left = timeoutMs - static_cast<int>(elapsed.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            return std::nullopt;
        received += socket.readAll();
    }
    const QJsonObject reply = QJsonDocument::fromJson(received).object();
    // A reply that is not a JSON object, or that lacks code, yields exit code 1 and empty output.
    return ScriptReply{true, reply.value("code").toInt(1), reply.value("output").toString()};
}

TJustOne::TJustOne(const TPreviousInstance& instance, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), dataServer_(new QLocalServer(this))
{
    if (instance.PreviousFound)
        return;
    Listen(*server_, instance.ServerName());
    if (!instance.DataServerName().isEmpty())
        Listen(*dataServer_, instance.DataServerName());
}

bool TJustOne::IsListening() const
{
    return server_->isListening();
}

void TJustOne::Listen(QLocalServer& server, const QString& name)
{
    // Only the same user may connect.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left behind is a crashed copy's.
    QLocalServer::removeServer(name);
    if (server.listen(name))
        connect(&server, &QLocalServer::newConnection, this,
                [this, &server] { AcceptConnections(server); });
}

void TJustOne::AcceptConnections(QLocalServer& server)
{
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    }
}

void TJustOne::Read(QLocalSocket* socket)
{
    // A request may arrive in pieces: what came so far waits on the socket.
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    // The bytes so far are kept on the socket itself, so each connection gathers its own request
    // across readyRead calls.
    socket->setProperty("received", received);
    if (!received.startsWith(ScriptRequest)) {
        if (received.contains(ActivateRequest.trimmed()))
            emit ActivateRequested();
        return;
    }
    // A script request is complete at the newline ending its word array, e.g.
    // "script\n[\"list\"]\n"; until then, or while RunScript is unset, it waits.
    if (!received.endsWith('\n') || received.count('\n') < 2 || !RunScript)
        return;
    socket->setProperty("received", QByteArray());
    const QJsonArray array = QJsonDocument::fromJson(received.mid(ScriptRequest.size())).array();
    QStringList words;
    for (const QJsonValue& word : array)
        words << word.toString();
    // If the socket disconnects and is deleted before the script finishes, the QPointer turns null
    // and the reply is dropped.
    QPointer<QLocalSocket> replyTo(socket);
    RunScript(words, [replyTo](int exitCode, const QString& output) {
        if (!replyTo)
            return;
        const QJsonObject reply{{"code", exitCode}, {"output", output}};
        replyTo->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + "\n");
        replyTo->flush();
    });
}

} // namespace nudgeon
