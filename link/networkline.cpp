// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/networkline.h"

#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

// The socket reads no more than this from the system at a time; TCP holds
// the rest back at the server.
constexpr qint64 kSocketReadBuffer = 64 * 1024;

QString reasonFor(QAbstractSocket::SocketError error, const QString &detail)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("conexão recusada. Confira o endereço e a porta, e se o ser2net está rodando.");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("servidor não encontrado. Confira o nome do host.");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("tempo esgotado, o servidor não respondeu.");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("o servidor encerrou a conexão.");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("falha de rede (") + detail + QStringLiteral(").");
    default:
        return QStringLiteral("falha de conexão (") + detail + QStringLiteral(").");
    }
}

// A network that goes away without a word (a radio link down, a router off)
// closes nothing by itself: the line would look open for hours. Probes after
// 10 s of silence, and a limit on unanswered data, find it within about 30 s.
void watchForSilentLoss(qintptr descriptor)
{
#ifdef Q_OS_LINUX
    const int fd = int(descriptor);
    const int on = 1, idleS = 10, intervalS = 5, probes = 3;
    const unsigned userTimeoutMs = 30000;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
#else
    Q_UNUSED(descriptor);
#endif
}

} // namespace

NetworkLine::NetworkLine(const NetworkAddress &address, const QString &text, QObject *parent)
    : BoardLine(parent)
    , m_address(address)
    , m_text(text)
    , m_socket(new QTcpSocket(this))
{
    m_socket->setReadBufferSize(kSocketReadBuffer);
    connect(m_socket, &QTcpSocket::connected, this, &NetworkLine::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &NetworkLine::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &NetworkLine::onSocketBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &NetworkLine::onSocketError);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &NetworkLine::onSocketError);
}

NetworkLine::~NetworkLine()
{
    m_phase = Phase::Closed;
    abortSocket();
}

void NetworkLine::begin()
{
    if (m_phase != Phase::Closed)
        return;
    m_failure.clear();
    m_received.clear();
    m_segments.clear();
    m_wireWritten = 0;
    m_session.reset();
    if (m_address.mode == NetworkAddress::Mode::Rfc2217)
        m_session.emplace();
    m_phase = Phase::Opening;
    // A failure that the socket finds at once is told as a local port's is:
    // closed, with failure() saying why, and no signal.
    m_beginning = true;
    m_socket->connectToHost(m_address.host, m_address.port);
    m_beginning = false;
}

void NetworkLine::close()
{
    const bool wasOpen = isOpen();
    m_phase = Phase::Closed;
    ++m_openings;
    abortSocket();
    m_received.clear();
    m_segments.clear();
    m_session.reset();
    if (wasOpen)
        QIODevice::close();
}

void NetworkLine::abortSocket()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
}

qint64 NetworkLine::bytesAvailable() const
{
    return m_received.size();
}

qint64 NetworkLine::bytesToWrite() const
{
    if (m_phase != Phase::Open)
        return 0;
    qint64 pending = m_session ? m_session->heldSize() : 0;
    for (const Segment &s : m_segments)
        pending += s.data;
    return pending;
}

qint64 NetworkLine::readData(char *data, qint64 maxSize)
{
    const qint64 n = std::min<qint64>(maxSize, m_received.size());
    std::memcpy(data, m_received.constData(), size_t(n));
    m_received.remove(0, n);
    // What the socket holds back while the board's bytes waited comes now.
    if (n > 0 && m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &NetworkLine::onReadyRead, Qt::QueuedConnection);
    return n;
}

qint64 NetworkLine::writeData(const char *data, qint64 size)
{
    if (m_phase != Phase::Open)
        return -1;
    if (!m_session) {
        sendWire(QByteArray(data, size), size);
    } else {
        const qsizetype heldBefore = m_session->heldSize();
        m_session->send(QByteArrayView(data, size));
        sendWire(m_session->takeOutgoing(), size - (m_session->heldSize() - heldBefore));
    }
    return m_phase == Phase::Open ? size : -1;
}

