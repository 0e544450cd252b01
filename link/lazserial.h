// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslCertificate>

#include "link/linefault.h"
#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>

class BoardLine;

// Raised by TLazSerial::open() when the device cannot be opened; the port then
// stays closed. fault() tells why; what() is only for a developer's log.
class SerialPortError : public std::runtime_error
{
public:
    explicit SerialPortError(LineFault fault)
        : std::runtime_error("SerialPortError")
        , m_fault(std::move(fault))
    {
    }
    const LineFault &fault() const { return m_fault; }

private:
    LineFault m_fault;
};

// The board's serial line: one device at 9600 baud, 8 data bits, no parity,
// 1 stop bit, no flow control, received bytes handed over raw. The device
// may also be a serial server on the network, socket://HOST:PORT (raw TCP)
// or rfc2217://HOST:PORT (RFC 2217). The kind of line is chosen when the
// port opens (BoardLine); after that nothing here asks which it is.
// Everything runs on the thread that owns it.
class TLazSerial : public QObject
{
    Q_OBJECT

public:
    // Why status() was emitted; the window only looks at isActive().
    enum class StatusReason {
        HR_SerialClose,
    };
    Q_ENUM(StatusReason)

    explicit TLazSerial(QObject *parent = nullptr);
    // Closes the port if open, without status(): its receivers may be half
    // destroyed by then.
    ~TLazSerial() override;

    QString device() const;
    void setDevice(const QString &device);

    // True exactly while the port is open.
    bool isActive() const;
    // A network line is being set up.
    bool isOpening() const;

    // Opens device() and raises DTR and RTS where the line has them. Does
    // nothing when open or opening. A local device is open when this
    // returns, or SerialPortError is thrown. A malformed network address
    // throws at once; a well-formed one is opening when this returns, and
    // opened() or openFailed() follows from the event loop.
    void open();

    // Closes the port, or gives up an opening, and stops rxData(); emits
    // status(HR_SerialClose) when the port was open.
    void close();

    // Every byte received and not yet read, possibly none. Empty when closed.
    QByteArray readAll();

    // Takes all of these bytes for sending, no line ending added. Returns
    // their number, or -1 when the port is not open.
    qint64 write(const QByteArray &data);

    // Bytes that write() took and that have not left yet: see BoardLine.
    qint64 bytesToWrite() const;
    // Of the last opening, open or closed since: bytes that left this
    // computer without their arrival being known, and whether the line can
    // tell arrival at all (BoardLine).
    qint64 bytesUnconfirmed() const;
    bool confirmsArrival() const;

    // Of the last opening, as BoardLine tells them: whether it failed only
    // because the server is not known yet, the certificate that the server
    // presented, and while opening, how far it has got.
    bool serverUnknown() const;
    QSslCertificate serverCertificate() const;
    LineFault openingStall() const;
    OpeningStage stage() const;
    // The last opening failed because the server ended the connection after
    // answering it (BoardLine::endedByServer()).
    bool openingEndedByServer() const;
    // While a network line opens: bytes of the board's have come already.
    bool hasBoardDataWhileOpening() const;

Q_SIGNALS:
    // Received bytes wait to be read.
    void rxData();
    // Some of the written bytes have left.
    void bytesWritten();
    // The port closed. A line that goes away while open (an unplugged
    // adapter, a server that stopped) closes the port once and emits
    // status(HR_SerialClose) with the reason; a closing asked for has None.
    void status(TLazSerial::StatusReason reason, const LineFault &value);
    // A network opening has finished: the port is open.
    void opened();
    // A network opening moved on (BoardLine::progressed()).
    void openingProgressed();
    // A network opening failed.
    void openFailed(const LineFault &why);

private:
    void onReady();
    void onLost(const LineFault &reason);

    std::unique_ptr<BoardLine> m_line; // kept until the next opening
    QString m_device;
    bool m_active = false;
};
