// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/lazserial.h"

#include "link/portfailure.h"
#include "link/networkaddress.h"
#include "link/networkline.h"

#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

TLazSerial::TLazSerial(QObject *parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);

    connect(m_port, &QSerialPort::readyRead, this, &TLazSerial::rxData);
    connect(m_port, &QSerialPort::bytesWritten, this, &TLazSerial::bytesWritten);
    connect(m_port, &QSerialPort::errorOccurred, this, &TLazSerial::onPortError);
}

TLazSerial::~TLazSerial()
{
    m_active = false;
    if (m_port->isOpen())
        m_port->close();
    if (m_net)
        m_net->close();
}

QString TLazSerial::device() const
{
    return m_device;
}

void TLazSerial::setDevice(const QString &device)
{
    m_device = device;
}

bool TLazSerial::isActive() const
{
    return m_active;
}

// As a local port's failure reads: the port, then why.
QString TLazSerial::networkFailureText(const QString &reason) const
{
    return QStringLiteral("Porta %1: %2").arg(m_device, reason);
}

bool TLazSerial::isOpenNow() const
{
    return m_port->isOpen() || (m_net && m_net->isOpen());
}

void TLazSerial::open()
{
    if (isOpenNow())
        return;
    if (portKind(m_device) == PortKind::Network) {
        openNetwork();
        return;
    }

    m_port->setPortName(m_device);
    if (!m_port->open(QIODevice::ReadWrite))
        throw SerialPortError(localPortFailureText(m_device, m_port->error(), m_port->errorString()).toStdString());

    Q_EMIT status(StatusReason::HR_Connect, m_device);
    if (!m_port->isOpen())
        return; // a receiver of the status closed it again

    // Pseudo-terminals and some adapters have no modem lines; the port works
    // all the same, so a refusal here is not an error. Any error signal from
    // these calls is ignored as well, since m_active is still false.
    m_port->setDataTerminalReady(true);
    m_port->setRequestToSend(true);
    m_active = true;
}

// The address is checked before anything is opened; the server's DTR and
// RTS answers are the line's business, as with a local port.
void TLazSerial::openNetwork()
{
    QString why;
    const std::optional<NetworkAddress> address = parseNetworkAddress(m_device, &why);
    if (!address)
        throw SerialPortError(networkFailureText(why).toStdString());

    if (!m_net) {
        m_net = new NetworkLine(this);
        connect(m_net, &NetworkLine::readyRead, this, &TLazSerial::rxData);
        // A server that stops, or a network that goes, is a lost board.
        connect(m_net, &NetworkLine::lost, this, [this](const QString &reason) {
            if (m_active)
                closePort(reason);
        });
    }
    const QString failure = m_net->open(*address);
    if (!failure.isEmpty())
        throw SerialPortError(networkFailureText(failure).toStdString());

    Q_EMIT status(StatusReason::HR_Connect, m_device);
    if (m_net->isOpen())
        m_active = true;
}

void TLazSerial::close()
{
    if (m_net && !m_net->isOpen())
        m_net->close(); // a network opening under way gives up
    if (!isOpenNow())
        return;
    closePort(QString());
}

QByteArray TLazSerial::readAll()
{
    if (m_net && m_net->isOpen())
        return m_net->readAll();
    if (!m_port->isOpen())
        return {};
    return m_port->readAll();
}

qint64 TLazSerial::write(const QByteArray &data)
{
    if (!m_active)
        return -1;
    if (m_net && m_net->isOpen())
        return m_net->write(data);
    const qint64 taken = m_port->write(data);
    if (taken < 0)
        return -1;
    pushPendingWrites();
    return m_active ? taken : -1;
}

qint64 TLazSerial::bytesToWrite() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

// QSerialPort sends only from its write notifier. Handing the bytes to the
// line right away means that they leave even when the caller never returns to
// the event loop. flush() does not wait, but a full output buffer would make
// its write fail with EAGAIN, which QSerialPort reports as a ResourceError
// and which would close the port: push only when the line can take bytes.
void TLazSerial::pushPendingWrites()
{
#ifdef Q_OS_UNIX
    pollfd line{int(m_port->handle()), POLLOUT, 0};
    if (::poll(&line, 1, 0) != 1 || (line.revents & POLLOUT) == 0)
        return;
#endif
    m_port->flush();
}

void TLazSerial::closePort(const QString &why)
{
    // Cleared first: closing a hung-up line raises errors of its own, which
    // onPortError() must then ignore.
    m_active = false;
    m_port->close();
    if (m_net)
        m_net->close();
    Q_EMIT status(StatusReason::HR_SerialClose, why);
}

void TLazSerial::onPortError(QSerialPort::SerialPortError error)
{
    // An unplugged adapter, or a hung-up line, keeps the read notifier firing
    // while read() returns nothing: closing here, once, is what stops it.
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        if (m_active && m_port->isOpen())
            closePort(m_port->errorString());
        break;
    default:
        break;
    }
}
