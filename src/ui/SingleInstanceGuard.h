// The single-instance guard: one running copy per program file name and user, and one per
// data folder whatever the program file is called.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace nudgeon {

// Takes the per-user lock keyed by the program file's name when constructed, and then the lock
// of the data folder, which lives in that folder so that every copy that would write there
// meets it (under another name, through a hard link, with another runtime folder). A copy that
// finds either lock taken by a living process has PreviousFound set and holds nothing.
class TPreviousInstance {
public:
    // lockDirectory: where the program file's lock and the sockets live; by default the user's
    // runtime directory (the temporary directory where there is none). dataFolder: the folder
    // of the data file; none when empty.
    explicit TPreviousInstance(const QString& programFilePath, QString lockDirectory = {},
                               const QString& dataFolder = {});
    ~TPreviousInstance();
    TPreviousInstance(const TPreviousInstance&) = delete;
    TPreviousInstance& operator=(const TPreviousInstance&) = delete;

    // The program file's name without a ".EXE" extension (any case); empty without one.
    QString InstanceTitle;
    bool PreviousFound = false;

    QString FileName() const { return fileName_; }
    // The local socket through which a later copy of the same name asks this one to come
    // forward.
    QString ServerName() const;
    // The one through which a copy of another name over the same data folder asks; empty
    // without a data folder.
    QString DataServerName() const;
    // Asks the running copy to bring its main window forward; false when it did not answer
    // within the time given.
    bool ActivatePrevious(int timeoutMs = 2000) const;
    // Hands a script command's words to the running copy and returns its exit code and
    // output; nothing when it did not answer within the time given (it waits while one of
    // its dialogs or a reminder is open). Listening is false when no copy listens: the lock
    // is held by another script command, which does not.
    struct ScriptReply {
        bool Listening = true;
        int ExitCode = 0;
        QString Output;
    };
    std::optional<ScriptReply> SendScript(const QStringList& words, int timeoutMs = 60000) const;

private:
    QString fileName_;
    QString lockDirectory_;
    // The data folder's real path.
    QString dataFolder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLockFile> dataLock_;
    // The running copy was found by the data folder's lock rather than by the name.
    bool foundByData_ = false;
};

// The name of the lock in the data folder.
inline constexpr const char* DataFolderLockName = "Nudgeon.lock";

// Listens, in the running copy, for later copies of the program asking it to come forward.
class TJustOne : public QObject {
    Q_OBJECT

public:
    TJustOne(const TPreviousInstance& instance, QObject* parent = nullptr);
    bool IsListening() const;

    // Carries out the words of a script command handed over by a later copy; replies when
    // done. Unset: such requests are not answered.
    std::function<void(const QStringList& words,
                       std::function<void(int exitCode, const QString& output)> reply)>
        RunScript;

signals:
    void ActivateRequested();

private:
    void Listen(QLocalServer& server, const QString& name);
    void AcceptConnections(QLocalServer& server);
    void Read(QLocalSocket* socket);
    QLocalServer* server_;
    QLocalServer* dataServer_;
};

QString InstanceTitleOf(const QString& fileName);

} // namespace nudgeon
