// A small CalDAV client (RFC 4791, with RFC 6578's sync-collection): finding or making the
// calendar, listing its events' ETags, fetching, putting and deleting them. Each call waits
// for its answer; the program runs it away from the window's thread.
#pragma once

#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>

namespace nudgeon {

// The server could not be reached, refused, or answered what a CalDAV server does not.
class SyncError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CalDavAccount {
    QUrl Server;
    QString User;
    QString Password;
    QString Calendar;
};

class CalDavClient {
public:
    explicit CalDavClient(CalDavAccount account, int timeoutMs = 30000);

    // The calendar named so (display name or last path piece) in the user's calendar home,
    // made when there is none.
    QUrl FindOrMakeCalendar();

    // Every event's ETag, by its href (a path on the server).
    QMap<QString, QString> Etags(const QUrl& calendar);

    // What changed since `token`: changed or new hrefs with their ETags, removed hrefs and the
    // new token. Nothing when the server keeps no tokens or the token is no longer valid.
    struct Changes {
        QMap<QString, QString> Changed;
        QStringList Removed;
        QString Token;
    };
    std::optional<Changes> ChangesSince(const QUrl& calendar, const QString& token);

    // The bodies and ETags of the hrefs.
    struct Resource {
        QString Etag;
        QByteArray Body;
    };
    QMap<QString, Resource> Fetch(const QUrl& calendar, const QStringList& hrefs);

    // PUT: `etag` empty creates (If-None-Match: *), otherwise replaces that version (If-Match).
    // Returns the new ETag, or nothing when the server's version differs (412).
    struct PutResult {
        bool Stored = false;
        QString Etag;
    };
    PutResult Put(const QString& href, const QByteArray& body, const QString& etag);
    // DELETE of that version; false when the server's version differs (412). A resource
    // already gone counts as deleted.
    bool Delete(const QString& href, const QString& etag);

    // How many requests were sent, for the measurements.
    int Requests() const { return requests_; }

private:
    struct Reply {
        int Status = 0;
        QByteArray Body;
        QMap<QByteArray, QByteArray> Headers;
    };
    Reply Send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
               const QMap<QByteArray, QByteArray>& headers = {});
    Reply Propfind(const QUrl& url, int depth, const QByteArray& properties);
    QUrl Resolve(const QString& href) const;
    QUrl PrincipalOf(QUrl start);

    CalDavAccount account_;
    int timeoutMs_;
    QNetworkAccessManager network_;
    int requests_ = 0;
};

} // namespace nudgeon
