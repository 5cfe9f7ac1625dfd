/*
 * Speaks CalDAV over Qt's network manager, one blocking request at a time. Send is the single way
 * out: it adds Basic credentials and a content type, waits in a local event loop, follows
 * redirects itself, and turns a missing answer, 401 or any 5xx into SyncError while handing every
 * other status back. The public calls build WebDAV XML bodies, check for the status they need (207
 * for PROPFIND and REPORT, 201 for MKCALENDAR) and read answers through ParseMultistatus, which
 * reduces each response to its href, its own status and the properties that came with status 200.
 * FindOrMakeCalendar walks principal, calendar home and its members; the other calls work on the
 * calendar URL it returns.
 */
#include "sync/CalDavClient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>
#include <utility>
#include <vector>

namespace nudgeon {
namespace {

// Send's loop makes MostRedirects + 1 attempts, so up to five redirects are followed and a sixth
// in a row ends in SyncError.
constexpr int MostRedirects = 5;
constexpr int HttpPreconditionFailed = 412;
constexpr int HttpNotFound = 404;

// One <response> of a multistatus answer: its href, the status when it has one of its own
// (sync-collection's removed members), and the properties found (status 200), each with its
// text and the hrefs and element names inside it.
struct DavProperty {
    // All character data inside the property, text of nested elements included, joined in document
    // order.
    QString Text;
    QStringList Hrefs;
    // Local names of child elements other than href, such as "calendar" or "collection" under
    // resourcetype.
    QStringList Elements;
};
struct DavResponse {
    QString Href;
    // Stays 0 unless the response carries a status line of its own, as removed members of a
    // sync-collection answer do with 404.
    int Status = 0;
    // Keyed by local element name without namespace, for example "getetag".
    QMap<QString, DavProperty> Properties;
};
struct Multistatus {
    std::vector<DavResponse> Responses;
    // Empty when the answer has no sync-token at the multistatus level.
    QString SyncToken;
};

// The second space-separated field; a line without one, or with a field that is not a number,
// yields 0.
int StatusOfLine(const QString& line)
{
    // "HTTP/1.1 404 Not Found"
    return line.section(' ', 1, 1).toInt();
}

void ReadProperty(QXmlStreamReader& xml, DavProperty& property)
{
    // Entered with the property's start element already read, hence depth 1; it returns just after
    // the matching end element, so the caller's readNextStartElement moves on to the next sibling.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // readElementText consumes href through its own end element, which this loop then
            // never sees, so depth is lowered at once to stay balanced.
            if (xml.name() == u"href")
                property.Hrefs << xml.readElementText().trimmed(), --depth;
            else
                property.Elements << xml.name().toString();
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters()) {
            property.Text += xml.text();
        }
    }
}

void ReadPropstat(QXmlStreamReader& xml, DavResponse& response)
{
    // Properties are buffered because the status element may come after prop, and only then is it
    // known whether they count.
    QMap<QString, DavProperty> found;
    int status = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"prop") {
            while (xml.readNextStartElement()) {
                DavProperty property;
                const QString name = xml.name().toString();
                ReadProperty(xml, property);
                found.insert(name, property);
            }
        } else if (xml.name() == u"status") {
            status = StatusOfLine(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    // Only a 200 propstat contributes: a 404 propstat lists properties the resource lacks, which
    // must not look present. Inserting a map overwrites same-named keys.
    if (status == 200)
        response.Properties.insert(found);
}

Multistatus ParseMultistatus(const QByteArray& body)
{
    Multistatus result;
    QXmlStreamReader xml(body);
    // xml.name() is the local name, so whatever prefix the server binds to DAV: does not matter;
    // every comparison in this parser relies on that.
    if (!xml.readNextStartElement() || xml.name() != u"multistatus")
        throw SyncError("the server's answer is not a WebDAV multistatus");
    while (xml.readNextStartElement()) {
        if (xml.name() == u"sync-token") {
            result.SyncToken = xml.readElementText().trimmed();
            continue;
        }
        if (xml.name() != u"response") {
            xml.skipCurrentElement();
            continue;
        }
        DavResponse response;
        while (xml.readNextStartElement()) {
            // Hrefs are percent-decoded here, so every map keyed by href and every NormalPath
            // comparison uses the decoded form.
            if (xml.name() == u"href")
                response.Href = QUrl::fromPercentEncoding(xml.readElementText().trimmed().toUtf8());
            else if (xml.name() == u"status")
                response.Status = StatusOfLine(xml.readElementText());
            else if (xml.name() == u"propstat")
                ReadPropstat(xml, response);
            else
                xml.skipCurrentElement();
        }
        result.Responses.push_back(std::move(response));
    }
    // A parse error stops the readNextStartElement loops early; checking here makes a truncated
    // body throw instead of yielding a partial list.
    if (xml.hasError())
        throw SyncError("the server's answer cannot be read: " + xml.errorString().toStdString());
    return result;
}

QByteArray Escaped(const QString& text)
{
    // Makes text fit for XML element content: <, >, & and double quotes become entities.
    return text.toHtmlEscaped().toUtf8();
}

// Paths compare without a trailing slash and percent-encoding.
QString NormalPath(const QString& path)
{
    QString normal = QUrl::fromPercentEncoding(path.toUtf8());
    // Example: "/dav/cal%20a/" becomes "/dav/cal a"; the size check keeps a lone "/" from becoming
    // empty.
    while (normal.size() > 1 && normal.endsWith('/'))
        normal.chop(1);
    return normal;
}

} // namespace

