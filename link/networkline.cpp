// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/networkline.h"

#include "config/visibletext.h"
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "link/serverpins.h"
#include "link/tcpsocket.h"

#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>


namespace {

// Every TLS 1.3 suite, and those of TLS 1.2 with an ephemeral key exchange
// (forward secrecy) and authenticated encryption.
QList<QSslCipher> secureCiphers()
{
    QList<QSslCipher> ciphers;
    for (const QSslCipher &cipher : QSslConfiguration::supportedCiphers()) {
        const QString name = cipher.name();
        const bool tls13 = cipher.protocol() == QSsl::TlsV1_3;
        const bool ephemeral = name.startsWith(QLatin1String("ECDHE-")) || name.startsWith(QLatin1String("DHE-"));
        const bool aead = name.contains(QLatin1String("-GCM-")) || name.contains(QLatin1String("CHACHA20-POLY1305"));
        if (tls13 || (ephemeral && aead))
            ciphers << cipher;
    }
    return ciphers;
}

// The socket reads no more than this from the system at a time; TCP holds
// the rest back at the server.
constexpr qint64 kSocketReadBuffer = 64 * 1024;

} // namespace

NetworkLine::NetworkLine(const NetworkAddress &address, const QString &text, QObject *parent)
    : BoardLine(parent)
    , m_address(address)
    , m_text(text)
{
    if (m_address.tls) {
        m_tls = new QSslSocket(this);
        m_socket = m_tls;
        // Both come from deep inside the TLS code (a ticket from within
        // libssl's own read): what they lead to, up to closing the socket,
        // is done from the event loop.
        connect(m_tls, &QSslSocket::encrypted, this, [this] {
            m_serverCertificate = m_tls->peerCertificate();
            later(&NetworkLine::onEncrypted);
        });
        connect(m_tls, &QSslSocket::newSessionTicketReceived, this, [this] { later(&NetworkLine::onServerAccepted); });
        connect(m_tls, &QSslSocket::sslErrors, this, &NetworkLine::onSslErrors);
        connect(m_tls, &QSslSocket::alertReceived, this, &NetworkLine::onTlsAlert);
        connect(m_tls, &QSslSocket::alertSent, this, &NetworkLine::onTlsAlertSent);
        // Plain bytes taken into TLS have not left yet; their encrypted form
        // leaves later, counted apart.
        connect(m_tls, &QSslSocket::bytesWritten, this, &NetworkLine::onTlsPlainWritten);
        connect(m_tls, &QSslSocket::encryptedBytesWritten, this, &NetworkLine::checkCipherLeft);
        m_quiet.setSingleShot(true);
        connect(&m_quiet, &QTimer::timeout, this, &NetworkLine::startTls);
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &NetworkLine::onSocketBytesWritten);
    }
    m_socket->setReadBufferSize(kSocketReadBuffer);
    m_acknowledgementPoll.setInterval(AcknowledgementPollMs);
    connect(&m_acknowledgementPoll, &QTimer::timeout, this, &NetworkLine::checkAcknowledged);
    m_serialLineTimer.setSingleShot(true);
    m_serialLineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_serialLineTimer, &QTimer::timeout, this, &NetworkLine::onSerialLineDone);
    connect(m_socket, &QTcpSocket::connected, this, &NetworkLine::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &NetworkLine::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &NetworkLine::onSocketError);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &NetworkLine::onSocketError);
}

NetworkLine::~NetworkLine()
{
    m_stage = Stage::Closed;
    abortSocket();
}

