// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serialdeviceline.h"

#include "link/localline.h"
#include "link/portfailure.h"
#include "link/serialportfailure.h"

#include <utility>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#endif

std::unique_ptr<BoardLine> makeLocalLine(const QString &device)
{
    return std::make_unique<SerialDeviceLine>(device);
}

SerialDeviceLine::SerialDeviceLine(const QString &device, QObject *parent)
    : BoardLine(parent)
    , m_device(device)
{
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_drainPoll.setInterval(DrainPollMs);
    connect(&m_port, &QSerialPort::readyRead, this, &QIODevice::readyRead);
    connect(&m_port, &QSerialPort::bytesWritten, this, &SerialDeviceLine::onBytesWritten);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialDeviceLine::onError);
    connect(&m_drainPoll, &QTimer::timeout, this, &SerialDeviceLine::watchDrain);
}

SerialDeviceLine::~SerialDeviceLine()
{
    close();
}

void SerialDeviceLine::begin()
{
    if (isOpen())
        return;
    m_failure = {};
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_failure = localPortFailure(m_device, m_port.error(), m_port.errorString());
        return;
    }
    // Pseudo-terminals and some adapters have no modem lines; the port
    // works all the same, so a refusal here is not an error. Errors these
    // calls raise are not a lost line either: the line is not open yet.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    m_port.clearError();
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void SerialDeviceLine::close()
{
    m_drainPoll.stop();
    m_leaving = 0;
    // Closed first as a QIODevice: closing a hung-up port raises errors of
    // its own, which must not count as a loss.
    if (isOpen())
        QIODevice::close();
    if (m_port.isOpen())
        m_port.close();
}

qint64 SerialDeviceLine::bytesAvailable() const
{
    return m_port.bytesAvailable();
}

qint64 SerialDeviceLine::bytesToWrite() const
{
    return isOpen() ? m_port.bytesToWrite() + deviceQueue() : 0;
}

qint64 SerialDeviceLine::readData(char *data, qint64 maxSize)
{
    return m_port.read(data, maxSize);
}

qint64 SerialDeviceLine::writeData(const char *data, qint64 size)
{
    const qint64 taken = m_port.write(data, size);
    if (taken > 0)
        pushToDevice();
    return taken;
}

// Bytes still in the device's output queue, where the system tells (a
// pseudo-terminal hands them to its other side at once and tells 0).
qint64 SerialDeviceLine::deviceQueue() const
{
#ifdef Q_OS_UNIX
    int queued = 0;
    if (m_port.isOpen() && ::ioctl(int(m_port.handle()), TIOCOUTQ, &queued) == 0 && queued > 0)
        return queued;
#endif
    return 0;
}

// QSerialPort sends only from its write notifier. Handing the bytes to the
// device now means that they start out even before the caller returns to the
// event loop. A full output queue would make the write fail with EAGAIN,
// which QSerialPort takes for a lost device: push only when it has room.
void SerialDeviceLine::pushToDevice()
{
#ifdef Q_OS_UNIX
    pollfd line{int(m_port.handle()), POLLOUT, 0};
    if (::poll(&line, 1, 0) != 1 || (line.revents & POLLOUT) == 0)
        return;
#endif
    m_port.flush();
}

void SerialDeviceLine::onBytesWritten(qint64 bytes)
{
    if (!isOpen())
        return;
    m_leaving += bytes;
    if (deviceQueue() > 0) {
        // Told once the device has sent them.
        if (!m_drainPoll.isActive())
            m_drainPoll.start();
        return;
    }
    Q_EMIT bytesWritten(std::exchange(m_leaving, 0));
}

void SerialDeviceLine::watchDrain()
{
    if (!isOpen() || deviceQueue() > 0)
        return;
    m_drainPoll.stop();
    Q_EMIT bytesWritten(std::exchange(m_leaving, 0));
}

void SerialDeviceLine::onError(QSerialPort::SerialPortError error)
{
    // An unplugged adapter, or a hung-up line, keeps the read notifier
    // firing while read() returns nothing: closing here, once, stops it.
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        if (isOpen()) {
            close();
            Q_EMIT lost(lostPort(m_device));
        }
        break;
    default:
        break;
    }
}
