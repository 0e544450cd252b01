// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linefault.h"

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
// bytesWritten() is emitted as they leave. A byte has left when it is known
// to have reached the board's serial line (a network line: the server has
// acknowledged it and the line has had its time), or, on a line that cannot
// know (confirmsArrival()), when it has left this computer.
// The board's serial line: 9600 baud, 8N1, so ten bits a byte with the
// start and stop bits. How long these bytes take on it, in milliseconds.
constexpr qint64 BoardBaudRate = 9600;
constexpr qint64 boardLineMs(qint64 bytes)
{
    return (bytes * 10 * 1000 + BoardBaudRate - 1) / BoardBaudRate;
}

// How far the bytes of a write got.
enum class WriteDelivery {
    NotSent,     // none of them left this computer
    Unconfirmed, // some or all left, but their arrival is not known: the line
                 // went away or the deadline passed before the server
                 // acknowledged them, or the system does not tell
    Delivered,   // every byte reached the board's line: a local device sent
                 // them, or the server acknowledged them all and the serial
                 // line has had their time
};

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

    // Why the last opening failed; None otherwise.
    LineFault failure() const { return m_failure; }
    // The last opening failed only because the server at the other end is
    // not known yet: the certificate it presented is neither pinned nor
    // vouched for. Once the user trusts it, opening again can succeed.
    bool serverUnknown() const { return m_serverUnknown; }
    // The certificate that the server presented at the last opening, on a
    // line that asks for one; null otherwise.
    QSslCertificate serverCertificate() const { return m_serverCertificate; }
    // While opening: where it stalls, when that helps to understand a
    // time-out (a server that took the connection and then went quiet);
    // None otherwise.
    virtual LineFault openingStall() const { return {}; }
    // While a network line opens: the stage it is at.
    virtual OpeningStage stage() const { return OpeningStage::Tcp; }
    // The last opening failed because the server ended a connection that it
    // had taken and answered: one it may be busy with, or still letting go.
    bool endedByServer() const { return m_endedByServer; }

    // Bytes of write() that have left this computer and are not known to
    // have arrived yet (a network line: handed to the system, not
    // acknowledged by the server). Kept after the line closes, until it
    // opens again: what a line that went away may or may not have delivered.
    virtual qint64 bytesUnconfirmed() const { return 0; }
    // bytesWritten() tells that the bytes arrived. False once the line has
    // found that it cannot tell (the system does not say what the server
    // acknowledged): it then tells only that they left this computer.
    virtual bool confirmsArrival() const { return true; }

    // Closes, or gives up an opening, without any signal.
    void close() override = 0;

protected:
    LineFault m_failure;
    bool m_serverUnknown = false;
    bool m_endedByServer = false;
    QSslCertificate m_serverCertificate;

Q_SIGNALS:
    // The opening has finished: the line is open.
    void ready();
    // The opening failed; the line is closed. The reason, as failure()
    // gives it.
    void failed(const LineFault &reason);
    // While opening: a stage has finished, or bytes came from the server.
    void progressed();
    // The line went away by itself while open (an unplugged adapter, a
    // server that stopped); it is closed already.
    void lost(const LineFault &reason);
};
