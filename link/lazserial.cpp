// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/lazserial.h"

#include "link/networkaddress.h"
#include "link/localline.h"
#include "link/networkline.h"

// Puts one interface over local and network lines: open() picks the BoardLine, and the other
// methods forward to it. m_active gates reading, writing and the closing signal, so it must change
// before any signal goes out. The line object outlives its closing, which lets callers still ask
// why an opening failed or what was left unconfirmed.
TLazSerial::TLazSerial(QObject *parent)
    : QObject(parent)
{
}

TLazSerial::~TLazSerial()
{
    m_active = false;
    if (m_line) {
        // Disconnected before closing, so that nothing the line emits on its way down reaches this
        // half-destroyed object.
        m_line->disconnect(this);
        m_line->close();
    }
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

bool TLazSerial::isOpening() const
{
    return m_line && m_line->isOpening();
}

void TLazSerial::open()
{
    if (m_active || isOpening())
        return;
    if (m_line) {
        // Opening again may be a receiver's answer to the old line's own
        // signal, which is still being emitted.
        m_line->disconnect(this);
        m_line.release()->deleteLater();
    }
    if (portKind(m_device) == PortKind::Network) {
        // Checked first, which is what permits dereferencing the parsed address below. Throwing
        // here leaves m_line null, as the old line is already gone.
        if (const std::optional<AddressProblem> why = networkAddressProblem(m_device))
            throw SerialPortError({.kind = LineFault::Kind::MalformedAddress, .port = m_device, .address = *why});
        m_line = std::make_unique<NetworkLine>(*parseNetworkAddress(m_device), m_device);
    } else {
        m_line = makeLocalLine(m_device);
    }

    connect(m_line.get(), &QIODevice::readyRead, this, &TLazSerial::rxData);
    connect(m_line.get(), &QIODevice::bytesWritten, this, &TLazSerial::bytesWritten);
    connect(m_line.get(), &BoardLine::lost, this, &TLazSerial::onLost);
    // Only this path emits opened(). A line that is open when begin() returns is reported by
    // open() returning.
    connect(m_line.get(), &BoardLine::ready, this, [this] {
        onReady();
        if (m_active)
            Q_EMIT opened();
    });
    connect(m_line.get(), &BoardLine::failed, this, &TLazSerial::openFailed);
    connect(m_line.get(), &BoardLine::progressed, this, &TLazSerial::openingProgressed);

    m_line->begin();
    // Three outcomes: open now, still opening with a signal to follow, or neither, which is a
    // failure to throw.
    if (m_line->isOpen())
        onReady();
    else if (!m_line->isOpening())
        throw SerialPortError(m_line->failure());
}

void TLazSerial::onReady()
{
    m_active = m_line && m_line->isOpen();
}

void TLazSerial::onLost(const LineFault &reason)
{
    // A loss reported after close(), or a second one, is dropped here, so each opening gives at
    // most one closing status.
    if (!m_active)
        return;
    m_active = false;
    Q_EMIT status(StatusReason::HR_SerialClose, reason);
}

void TLazSerial::close()
{
    if (!m_line)
        return;
    const bool wasActive = m_active;
    // Cleared before the line closes: a loss emitted during the closing is then ignored by
    // onLost(), and the status below carries an empty fault.
    m_active = false;
    m_line->close();
    if (wasActive)
        Q_EMIT status(StatusReason::HR_SerialClose, LineFault());
}

QByteArray TLazSerial::readAll()
{
    return m_active ? m_line->readAll() : QByteArray();
}

qint64 TLazSerial::write(const QByteArray &data)
{
    if (!m_active)
        return -1;
    // All or nothing for the caller: if the line takes 10 of 12 bytes, the result is -1, though
    // those 10 may still leave.
    return m_line->write(data) == data.size() ? data.size() : -1;
}

qint64 TLazSerial::bytesToWrite() const
{
    return m_active ? m_line->bytesToWrite() : 0;
}

qint64 TLazSerial::bytesUnconfirmed() const
{
    // Depends on the line and not on m_active, because the answer matters most after the port has
    // closed.
    return m_line ? m_line->bytesUnconfirmed() : 0;
}

bool TLazSerial::confirmsArrival() const
{
    return !m_line || m_line->confirmsArrival();
}

bool TLazSerial::serverUnknown() const
{
    return m_line && m_line->serverUnknown();
}

QSslCertificate TLazSerial::serverCertificate() const
{
    return m_line ? m_line->serverCertificate() : QSslCertificate();
}

LineFault TLazSerial::openingStall() const
{
    return m_line ? m_line->openingStall() : LineFault();
}

OpeningStage TLazSerial::stage() const
{
    return m_line ? m_line->stage() : OpeningStage::Tcp;
}

bool TLazSerial::openingEndedByServer() const
{
    return m_line && m_line->endedByServer();
}

bool TLazSerial::hasBoardDataWhileOpening() const
{
    // These bytes stay in the line; readAll() returns nothing until the port is active.
    return m_line && m_line->isOpening() && m_line->bytesAvailable() > 0;
}
