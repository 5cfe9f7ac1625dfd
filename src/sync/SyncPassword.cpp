/*
 * Finds and keeps the sync password under a user@server key. A read tries the
 * NUDGEON_SYNC_PASSWORD environment variable first, then the passwords held in memory for this
 * run, then the secret store. A write goes to the secret store and falls back to memory only when
 * the store refuses. Each secret-store job runs in a local event loop, so both calls block until
 * the store answers.
 */
#include "sync/SyncPassword.h"

#include <QEventLoop>
#include <QMap>
#include <QProcessEnvironment>
#include <qt6keychain/keychain.h>

namespace nudgeon {
namespace {

const QString Service = "Nudgeon";

// Passwords typed in this run where no secret store could keep them.
QMap<QString, QString>& TypedThisRun()
{
    // A function-local static: built on first use and kept until the program ends, never written
    // anywhere.
    static QMap<QString, QString> passwords;
    return passwords;
}

void Wait(QKeychain::Job& job)
{
    QEventLoop loop;
    // Connected before start so the finished signal cannot be missed; exec then blocks here, still
    // serving events, until it comes.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

QString PasswordKey(const QString& server, const QString& user)
{
    return user + "@" + server;
}

QString ReadSyncPassword(const QString& key)
{
    const QString fromEnvironment =
        QProcessEnvironment::systemEnvironment().value("NUDGEON_SYNC_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (TypedThisRun().contains(key))
        return TypedThisRun().value(key);
    QKeychain::ReadPasswordJob job(Service);
    // The job lives on the stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    job.setKey(key);
    Wait(job);
    // Any store error, a missing entry among them, reads as an empty password.
    return job.error() == QKeychain::NoError ? job.textData() : QString();
}

QString WriteSyncPassword(const QString& key, const QString& password)
{
    QKeychain::WritePasswordJob job(Service);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(password);
    Wait(job);
    if (job.error() == QKeychain::NoError) {
        // Reads check memory before the store, so a copy left here would hide the stored one.
        TypedThisRun().remove(key);
        return {};
    }
    TypedThisRun().insert(key, password);
    return job.errorString();
}

} // namespace nudgeon
