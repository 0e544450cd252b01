// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real ser2net (Debian package ser2net, version 4) in front of a device,
// listening on a free loopback port, with a configuration file written for
// it. It runs in the foreground and is stopped by stop() or the destructor,
// whichever comes first.
class Ser2netServer
{
public:
    enum class Mode { Raw, Rfc2217 };

    // lineDefaults: what ser2net sets the device to on each connection, in
    // its own notation ("9600n81"); an RFC 2217 client changes it after.
    Ser2netServer(Mode mode, const QString &device, const QByteArray &lineDefaults = "9600n81");
    // One server for several devices, each on a port of its own.
    Ser2netServer(Mode mode, const QStringList &devices, const QByteArray &lineDefaults = "9600n81");
    ~Ser2netServer();
    Ser2netServer(const Ser2netServer &) = delete;
    Ser2netServer &operator=(const Ser2netServer &) = delete;

    // TLS in front of the connections (ser2net's ssl accepter with
    // clientauth): the server's key and certificate, and the authdir that
    // holds USER/allowed_certs for each user it admits. Every connection
    // speaks TLS but those kept plain. Set before start().
    struct Tls
    {
        QString keyPath;
        QString certificatePath;
        QString authDir;
    };
    void setTls(const Tls &tls) { m_tls = tls; }
    void keepPlain(qsizetype device) { m_plain.insert(device); }
    bool speaksTls(qsizetype device) const { return !m_tls.keyPath.isEmpty() && !m_plain.contains(device); }
    // The banner that Debian's own /etc/ser2net.yaml gives every
    // connection, in ser2net's notation.
    static QByteArray debianBanner();
    // A text that ser2net sends to each client ahead of the device's bytes
    // (its "banner" option); none by default. Set before start().
    void setBanner(const QByteArray &banner) { m_banner = banner; }
    // A new connection drops the one that holds the port (ser2net's
    // kickolduser), as the sites' own configurations ask. Set before start().
    void setKickOldUser(bool kick) { m_kickOldUser = kick; }

    // Starts ser2net and waits until it listens. False, with errorString(),
    // when it cannot (no ser2net installed, no free port).
    bool start();
    // Stops ser2net; its connections close. Does nothing when not running.
    void stop();
    bool isRunning() const;

    QString errorString() const { return m_error; }
    quint16 port() const { return m_ports.value(0); }
    // The address to give TLazSerial: socket://127.0.0.1:PORT or
    // rfc2217://127.0.0.1:PORT (socket+tls://, rfc2217+tls:// with TLS); of
    // the first device, or of the one given.
    QString address(qsizetype device = 0) const;
    QByteArray configuration() const { return m_config; }
    // What ser2net has printed so far (its log, with -d).
    QByteArray output();

    static bool isInstalled();

private:
    bool startOn(const QList<quint16> &ports);

    Mode m_mode;
    QStringList m_devices;
    QByteArray m_lineDefaults;
    QByteArray m_banner;
    bool m_kickOldUser = false;
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_config;
    QByteArray m_output;
    QString m_error;
    QList<quint16> m_ports;
    Tls m_tls;
    QSet<qsizetype> m_plain;
};

// Whether something listens on this loopback TCP port (from /proc/net), so
// that a test can wait for a server without connecting to it.
bool isListeningOnLoopback(quint16 port);

// A loopback port that nothing listens on now.
quint16 freeLoopbackPort();
