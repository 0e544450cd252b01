// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <stdexcept>

class NetworkLine;

// Raised by TLazSerial::open() when the device cannot be opened; the port then
// stays closed. what() is UTF-8: the port and why, in words for the user.
class SerialPortError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The board's serial line: one device at 9600 baud, 8 data bits, no parity,
// 1 stop bit, no flow control, received bytes handed over raw. It is the only
// code that touches the port. Everything runs on the thread that owns it.
// The device may also be a serial server on the network, socket://HOST:PORT
// (raw TCP) or rfc2217://HOST:PORT (RFC 2217); it then behaves as a local
// port does, and its users need not know the difference.
class TLazSerial : public QObject
{
    Q_OBJECT

public:
    // Why status() was emitted; the window only looks at isActive().
    enum class StatusReason {
        HR_SerialClose,
        HR_Connect,
        HR_CanRead,
        HR_CanWrite,
        HR_ReadCount,
        HR_WriteCount,
        HR_Wait,
    };
    Q_ENUM(StatusReason)

    explicit TLazSerial(QObject *parent = nullptr);
    // Closes the port if open, without status(): its receivers may be half
    // destroyed by then, as the window that holds it is.
    ~TLazSerial() override;

    QString device() const;
    void setDevice(const QString &device);

    // True exactly while the port is open; during open() it turns true only
    // after status(HR_Connect) has been emitted.
    bool isActive() const;

    // Received data is never gathered into lines.
    bool rcvLineCRLF() const { return false; }

    // Opens device() with the fixed line settings and raises DTR and RTS (a
    // device that refuses the control lines, such as a pseudo-terminal, still
    // opens). Does nothing when already open. Throws SerialPortError, also
    // for a malformed network address, before anything is opened. A network
    // address takes up to NetworkLine::OpenTimeoutMs, during which the event
    // loop runs without user input.
    void open();

    // Closes the port and stops rxData(); emits status(HR_SerialClose).
    // Does nothing when the port is not open.
    void close();

    // Every byte received and not yet read, possibly none. Empty when closed.
    QByteArray readAll();

    // Sends exactly these bytes, no line ending added, and pushes them to the
    // line at once where the line can take them; what it cannot take yet goes
    // out from the event loop. Returns how many the serial layer took, or -1
    // when the port is closed or the write failed (which closes it).
    qint64 write(const QByteArray &data);

    // Bytes that write() took and the line has not taken yet.
    qint64 bytesToWrite() const;

Q_SIGNALS:
    // Received bytes wait to be read.
    void rxData();
    // The line took some of the bytes that write() queued.
    void bytesWritten();
    // The port opened, closed or moved data. A read, write or resource error
    // while open (an unplugged adapter) closes the port once and emits
    // status(HR_SerialClose) with the error's text as value.
    void status(TLazSerial::StatusReason reason, const QString &value);

private:
    bool isOpenNow() const;
    void openNetwork();
    QString networkFailureText(const QString &reason) const;
    void closePort(const QString &why);
    void onPortError(QSerialPort::SerialPortError error);
    void pushPendingWrites();

    QSerialPort *m_port = nullptr;
    NetworkLine *m_net = nullptr; // made on the first network address
    QString m_device = QStringLiteral("/dev/ttyUSB1");
    bool m_active = false;
};