void NetworkLine::begin()
{
    if (m_stage != Stage::Closed)
        return;
    m_failure = {};
    m_serverUnknown = false;
    m_endedByServer = false;
    m_serverCertificate.clear();
    m_received.clear();
    m_segments.clear();
    m_wireWritten = 0;
    m_unacknowledged = 0;
    m_unconfirmedAtClose = 0;
    m_onSerialLine = 0;
    m_confirmsArrival = true;
    m_encryptedWire = 0;
    m_accepted = m_judged = m_pinnedAtStart = false;
    m_fromServer = 0;
    m_refusal = Refusal::None;
    m_pin.reset();
    m_alert.clear();
    m_tlsTooOld = false;
    m_session.reset();
    if (m_address.mode == NetworkAddress::Mode::Rfc2217)
        m_session.emplace();

    if (m_tls) {
        LocalIdentity identity;
        try {
            identity = loadOrMakeIdentity();
        } catch (const IdentityError &e) {
            m_failure = fault(LineFault::Kind::IdentityUnusable);
            m_failure.identity = e;
            return;
        }
        m_user = identity.certificate.subjectInfo(QSslCertificate::CommonName).value(0);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(identity.certificate);
        tls.setPrivateKey(identity.key);
        // TLS 1.3: the server weighs our certificate after the handshake,
        // and tells that it took it by its session tickets, which Qt reports
        // only while it keeps sessions.
        tls.setProtocol(QSsl::SecureProtocols);
        tls.setCiphers(secureCiphers());
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
        m_tls->setSslConfiguration(tls);
    }

    m_stage = Stage::Connecting;
    // A failure that the socket finds at once is told as a local port's is:
    // closed, with failure() saying why, and no signal.
    m_beginning = true;
    // Plain TCP first, TLS at startTls().
    m_connecting.start();
    m_socket->connectToHost(m_address.host, m_address.port);
    m_beginning = false;
}

void NetworkLine::close()
{
    const bool wasOpen = isOpen();
    if (m_stage == Stage::Open)
        m_unconfirmedAtClose = bytesUnconfirmed();
    const bool endsCleanly = m_stage == Stage::Open && m_segments.empty()
        && m_socket->state() == QAbstractSocket::ConnectedState;
    m_stage = Stage::Closed;
    ++m_openings;
    m_quiet.stop();
    m_acknowledgementPoll.stop();
    m_serialLineTimer.stop();
    m_serialLineFree = QDeadlineTimer();
    m_onSerialLine = 0;
    // Bytes left unread when the socket closes turn its FIN into a reset; a
    // TLS line says goodbye before the socket goes. A server that has
    // closed already (it let a newer client in, or restarted) is only let
    // go: every further call on its socket would be on one that is gone.
    if (endsCleanly)
        m_socket->readAll();
    if (endsCleanly && dropReceived(m_socket->socketDescriptor())) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->flush();
    }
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
    if (m_stage != Stage::Open)
        return 0;
    qint64 pending = m_session ? m_session->heldSize() : 0;
    for (const Segment &s : m_segments)
        pending += s.data;
    return pending + m_unacknowledged + m_onSerialLine;
}

qint64 NetworkLine::bytesUnconfirmed() const
{
    if (m_stage != Stage::Open)
        return m_unconfirmedAtClose;
    // A segment partly handed to the system has partly left.
    const bool partlyLeft = m_wireWritten > 0 && !m_segments.empty();
    return m_unacknowledged + (partlyLeft ? m_segments.front().data : 0);
}

OpeningStage NetworkLine::stage() const
{
    switch (m_stage) {
    case Stage::Closed:
    case Stage::Connecting:
        return OpeningStage::Tcp;
    case Stage::Listening:
    case Stage::Handshaking:
        return OpeningStage::Tls;
    case Stage::Encrypted:
        return m_session && m_accepted ? OpeningStage::Negotiation : OpeningStage::Acceptance;
    case Stage::Negotiating:
    case Stage::Open:
        return OpeningStage::Negotiation;
    }
    return OpeningStage::Tcp;
}

LineFault NetworkLine::fault(LineFault::Kind kind) const
{
    return {.kind = kind, .port = m_text, .server = m_address.server()};
}

LineFault NetworkLine::openingStall() const
{
    if (!connected())
        return {};
    if (m_tls && tlsStarted() && !encrypted())
        return fault(m_pinnedAtStart ? LineFault::Kind::PinnedServerPlain : LineFault::Kind::NoTlsAnswer);
    if (m_session)
        return fault(LineFault::Kind::NoNegotiation);
    // A server that has not said a word about our certificate is not
    // blamed for it: the stage's own name tells what was awaited.
    return {};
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
    if (m_stage != Stage::Open)
        return -1;
    if (!m_session) {
        sendWire(QByteArray(data, size), size);
    } else {
        const qsizetype heldBefore = m_session->heldSize();
        m_session->send(QByteArrayView(data, size));
        sendWire(m_session->takeOutgoing(), size - (m_session->heldSize() - heldBefore));
    }
    return m_stage == Stage::Open ? size : -1;
}

