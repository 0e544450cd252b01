// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// A TCP server on a loopback port whose system takes only a few kilobytes
// from a client and acknowledges nothing more until the test reads them:
// to the client, a server at the end of a slow link while its bytes are on
// their way. It takes one connection; nothing happens behind the test's
// back (no thread, no event loop).
class HoldingServer
{
public:
    HoldingServer();
    ~HoldingServer();
    HoldingServer(const HoldingServer &) = delete;
    HoldingServer &operator=(const HoldingServer &) = delete;

    bool isValid() const { return m_listener >= 0; }
    quint16 port() const { return m_port; }

    // Takes the client's connection, if it has come.
    bool accept();
    void send(const QByteArray &bytes);
    // Bytes that have reached this server's system and wait to be read.
    qint64 waiting() const;
    // Reads what waits; the system then acknowledges more.
    QByteArray read();

private:
    int m_listener = -1;
    int m_client = -1;
    quint16 m_port = 0;
};