CalDavClient::CalDavClient(CalDavAccount account, int timeoutMs)
    : account_(std::move(account)), timeoutMs_(timeoutMs)
{
    // Redirects reach Send as 3xx answers, so each hop is counted and re-sent with the same
    // method, body and headers.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

CalDavClient::Reply CalDavClient::Send(const QByteArray& method, const QUrl& start,
                                       const QByteArray& body,
                                       const QMap<QByteArray, QByteArray>& headers)
{
    QUrl url = start;
    for (int redirect = 0; redirect <= MostRedirects; ++redirect) {
        QNetworkRequest request(url);
        // When the timeout fires Qt aborts the reply with OperationCanceledError, which the
        // status-0 branch below reports as a timeout.
        request.setTransferTimeout(timeoutMs_);
        // Sent at once rather than after a 401: every CalDAV server asks for it.
        request.setRawHeader("Authorization",
                             "Basic " +
                                 (account_.User + ":" + account_.Password).toUtf8().toBase64());
        request.setRawHeader("User-Agent", "Nudgeon");
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              method == "PUT" ? "text/calendar; charset=utf-8"
                                              : "application/xml; charset=utf-8");
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.setRawHeader(it.key(), it.value());
        // Counted per attempt, so a redirected request counts twice.
        ++requests_;
        QNetworkReply* reply = network_.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        Reply answer;
        answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.Body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            answer.Headers.insert(name.toLower(), value);
        const QNetworkReply::NetworkError error = reply->error();
        const QString errorText = reply->errorString();
        reply->deleteLater();
        // Status 0 means no HTTP status arrived at all, so there is nothing for the caller to
        // judge.
        if (answer.Status == 0)
            throw SyncError(url.host().toStdString() + ": " + errorText.toStdString() +
                            (error == QNetworkReply::OperationCanceledError ? " (timed out)" : ""));
        // A 3xx without Location falls through and is returned like any other status.
        if (answer.Status >= 300 && answer.Status < 400 && answer.Headers.contains("location")) {
            url = url.resolved(QUrl(QString::fromUtf8(answer.Headers.value("location"))));
            continue;
        }
        if (answer.Status == 401)
            throw SyncError("the server refused the user name or password");
        if (answer.Status >= 500)
            throw SyncError("the server answered " + std::to_string(answer.Status) +
                            " (a fault on its side); the sync is tried again later");
        // Other 4xx answers go back to the caller, which gives them meaning: 412 and 404 in Put
        // and Delete, any non-207 in ChangesSince.
        return answer;
    }
    throw SyncError("the server redirects too often");
}

CalDavClient::Reply CalDavClient::Propfind(const QUrl& url, int depth, const QByteArray& properties)
{
    const QByteArray body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:prop>" +
        properties + "</d:prop></d:propfind>";
    // Depth 0 asks about the URL alone, 1 about it and its direct members.
    Reply reply = Send("PROPFIND", url, body, {{"Depth", QByteArray::number(depth)}});
    if (reply.Status != 207)
        throw SyncError("PROPFIND " + url.path().toStdString() + " was answered " +
                        std::to_string(reply.Status));
    return reply;
}

