#include "link/lazserial.h"

#include "link/portfailure.h"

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

void TLazSerial::open()
{
    if (m_port->isOpen())
        return;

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

void TLazSerial::close()
{
    if (!m_port->isOpen())
        return;
    closePort(QString());
}

QByteArray TLazSerial::readAll()
{
    if (!m_port->isOpen())
        return {};
    return m_port->readAll();
}

qint64 TLazSerial::write(const QByteArray &data)
{
    if (!m_active)
        return -1;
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