void NetworkLine::onConnected()
{
    if (!isOpening())
        return;
    m_stage = m_tls ? Stage::Listening : Stage::Negotiating;
    Q_EMIT progressed();
    // A command of a few bytes must not wait for the acknowledgement of the
    // previous one (Nagle).
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    watchForSilentLoss(m_socket->socketDescriptor());
    if (m_tls) {
        // Pinned or not: a pinned server's port may have become plain (moved,
        // misconfigured, or someone in the middle), and its board must not
        // get a handshake either.
        try {
            m_pinnedAtStart = ServerPins().pinFor(m_address.server()).has_value();
        } catch (const PinFileError &e) {
            // Nothing is sent to a server whose pin cannot be read.
            LineFault unreadable = fault(LineFault::Kind::PinsUnreadable);
            unreadable.detail = QString::fromUtf8(e.what());
            fail(unreadable);
            return;
        }
        m_quiet.start(int(std::min<qint64>(2 * m_connecting.elapsed() + QuietMarginMs, MaxQuietMs)));
        return;
    }
    if (!m_session) {
        becomeOpen();
        return;
    }
    sendWire(m_session->start(), 0);
}

void NetworkLine::becomeOpen()
{
    m_stage = Stage::Open;
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    Q_EMIT ready();
    // What the board sent while the line was being set up is the start of
    // its text: it is announced from the event loop, once the caller has the
    // line open, as a local port announces what waits in it.
    const quint64 opening = m_openings;
    QTimer::singleShot(0, this, [this, opening] {
        if (m_openings != opening || m_stage != Stage::Open)
            return;
        if (!m_received.isEmpty())
            Q_EMIT readyRead();
        if (m_socket->bytesAvailable() > 0)
            onReadyRead();
    });
}

void NetworkLine::onReadyRead()
{
    if (m_stage == Stage::Closed)
        return;
    if (m_tls && isOpening() && !tlsStarted() && m_socket->bytesAvailable() > 0) {
        fail(m_pinnedAtStart ? LineFault::Kind::PinnedServerSpoke : LineFault::Kind::SpokeBeforeTls);
        return;
    }
    if (m_tls && isOpening() && !encrypted())
        return; // read once the server is trusted
    // Only a server that has taken our certificate sends anything.
    if (isOpening() && m_tls && !m_accepted && m_socket->bytesAvailable() > 0) {
        onServerAccepted();
        if (!isOpening())
            return; // open: what waits is announced from the event loop
    }
    const qsizetype cap = isOpening() ? MaxBeforeReady : MaxUnread;
    if (m_received.size() >= cap) {
        if (isOpening())
            fail(LineFault::Kind::TooMuchBeforeSetup);
        return; // read again once the board's bytes are taken
    }
    const QByteArray wire = m_socket->read(cap - m_received.size());
    m_fromServer += wire.size();
    if (isOpening() && !wire.isEmpty())
        Q_EMIT progressed();
    if (!m_session) {
        m_received += wire;
    } else {
        const qsizetype heldBefore = m_session->heldSize();
        m_session->receive(wire);
        m_received += m_session->takeData();
        // A FLOWCONTROL-RESUME sends the held bytes with the answers.
        sendWire(m_session->takeOutgoing(), heldBefore - m_session->heldSize());
        if (isOpening()) {
            if (m_session->state() == Rfc2217Session::State::Ready)
                becomeOpen();
            else if (m_session->state() == Rfc2217Session::State::Failed)
                fail(m_session->failure());
            else if (m_received.size() >= MaxBeforeReady)
                onReadyRead(); // refuses, as above
            return;
        }
    }
    if (m_stage == Stage::Open && !m_received.isEmpty())
        Q_EMIT readyRead();
}

void NetworkLine::sendWire(const QByteArray &wire, qint64 dataBytes)
{
    if (wire.isEmpty() || m_stage == Stage::Closed)
        return;
    m_socket->write(wire);
    m_segments.push_back({wire.size(), dataBytes});
    if (socketPending() <= MaxPendingOutput)
        return;
    const LineFault reason = fault(LineFault::Kind::NotReceiving);
    if (isOpening())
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
    awaitAcknowledgement(data);
}

void NetworkLine::awaitAcknowledgement(qint64 data)
{
    if (data == 0 || m_stage != Stage::Open)
        return;
    m_unacknowledged += data;
    checkAcknowledged();
    if (m_unacknowledged > 0 && !m_acknowledgementPoll.isActive())
        m_acknowledgementPoll.start();
}

