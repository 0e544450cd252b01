// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QSslCertificate>
#include <QString>

// One line to the board, of the kind that the device name asks for: a local
// serial device, or a serial server on the network. It is chosen when the
// port opens, and nothing above it asks which kind it is.
//
// As a QIODevice it is sequential and open exactly while it carries the
// board's bytes. What it tells of writing is the truth: bytesToWrite() counts
// every byte that write() took and that has not left yet, wherever it waits
// (a buffer of ours, a paused server, a device's output queue), and
// bytesWritten() is emitted as they leave.
class BoardLine : public QIODevice
{
    Q_OBJECT

public:
    using QIODevice::QIODevice;

    bool isSequential() const override { return true; }

    // Begins opening. A line that can tell at once (a local device) is open,
    // or closed with failure() saying why, when this returns, and emits
    // neither ready() nor failed(). One that cannot (a network line) is
    // opening when this returns, and emits ready() or failed() later, from
    // the event loop.
    virtual void begin() = 0;
    virtual bool isOpening() const { return false; }

    // Why the last opening failed; empty otherwise.
    QString failure() const { return m_failure; }
    // The last opening failed only because the server at the other end is
    // not known yet: the certificate it presented is neither pinned nor
    // vouched for. Once the user trusts it, opening again can succeed.
    bool serverUnknown() const { return m_serverUnknown; }
    // The certificate that the server presented at the last opening, on a
    // line that asks for one; null otherwise.
    QSslCertificate serverCertificate() const { return m_serverCertificate; }
    // While opening: how far it has got, when that helps to understand a
    // time-out (a server that took the connection and then went quiet);
    // empty otherwise.
    virtual QString openingStage() const { return {}; }
    // The last opening failed because the server ended a connection that it
    // had taken and answered: one it may be busy with, or still letting go.
    bool endedByServer() const { return m_endedByServer; }

    // Closes, or gives up an opening, without any signal.
    void close() override = 0;

protected:
    QString m_failure;
    bool m_serverUnknown = false;
    bool m_endedByServer = false;
    QSslCertificate m_serverCertificate;

Q_SIGNALS:
    // The opening has finished: the line is open.
    void ready();
    // The opening failed; the line is closed. The reason, as failure()
    // gives it, is the line that follows "Erro: Porta Serial não acessível!":
    // the port and why, in Portuguese.
    void failed(const QString &reason);
    // The line went away by itself while open (an unplugged adapter, a
    // server that stopped); it is closed already.
    void lost(const QString &reason);
};