void NetworkLine::onConnected()
{
    if (m_phase != Phase::Opening)
        return;
    // A command of a few bytes must not wait for the acknowledgement of the
    // previous one (Nagle).
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    watchForSilentLoss(m_socket->socketDescriptor());
    if (!m_session) {
        becomeOpen();
        return;
    }
    sendWire(m_session->start(), 0);
}

void NetworkLine::becomeOpen()
{
    m_phase = Phase::Open;
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    Q_EMIT ready();
    // What the board sent while the line was being set up is the start of
    // its text: it is announced from the event loop, once the caller has the
    // line open, as a local port announces what waits in it.
    const quint64 opening = m_openings;
    QTimer::singleShot(0, this, [this, opening] {
        if (m_openings != opening || m_phase != Phase::Open)
            return;
        if (!m_received.isEmpty())
            Q_EMIT readyRead();
        if (m_socket->bytesAvailable() > 0)
            onReadyRead();
    });
}

void NetworkLine::onReadyRead()
{
    if (m_phase == Phase::Closed)
        return;
    const qsizetype cap = m_phase == Phase::Opening ? MaxBeforeReady : MaxUnread;
    if (m_received.size() >= cap) {
        if (m_phase == Phase::Opening)
            fail(QStringLiteral("o servidor enviou dados demais sem preparar a porta serial. Confira se "
                                "ele fala RFC 2217 (telnet) ou use socket://."));
        return; // read again once the board's bytes are taken
    }
    const QByteArray wire = m_socket->read(cap - m_received.size());
    if (!m_session) {
        m_received += wire;
    } else {
        const qsizetype heldBefore = m_session->heldSize();
        m_session->receive(wire);
        m_received += m_session->takeData();
        // A FLOWCONTROL-RESUME sends the held bytes with the answers.
        sendWire(m_session->takeOutgoing(), heldBefore - m_session->heldSize());
        if (m_phase == Phase::Opening) {
            if (m_session->state() == Rfc2217Session::State::Ready)
                becomeOpen();
            else if (m_session->state() == Rfc2217Session::State::Failed)
                fail(m_session->failure());
            else if (m_received.size() >= MaxBeforeReady)
                onReadyRead(); // refuses, as above
            return;
        }
    }
    if (m_phase == Phase::Open && !m_received.isEmpty())
        Q_EMIT readyRead();
}

void NetworkLine::sendWire(const QByteArray &wire, qint64 dataBytes)
{
    if (wire.isEmpty() || m_phase == Phase::Closed)
        return;
    m_socket->write(wire);
    m_segments.push_back({wire.size(), dataBytes});
    if (m_socket->bytesToWrite() <= MaxPendingOutput)
        return;
    const QString reason = QStringLiteral("o servidor não está recebendo o que lhe é enviado.");
    if (m_phase == Phase::Opening)
        fail(reason);
    else
        lose(reason);
}

void NetworkLine::onSocketBytesWritten(qint64 wire)
{
    m_wireWritten += wire;
    qint64 data = 0;
    while (!m_segments.empty() && m_wireWritten >= m_segments.front().wire) {
        m_wireWritten -= m_segments.front().wire;
        data += m_segments.front().data;
        m_segments.pop_front();
    }
    if (data > 0 && m_phase == Phase::Open)
        Q_EMIT bytesWritten(data);
}

void NetworkLine::onSocketError()
{
    const QAbstractSocket::SocketError error = m_socket->error() == QAbstractSocket::UnknownSocketError
        ? QAbstractSocket::RemoteHostClosedError
        : m_socket->error();
    const QString reason = reasonFor(error, m_socket->errorString());
    if (m_phase == Phase::Opening)
        fail(reason);
    else if (m_phase == Phase::Open)
        lose(reason);
}

void NetworkLine::fail(const QString &reason)
{
    if (m_phase != Phase::Opening)
        return;
    close();
    m_failure = QStringLiteral("Porta %1: %2").arg(m_text, reason);
    if (!m_beginning)
        Q_EMIT failed(m_failure);
}

void NetworkLine::lose(const QString &reason)
{
    if (m_phase != Phase::Open)
        return;
    close();
    Q_EMIT lost(reason);
}