void NetworkLine::checkAcknowledged()
{
    if (m_unacknowledged == 0 || m_stage != Stage::Open) {
        m_acknowledgementPoll.stop();
        return;
    }
    const std::optional<qint64> unacknowledged = unacknowledgedBytes(m_socket->socketDescriptor());
    if (!unacknowledged)
        m_confirmsArrival = false;
    else if (*unacknowledged > 0)
        return;
    m_acknowledgementPoll.stop();
    // The server holds them now, and sends them on at the board's speed,
    // after whatever it was sending already.
    const qint64 data = std::exchange(m_unacknowledged, 0);
    m_onSerialLine += data;
    const qint64 busyMs = m_serialLineFree.hasExpired() ? 0 : m_serialLineFree.remainingTime();
    m_serialLineFree = QDeadlineTimer(busyMs + boardLineMs(data), Qt::PreciseTimer);
    m_serialLineTimer.start(std::max<qint64>(1, m_serialLineFree.remainingTime()));
}

// A timer may fire a little early; the deadline alone decides.
void NetworkLine::onSerialLineDone()
{
    if (m_stage != Stage::Open || m_onSerialLine == 0)
        return;
    if (!m_serialLineFree.hasExpired()) {
        m_serialLineTimer.start(std::max<qint64>(1, m_serialLineFree.remainingTime()));
        return;
    }
    Q_EMIT bytesWritten(std::exchange(m_onSerialLine, 0));
}

void NetworkLine::onSocketError()
{
    const QAbstractSocket::SocketError error = m_socket->error() == QAbstractSocket::UnknownSocketError
        ? QAbstractSocket::RemoteHostClosedError
        : m_socket->error();
    LineFault reason = fault(LineFault::Kind::Socket);
    reason.socketError = error;
    reason.detail = m_socket->errorString();
    const bool closedByServer = error == QAbstractSocket::RemoteHostClosedError;
    if (connected()) {
        if (m_tls && m_refusal == Refusal::None && m_accepted && closedByServer)
            m_endedByServer = true;
        if (m_tls) {
            reason = tlsFailureReason(reason);
        } else if (m_session && m_fromServer == 0 && closedByServer) {
            // ser2net closes a TLS port at once on the telnet offers.
            reason = fault(LineFault::Kind::ClosedWithoutTelnet);
        } else if (closedByServer) {
            m_endedByServer = true;
        }
        // What a server says as it turns a client away ("Port already in
        // use") is the reason.
        if (closedByServer && !m_received.isEmpty()) {
            reason = fault(LineFault::Kind::ClosedAfterSending);
            reason.heard = m_received;
        }
    }
    if (isOpening())
        fail(reason);
    else if (m_stage == Stage::Open)
        lose(reason);
}

void NetworkLine::fail(const LineFault &reason)
{
    if (!isOpening())
        return;
    const bool unknown = m_refusal == Refusal::UnknownServer;
    close();
    m_serverUnknown = unknown;
    m_failure = reason;
    if (!m_beginning)
        Q_EMIT failed(m_failure);
}

void NetworkLine::lose(const LineFault &reason)
{
    if (m_stage != Stage::Open)
        return;
    close();
    Q_EMIT lost(reason);
}

qint64 NetworkLine::socketPending() const
{
    return m_socket->bytesToWrite() + (m_tls ? m_tls->encryptedBytesToWrite() : 0);
}

// The server's certificate is weighed once per opening: in sslErrors() when
// the system's authorities do not vouch for it, or else once encrypted.
bool NetworkLine::trustServer(bool vouched)
{
    m_judged = true;
    try {
        m_pin = ServerPins().pinFor(m_address.server());
    } catch (const PinFileError &e) {
        m_refusal = Refusal::PinsUnreadable;
        m_pinsProblem = QString::fromUtf8(e.what());
        return false;
    }
    switch (judgeServer(m_pin, sha256Fingerprint(m_serverCertificate), vouched)) {
    case ServerTrust::Trusted:
        return true;
    case ServerTrust::Unknown:
        m_refusal = Refusal::UnknownServer;
        return false;
    case ServerTrust::Changed:
        m_refusal = Refusal::ChangedServer;
        return false;
    }
    return false;
}

void NetworkLine::onSslErrors(const QList<QSslError> &errors)
{
    if (!isOpening())
        return;
    m_serverCertificate = m_tls->peerCertificate();
    if (m_serverCertificate.isNull() && !errors.isEmpty())
        m_serverCertificate = errors.first().certificate();
    // Not ignored, the errors end the handshake, and onSocketError() tells
    // why from m_refusal.
    if (trustServer(false))
        m_tls->ignoreSslErrors();
}

