// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardline.h"

#include <QSerialPort>
#include <QTimer>

// The board's line on a local serial device (a USB adapter, a built-in port,
// a pseudo-terminal): 9600 baud, 8 data bits, no parity, 1 stop bit, no
// flow control, DTR and RTS raised where the device has them. It opens at
// once or not at all.
//
// A byte has left when the device has sent it: bytesToWrite() counts what
// Qt still holds and what the device's output queue still holds, and a byte
// in that queue is watched until the device has drained it.
class SerialDeviceLine : public BoardLine
{
    Q_OBJECT

public:
    // How often a draining output queue is looked at: the queue tells no one
    // when it empties. 32 bytes take 33 ms at 9600 baud.
    static constexpr int DrainPollMs = 10;

    explicit SerialDeviceLine(const QString &device, QObject *parent = nullptr);
    ~SerialDeviceLine() override;

    void begin() override;
    void close() override;

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    qint64 deviceQueue() const;
    void pushToDevice();
    void onBytesWritten(qint64 bytes);
    void watchDrain();
    void onError(QSerialPort::SerialPortError error);

    QString m_device;
    QSerialPort m_port;
    QTimer m_drainPoll;
    qint64 m_leaving = 0; // taken by the device, not yet sent by it
};
