// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardline.h"

#include <QByteArray>
#include <QTimer>

#include <qt_windows.h>

class QWinEventNotifier;

// The board's line on a Windows serial port ("COM3"): 9600 baud, 8 data
// bits, no parity, 1 stop bit, no flow control, DTR and RTS raised. It
// opens at once or not at all.
//
// Reading and writing are overlapped: one read and one write are under way
// at a time, and each one's event wakes the event loop through a
// QWinEventNotifier. A write has left only when the driver's output queue
// has drained too: bytesToWrite() counts what waits here, what the driver
// is taking and what it still holds.
class WindowsSerialLine : public BoardLine
{
    Q_OBJECT

public:
    // How often a draining output queue is looked at: the driver tells no
    // one when it empties. 32 bytes take 33 ms at 9600 baud.
    static constexpr int DrainPollMs = 10;
    // Received bytes kept until they are read. Past this, reading stops
    // until the reader catches up, and the driver's own buffer holds the
    // rest.
    static constexpr qsizetype MaxReceived = 1 << 20;
    // One read's share.
    static constexpr DWORD ReadChunk = 4096;
    // The quiet on the line that ends a read which has bytes.
    static constexpr DWORD ReadGapMs = 20;

    explicit WindowsSerialLine(const QString &device, QObject *parent = nullptr);
    ~WindowsSerialLine() override;

    void begin() override;
    void close() override;

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool configure();
    void startRead();
    void onReadDone();
    void startWrite();
    void onWriteDone();
    void watchDrain();
    qint64 driverQueue() const;
    void cancelPending();
    void lose();

    QString m_device;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    OVERLAPPED m_readOverlapped{};
    OVERLAPPED m_writeOverlapped{};
    QWinEventNotifier *m_readNotifier = nullptr;
    QWinEventNotifier *m_writeNotifier = nullptr;
    QTimer m_drainPoll;
    bool m_reading = false;
    bool m_writing = false;
    QByteArray m_readChunk;
    QByteArray m_received;
    QByteArray m_outgoing;  // taken by write(), not given to the driver yet
    QByteArray m_inFlight;  // given to the driver by the pending WriteFile
    qint64 m_leaving = 0;   // taken by the driver, not yet sent by it
};