void NetworkLine::startTls()
{
    if (!isOpening() || tlsStarted())
        return;
    m_stage = Stage::Handshaking;
    Q_EMIT progressed();
    m_tls->startClientEncryption();
}

void NetworkLine::later(void (NetworkLine::*step)())
{
    const quint64 opening = m_openings;
    QTimer::singleShot(0, this, [this, opening, step] {
        if (m_openings == opening)
            (this->*step)();
    });
}

void NetworkLine::onEncrypted()
{
    if (!isOpening() || encrypted())
        return;
    if (!m_judged && !trustServer(true)) {
        fail(tlsFailureReason(LineFault()));
        return;
    }
    m_stage = Stage::Encrypted;
    // TLS 1.2 has no ticket to wait for: the server took our certificate
    // before it finished the handshake.
    if (m_tls->sessionProtocol() == QSsl::TlsV1_2)
        m_accepted = true;
    Q_EMIT progressed();
    if (m_session)
        sendWire(m_session->start(), 0);
    else if (m_accepted)
        becomeOpen();
    if (isOpening() && m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void NetworkLine::onServerAccepted()
{
    if (!isOpening() || m_accepted)
        return;
    m_accepted = true;
    Q_EMIT progressed();
    if (encrypted() && !m_session)
        becomeOpen();
}

void NetworkLine::onTlsAlert(QSsl::AlertLevel level, QSsl::AlertType type, const QString &description)
{
    if (level != QSsl::AlertLevel::Fatal || !isOpening())
        return;
    m_alert = description;
    onTlsAlertSent(level, type);
}

// What either side refuses as too weak before anything else is settled:
// the version, or every suite offered. A failure of the handshake once the
// server has shown its certificate is about certificates.
void NetworkLine::onTlsAlertSent(QSsl::AlertLevel level, QSsl::AlertType type)
{
    if (level != QSsl::AlertLevel::Fatal || !isOpening())
        return;
    if (type == QSsl::AlertType::ProtocolVersion || type == QSsl::AlertType::InsufficientSecurity
        || (type == QSsl::AlertType::HandshakeFailure && m_tls->peerCertificate().isNull()))
        m_tlsTooOld = true;
}

void NetworkLine::onTlsPlainWritten(qint64 wire)
{
    m_encryptedWire += wire;
    // The encrypted bytes reach the socket right after this signal, within
    // the same call: they are looked at from the event loop.
    later(&NetworkLine::checkCipherLeft);
}

void NetworkLine::checkCipherLeft()
{
    if (m_encryptedWire > 0 && m_tls->encryptedBytesToWrite() == 0)
        onSocketBytesWritten(std::exchange(m_encryptedWire, 0));
}

// A server that this computer trusts by its pin and that answers in plain
// text is never to be reached without TLS: it may not be the server at all
// (PinnedServerPlain).
LineFault NetworkLine::tlsFailureReason(const LineFault &socketReason) const
{
    LineFault reason = fault(LineFault::Kind::None);
    switch (m_refusal) {
    case Refusal::UnknownServer:
        reason.kind = LineFault::Kind::UnknownServer;
        reason.certificate = m_serverCertificate;
        return reason;
    case Refusal::PinsUnreadable:
        reason.kind = LineFault::Kind::PinsUnreadable;
        reason.detail = m_pinsProblem;
        return reason;
    case Refusal::ChangedServer:
        reason.kind = LineFault::Kind::ChangedServer;
        reason.certificate = m_serverCertificate;
        reason.pinned = m_pin.value_or(QByteArray());
        reason.pinsFile = ServerPins().file();
        return reason;
    case Refusal::None:
        break;
    }
    if (m_tlsTooOld && !encrypted()) {
        reason = socketReason;
        reason.kind = LineFault::Kind::TlsTooOld;
        reason.alert = m_alert;
        return reason;
    }
    if (!m_alert.isEmpty() && !encrypted()) {
        reason.kind = LineFault::Kind::TlsRefused;
        reason.alert = m_alert;
        return reason;
    }
    if (m_serverCertificate.isNull())
        return fault(m_pinnedAtStart ? LineFault::Kind::PinnedServerPlain : LineFault::Kind::PlainTcpPort);
    if (!m_accepted) {
        reason.kind = LineFault::Kind::CertificateRefused;
        reason.user = m_user;
        return reason;
    }
    return socketReason;
}
