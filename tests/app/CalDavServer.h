// A CalDAV server for a test: Radicale or xandikos from Debian, on 127.0.0.1 at a free port,
// with its storage in a fresh folder; stopped with the object.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace nudgeon::test {

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int FreeLocalPort();

class CalDavServer {
public:
    // "radicale" (Basic authentication against a password file) or "xandikos" (none).
    explicit CalDavServer(QString kind);
    ~CalDavServer();
    CalDavServer(const CalDavServer&) = delete;
    CalDavServer& operator=(const CalDavServer&) = delete;

    bool Start();
    void Stop();
    bool IsRunning() const { return process_.state() == QProcess::Running; }
    QString Url() const { return QString("http://127.0.0.1:%1/").arg(port_); }
    QString User() const { return kind_ == "xandikos" ? "user" : "ann"; }
    static QString Password() { return "secret words"; }
    QString Log() const;

private:
    QString kind_;
    QTemporaryDir storage_;
    QProcess process_;
    int port_ = 0;
};

} // namespace nudgeon::test