QUrl CalDavClient::Resolve(const QString& href) const
{
    // Server hrefs are usually bare paths; resolving against the account's server supplies scheme,
    // host and port.
    return account_.Server.resolved(QUrl(href));
}

QUrl CalDavClient::PrincipalOf(QUrl start)
{
    // The well-known address leads to the server's CalDAV root where it has one.
    QUrl wellKnown = start.resolved(QUrl("/.well-known/caldav"));
    for (const QUrl& url : {start, wellKnown}) {
        // A failure on the given address is swallowed so the well-known one is still tried; a
        // failure there propagates.
        try {
            const Multistatus answer =
                ParseMultistatus(Propfind(url, 0, "<d:current-user-principal/>").Body);
            // The principal's href is resolved against whichever URL answered.
            for (const DavResponse& response : answer.Responses)
                if (const auto property = response.Properties.find("current-user-principal");
                    property != response.Properties.end() && !property->Hrefs.isEmpty())
                    return url.resolved(QUrl(property->Hrefs.front()));
        } catch (const SyncError&) {
            if (url == wellKnown)
                throw;
        }
    }
    throw SyncError("the server names no principal for the user; is it a CalDAV server?");
}

QUrl CalDavClient::FindOrMakeCalendar()
{
    const QUrl principal = PrincipalOf(account_.Server);
    const Multistatus homes =
        ParseMultistatus(Propfind(principal, 0, "<c:calendar-home-set/>").Body);
    QUrl home;
    // If several responses name a home, the last one wins.
    for (const DavResponse& response : homes.Responses)
        if (const auto property = response.Properties.find("calendar-home-set");
            property != response.Properties.end() && !property->Hrefs.isEmpty())
            home = principal.resolved(QUrl(property->Hrefs.front()));
    if (home.isEmpty())
        throw SyncError("the server names no calendar home for the user");
    const Multistatus members =
        ParseMultistatus(Propfind(home, 1, "<d:resourcetype/><d:displayname/>").Body);
    // An empty calendar setting falls back to "Nudgeon".
    const QString wanted = account_.Calendar.isEmpty() ? "Nudgeon" : account_.Calendar;
    for (const DavResponse& response : members.Responses) {
        const DavProperty type = response.Properties.value("resourcetype");
        // Only collections whose resourcetype lists a calendar element are candidates.
        if (!type.Elements.contains("calendar"))
            continue;
        const QString name = response.Properties.value("displayname").Text.trimmed();
        const QString last = NormalPath(response.Href).section('/', -1);
        // The last path piece is used only when the collection has no display name: href
        // "/dav/cal/work/" without one matches "work".
        if (name == wanted || (name.isEmpty() && last == wanted))
            return home.resolved(QUrl(response.Href));
    }
    QString slug;
    // Example: "Work & Home" becomes "work---home".
    for (const QChar c : wanted.toLower())
        slug += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar('-');
    QUrl calendar = home;
    // NormalPath drops the home's trailing slash, so exactly one slash separates it from the slug.
    calendar.setPath(NormalPath(home.path()) + "/" + slug + "/");
    const QByteArray body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:set><d:prop>"
        "<d:displayname>" +
        Escaped(wanted) +
        "</d:displayname><c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
        "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
    const Reply made = Send("MKCALENDAR", calendar, body);
    // Any status but 201, including one saying something already exists at that path, throws
    // rather than reusing it.
    if (made.Status != 201)
        throw SyncError("the calendar \"" + wanted.toStdString() + "\" cannot be made (" +
                        std::to_string(made.Status) + ")");
    return calendar;
}

QMap<QString, QString> CalDavClient::Etags(const QUrl& calendar)
{
    const Multistatus answer =
        ParseMultistatus(Propfind(calendar, 1, "<d:getetag/><d:resourcetype/>").Body);
    QMap<QString, QString> etags;
    for (const DavResponse& response : answer.Responses) {
        // A Depth 1 listing includes the calendar itself; it and any nested collection are skipped
        // so only member resources remain.
        if (NormalPath(response.Href) == NormalPath(calendar.path()) ||
            response.Properties.value("resourcetype").Elements.contains("collection"))
            continue;
        etags.insert(response.Href, response.Properties.value("getetag").Text.trimmed());
    }
    return etags;
}

