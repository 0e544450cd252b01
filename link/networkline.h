// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardline.h"
#include "link/networkaddress.h"
#include "link/rfc2217session.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QSsl>
#include <QTimer>

#include <deque>
#include <optional>

class QSslError;
class QSslSocket;
class QTcpSocket;

// The board's line through a serial server on the network: a TCP connection
// that carries the bytes one for one, or a telnet session with the Com Port
// Control Option that also sets the remote port up. Opening is asynchronous;
// how long it may take is the caller's to decide.
//
// A byte has left once the server has acknowledged it and the serial line
// behind the server has had the time to send it at the board's speed: only
// then may the connection close. A server that lets the newest client in
// (ser2net's kickolduser) drops the old connection with whatever it has not
// received yet, and the next connection, to read the board back, may well
// overtake bytes still on a slow link. Where the system does not tell what
// the server acknowledged (unacknowledgedBytes()), a byte has left once
// handed to the system, and the line says that it cannot confirm arrival.
// One that the server has asked us to hold (FLOWCONTROL-SUSPEND) has not
// left. Whatever a
// server sends is taken only as far as the caps below allow: a server that
// floods is refused or, once open, simply read no faster than the board's
// bytes are taken.
//
// Inside TLS (socket+tls://, rfc2217+tls://) the same, once both sides know
// each other. TLS 1.2 or 1.3, as Qt's SecureProtocols, and in TLS 1.2 only
// suites with an ephemeral key exchange and authenticated encryption; a
// server that offers less is refused as such: this computer shows its own certificate (LocalIdentity), and
// the server's must be pinned for its address or vouched for by the
// system's authorities (ServerPins). A TLS server never speaks first, and a
// plain one often does (ser2net's telnet offers, a board's greeting): before
// every first handshake, the line listens for a moment, so that a handshake
// is not sent into a plain port, and through it to the board. A pinned
// server that answers in plain text is refused with a warning: it may not be
// that server at all. The line opens only once the server has
// shown that it took our certificate: ser2net sends nothing, not even a
// session ticket, to a client that it refuses, and then closes. In TLS 1.2
// the server weighs our certificate within the handshake: a finished
// handshake is its acceptance. Written
// bytes have left once their encrypted form has been handed to the system.
class NetworkLine : public BoardLine
{
    Q_OBJECT

public:
    // Board bytes kept while the server negotiates; a server that sends more
    // before it has set the line up is refused.
    static constexpr qsizetype MaxBeforeReady = 64 * 1024;
    // Board bytes kept once open and not yet read; beyond it the socket is
    // left unread, and TCP slows the server down.
    static constexpr qsizetype MaxUnread = 1024 * 1024;
    // Bytes for the server (answers to its negotiation, board bytes) that it
    // has not taken; a server that does not read is dropped.
    static constexpr qint64 MaxPendingOutput = 256 * 1024;
    // How long a TLS line listens, once connected, before it speaks: twice
    // the time the connection took (a round trip) and this much more for the
    // server's own work.
    static constexpr int QuietMarginMs = 250;
    static constexpr int MaxQuietMs = 2000;
    // How often the server's acknowledgement is looked for: the system tells
    // no one when it comes.
    static constexpr int AcknowledgementPollMs = 10;

    // text: the address as the user wrote it, for messages.
    NetworkLine(const NetworkAddress &address, const QString &text, QObject *parent = nullptr);
    ~NetworkLine() override;

    void begin() override;
    bool isOpening() const override { return m_stage != Stage::Closed && m_stage != Stage::Open; }
    void close() override;

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    qint64 bytesUnconfirmed() const override;
    bool confirmsArrival() const override { return m_confirmsArrival; }
    LineFault openingStall() const override;
    OpeningStage stage() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // How far the line has got, from begin() to open; a failure at any
    // stage closes it. A plain line opens once connected; RFC 2217 first
    // negotiates; TLS listens, shakes hands, and once encrypted waits for
    // the server to take our certificate (and for RFC 2217 within it).
    enum class Stage {
        Closed,
        Connecting,  // TCP
        Listening,   // TLS: connected, quiet before the handshake
        Handshaking, // TLS: our first handshake bytes are on their way
        Encrypted,   // TLS: the handshake is done and the server trusted
        Negotiating, // plain RFC 2217: connected, the options on their way
        Open,
    };

