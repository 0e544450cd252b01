// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>

// socat (Debian package socat) as a raw TCP bridge in front of a device, as
// sites run it: a child for each client, which keeps the device open for
// socat's own half second (-t 0.5) after its client leaves. It listens on a
// free loopback port, and stops with the object.
class SocatBridge
{
public:
    explicit SocatBridge(const QString &device);
    ~SocatBridge();
    SocatBridge(const SocatBridge &) = delete;
    SocatBridge &operator=(const SocatBridge &) = delete;

    // Starts socat and waits until it listens. False, with errorString(),
    // when it cannot.
    bool start();
    QString errorString() const { return m_error; }
    // socket://127.0.0.1:PORT
    QString address() const;

    static bool isInstalled();

private:
    QString m_device;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