std::optional<CalDavClient::Changes> CalDavClient::ChangesSince(const QUrl& calendar,
                                                                const QString& token)
{
    // An empty token asks for an initial sync: every member plus a fresh token, which SyncEngine
    // uses to start tracking.
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                            Escaped(token) +
                            "</d:sync-token><d:sync-level>1</d:sync-level>"
                            "<d:prop><d:getetag/></d:prop></d:sync-collection>";
    const Reply reply = Send("REPORT", calendar, body, {{"Depth", "1"}});
    // 403, 409 or 400: no tokens here, or the token is no longer valid.
    if (reply.Status != 207)
        return std::nullopt;
    const Multistatus answer = ParseMultistatus(reply.Body);
    // An answer without a token is treated as a server that keeps none.
    if (answer.SyncToken.isEmpty())
        return std::nullopt;
    Changes changes;
    changes.Token = answer.SyncToken;
    for (const DavResponse& response : answer.Responses) {
        if (NormalPath(response.Href) == NormalPath(calendar.path()))
            continue;
        // Removed members come back as a response with its own 404 status and no properties.
        if (response.Status == HttpNotFound)
            changes.Removed << response.Href;
        else if (response.Properties.contains("getetag"))
            changes.Changed.insert(response.Href,
                                   response.Properties.value("getetag").Text.trimmed());
    }
    return changes;
}

QMap<QString, CalDavClient::Resource> CalDavClient::Fetch(const QUrl& calendar,
                                                          const QStringList& hrefs)
{
    QMap<QString, Resource> resources;
    // No request is sent for an empty list.
    if (hrefs.isEmpty())
        return resources;
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                      "<c:calendar-multiget xmlns:d=\"DAV:\" "
                      "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                      "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (const QString& href : hrefs)
        body += "<d:href>" + Escaped(QUrl(href).toString(QUrl::FullyEncoded)) + "</d:href>";
    body += "</c:calendar-multiget>";
    const Reply reply = Send("REPORT", calendar, body, {{"Depth", "1"}});
    if (reply.Status != 207)
        throw SyncError("the server did not give the events (" + std::to_string(reply.Status) +
                        ")");
    // Hrefs the server no longer has come back without calendar-data and are left out, so the
    // result can be shorter than the request.
    for (const DavResponse& response : ParseMultistatus(reply.Body).Responses)
        if (response.Properties.contains("calendar-data"))
            resources.insert(response.Href,
                             {response.Properties.value("getetag").Text.trimmed(),
                              response.Properties.value("calendar-data").Text.toUtf8()});
    return resources;
}

CalDavClient::PutResult CalDavClient::Put(const QString& href, const QByteArray& body,
                                          const QString& etag)
{
    const Reply reply =
        Send("PUT", Resolve(href), body,
             {etag.isEmpty() ? std::pair<QByteArray, QByteArray>{"If-None-Match", "*"}
                             : std::pair<QByteArray, QByteArray>{"If-Match", etag.toUtf8()}});
    // A 412 gives Stored false and an empty ETag; the caller decides what to do.
    if (reply.Status == HttpPreconditionFailed)
        return {};
    if (reply.Status < 200 || reply.Status >= 300)
        throw SyncError("the server did not store " + href.toStdString() + " (" +
                        std::to_string(reply.Status) + ")");
    QString newEtag = QString::fromUtf8(reply.Headers.value("etag"));
    if (newEtag.isEmpty()) {
        // Servers that change what they store give no ETag; it is asked for.
        const Multistatus answer =
            ParseMultistatus(Propfind(Resolve(href), 0, "<d:getetag/>").Body);
        // A Depth 0 PROPFIND should yield one response; if more come, the last one's ETag is kept.
        for (const DavResponse& response : answer.Responses)
            newEtag = response.Properties.value("getetag").Text.trimmed();
    }
    return {true, newEtag};
}

bool CalDavClient::Delete(const QString& href, const QString& etag)
{
    const Reply reply = Send("DELETE", Resolve(href), {}, {{"If-Match", etag.toUtf8()}});
    if (reply.Status == HttpPreconditionFailed)
        return false;
    // A 404 counts as deleted, since the resource is already gone.
    if (reply.Status == HttpNotFound || (reply.Status >= 200 && reply.Status < 300))
        return true;
    throw SyncError("the server did not delete " + href.toStdString() + " (" +
                    std::to_string(reply.Status) + ")");
}

} // namespace nudgeon