    bool connected() const { return isOpening() && m_stage != Stage::Connecting; }
    bool tlsStarted() const { return m_stage == Stage::Handshaking || m_stage == Stage::Encrypted; }
    bool encrypted() const { return m_stage == Stage::Encrypted; }

    // Wire bytes handed to the socket, and how many board bytes they carry.
    struct Segment
    {
        qint64 wire;
        qint64 data;
    };

    // Why a TLS opening was refused, when the socket's error does not say.
    enum class Refusal { None, UnknownServer, ChangedServer, PinsUnreadable };

    void onConnected();
    void onReadyRead();
    void onSocketBytesWritten(qint64 wire);
    void awaitAcknowledgement(qint64 data);
    void checkAcknowledged();
    void onSerialLineDone();
    void onSocketError();
    void startTls();
    void onEncrypted();
    void onSslErrors(const QList<QSslError> &errors);
    void onServerAccepted();
    void onTlsPlainWritten(qint64 wire);
    void checkCipherLeft();
    void onTlsAlert(QSsl::AlertLevel level, QSsl::AlertType type, const QString &description);
    void onTlsAlertSent(QSsl::AlertLevel level, QSsl::AlertType type);
    bool trustServer(bool vouched);
    // Runs the step from the event loop, unless this opening has ended.
    void later(void (NetworkLine::*step)());
    LineFault tlsFailureReason(const LineFault &socketReason) const;
    // A fault of this line: its port and this kind.
    LineFault fault(LineFault::Kind kind) const;
    qint64 socketPending() const;
    void sendWire(const QByteArray &wire, qint64 dataBytes);
    void becomeOpen();
    void fail(const LineFault &reason);
    void fail(LineFault::Kind kind) { fail(fault(kind)); }
    void lose(const LineFault &reason);
    void abortSocket();

    NetworkAddress m_address;
    QString m_text;
    QTcpSocket *m_socket = nullptr;
    QSslSocket *m_tls = nullptr; // the same socket, when the address asks for TLS
    std::optional<Rfc2217Session> m_session;
    Stage m_stage = Stage::Closed;
    QByteArray m_received;
    std::deque<Segment> m_segments;
    qint64 m_wireWritten = 0; // of the first segment
    qint64 m_unacknowledged = 0; // board bytes handed to the system, not acknowledged
    qint64 m_unconfirmedAtClose = 0;
    qint64 m_onSerialLine = 0;   // acknowledged, and on their way to the board
    bool m_confirmsArrival = true;
    QTimer m_acknowledgementPoll;
    QTimer m_serialLineTimer;
    QDeadlineTimer m_serialLineFree; // when the last acknowledged byte has reached the board
    quint64 m_openings = 0;   // so that a late event of an earlier opening is ignored
    bool m_beginning = false;

    // What this opening has found out, whatever its stage.
    bool m_accepted = false;   // the server took our certificate
    bool m_judged = false;     // the server's certificate was weighed
    bool m_pinnedAtStart = false; // the server was pinned when the connection was made
    qint64 m_fromServer = 0;   // bytes that came from the server
    Refusal m_refusal = Refusal::None;
    std::optional<QByteArray> m_pin; // of a server whose certificate changed
    QString m_pinsProblem;     // why the pins could not be read
    QString m_alert;           // a fatal TLS alert that the server sent
    bool m_tlsTooOld = false;  // the server offers less TLS than we require
    QString m_user;            // our certificate's common name
    qint64 m_encryptedWire = 0; // encrypted, but not all handed to the system yet
    QElapsedTimer m_connecting;
    QTimer m_quiet;            // listening before the handshake
};
