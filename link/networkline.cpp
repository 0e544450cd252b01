// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/networkline.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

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

NetworkLine::NetworkLine(QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this, &NetworkLine::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &NetworkLine::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &NetworkLine::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { onSocketError(error); });
}

NetworkLine::~NetworkLine()
{
    m_phase = Phase::Closed;
    m_socket->abort();
}

QString NetworkLine::open(const NetworkAddress &address)
{
    if (m_phase == Phase::Open)
        return {};
    if (m_phase == Phase::Opening)
        return QStringLiteral("a conexão já está sendo aberta.");

    m_received.clear();
    m_session.reset();
    if (address.mode == NetworkAddress::Mode::Rfc2217)
        m_session.emplace();
    m_openResult.reset();
    m_phase = Phase::Opening;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, this,
            [this] { finishOpening(QStringLiteral("tempo esgotado, o servidor não respondeu em 5 segundos. "
                                                     "Confira o endereço e a rede."));
            });
    m_openLoop = &loop;
    deadline.start(OpenTimeoutMs);
    m_socket->connectToHost(address.host, address.port);
    if (!m_openResult)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_openLoop = nullptr;

    // The loop also ends when the application quits.
    const QString failure = m_openResult.value_or(QStringLiteral("a abertura foi interrompida."));
    if (!failure.isEmpty()) {
        m_phase = Phase::Closed;
        m_socket->abort();
        m_received.clear();
        return failure;
    }
    m_phase = Phase::Open;
    // What the board sent while the line was being set up is the start of
    // its text: it is announced from the event loop, once the caller has the
    // line open, as a local port announces what waits in it.
    if (!m_received.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            if (m_phase == Phase::Open && !m_received.isEmpty())
                Q_EMIT readyRead();
        });
    }
    return {};
}

void NetworkLine::finishOpening(const QString &failure)
{
    if (m_phase != Phase::Opening || m_openResult)
        return;
    m_openResult = failure;
    if (m_openLoop)
        m_openLoop->quit();
}

void NetworkLine::onConnected()
{
    // A command of a few bytes must not wait for the acknowledgement of the
    // previous one (Nagle).
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    watchForSilentLoss(m_socket->socketDescriptor());
    if (!m_session) {
        finishOpening(QString());
        return;
    }
    m_socket->write(m_session->start());
}

void NetworkLine::close()
{
    if (m_phase == Phase::Opening) {
        finishOpening(QStringLiteral("a abertura foi cancelada."));
        return;
    }
    if (m_phase != Phase::Open)
        return;
    m_phase = Phase::Closed;
    m_received.clear();
    m_socket->abort();
}

QByteArray NetworkLine::readAll()
{
    if (m_phase != Phase::Open)
        return {};
    return std::exchange(m_received, {});
}

qint64 NetworkLine::write(const QByteArray &data)
{
    if (m_phase != Phase::Open)
        return -1;
    if (m_session) {
        m_session->send(data);
        sendOutgoing();
    } else {
        m_socket->write(data);
    }
    // Hand the bytes to the system now, so that they leave even when the
    // caller does not return to the event loop (a message box follows).
    m_socket->flush();
    return m_phase == Phase::Open ? data.size() : -1;
}

void NetworkLine::sendOutgoing()
{
    const QByteArray out = m_session->takeOutgoing();
    if (!out.isEmpty())
        m_socket->write(out);
}

void NetworkLine::onReadyRead()
{
    if (m_phase == Phase::Closed)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (m_session) {
        m_session->receive(bytes);
        sendOutgoing();
        m_received += m_session->takeData();
        if (m_phase == Phase::Opening) {
            if (m_session->state() == Rfc2217Session::State::Ready)
                finishOpening(QString());
            else if (m_session->state() == Rfc2217Session::State::Failed)
                finishOpening(m_session->failure());
            return;
        }
    } else {
        m_received += bytes;
    }
    if (m_phase == Phase::Open && !m_received.isEmpty())
        Q_EMIT readyRead();
}

void NetworkLine::onSocketError(int error)
{
    const auto socketError = QAbstractSocket::SocketError(error);
    const QString reason = reasonFor(socketError, m_socket->errorString());
    if (m_phase == Phase::Opening) {
        finishOpening(reason);
    } else if (m_phase == Phase::Open) {
        m_phase = Phase::Closed;
        m_socket->abort();
        Q_EMIT lost(reason);
    }
}

void NetworkLine::onDisconnected()
{
    onSocketError(QAbstractSocket::RemoteHostClosedError);
}
