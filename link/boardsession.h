// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/boarddump.h"
#include "link/boardfault.h"
#include "link/boardline.h"
#include "link/lazserial.h"
#include "link/seriallog.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

// link/ is the board's line and everything on it: the serial component and
// the network lines, the session, writes and batches, the log's store, TLS
// trust. No widgets.
//
// Errors: what goes wrong on the way (a line, a session, a write, a batch)
// comes once, from the event loop, as a signal that carries a failure enum
// and the facts (BoardSession::failed(), BoardWrite::Outcome,
// BoardWriteBatch::Result); a call that cannot do its job at once throws
// this folder's exceptions (SerialPortError, IdentityError, PinFileError)
// or config/'s FileError. A check returns the reason as a fact, or
// nothing (networkAddressProblem()). A session's failure is a BoardFault:
// what happened and its facts (the port, the stage, the line's own fault,
// the bytes); the front ends word it, and what the user can do about it,
// in words/. PinFileError still carries its own words.

// One board on one line, from its opening to its closing: the only code that
// drives the board's port, for both front ends alike.
//
//   Closed ──open()──▶ Opening ──▶ WaitingForDump ──▶ Connected ⇄ Writing
//                                                        │
//                                   Connected ◀──────── Verifying ◀─ verify()
//
// Every state may end in Closed: by close(), or by a failure, which failed()
// tells. Every wait has a deadline on the monotonic clock: the opening of a
// network line (OpenTimeout of silence for each stage, at most twice that in
// all; it stops counting once the board's bytes are flowing), the board's
// dump (DumpTimeout, from the moment the line opens)
// and the bytes of a write leaving (WriteTimeout).
//
// The dump is the third line that the board sends after this opening on a
// local port, and behind a serial server the first line that holds a
// configuration, whatever banner came first (SerialLog). A line that does not
// decode as a configuration is never the dump: the read fails with
// DumpRefused, and nothing of it is handed on. The dump is decoded here,
// once, and handed on decoded (BoardDump).
//
// A serial server may still be letting go of the last connection when the
// next one comes (socat keeps the device for half a second, ser2net says
// "Port already in use"): the board then never greets. So a read of a
// network line that ends, or stays silent for SilenceBeforeRetry, before
// anything came from the board, closes and opens once more after
// RetryPause, with a dump deadline of its own. Only once per read: a real
// board may take seconds to greet.
//
// Outcomes come from the event loop, never from inside the call that asked
// for them, with one exception: a local port opens at once, so opened() may
// come from inside open().
class BoardSession : public QObject
{
    Q_OBJECT

public:
    enum class State { Closed, Opening, WaitingForDump, Connected, Writing, Verifying };
    Q_ENUM(State)

    enum class Failure {
        OpenFailed,     // the port did not open
        TimedOut,       // no dump before the deadline
        ConnectionLost, // the line went away
        WriteFailed,    // written bytes did not leave in time, or the line went away first
        // The port did not open only because the server on the network is
        // not known yet: serverCertificate() is what it presented. Once the
        // user trusts it (ServerPins), opening again can succeed.
        UnknownServer,
        // The dump's line does not decode as a configuration; the fault
        // carries the conversion's error.
        DumpRefused,
    };
    Q_ENUM(Failure)

    // How long each stage of a network line's opening (TCP, TLS, the
    // server's acceptance, RFC 2217) may stay silent, unless setOpeningBound()
    // says otherwise: the bound starts again as each stage ends or bytes
    // come, so that a slow but live link opens. The whole opening never takes
    // longer than OpeningBoundsInAll of them: a server that keeps talking
    // without ever setting the line up is not waited for without end.
    static constexpr std::chrono::milliseconds OpenTimeout{5000};
    static constexpr int OpeningBoundsInAll = 2;
    // A board sends its dump within ten seconds of seeing its port open;
    // half a second more covers the line's own delays (a USB adapter's
    // latency, a serial server's buffering), so that a board that keeps
    // its time is never cut short.
    static constexpr std::chrono::milliseconds BoardGreetingTime{10000};
    static constexpr std::chrono::milliseconds DumpTimeout = BoardGreetingTime + std::chrono::milliseconds{500};
    static constexpr std::chrono::milliseconds WriteTimeout{5000};
    // Between closing and opening again to read the board back: the board
    // greets again only once it has seen the port closed for a moment.
    static constexpr std::chrono::milliseconds ReopenPause{250};
    // A network line on which nothing at all has come for this long after
    // it opened is opened once more, after this pause: longer than socat's
    // own half second of holding the device after a client leaves.
    static constexpr std::chrono::milliseconds SilenceBeforeRetry{2000};
    static constexpr std::chrono::milliseconds RetryPause{1000};
    // What is kept of the bytes that came at an opening that ended without
    // a dump: a server's words, for the message.
    static constexpr qsizetype MaxHeardBytes = 256;

    explicit BoardSession(QObject *parent = nullptr);
    ~BoardSession() override;

    State state() const { return m_state; }
    QString device() const { return m_serial.device(); }
    const TLazSerial &serial() const { return m_serial; }
    // The line carries bytes: the board's text comes in, and write() works.
    bool isLineOpen() const { return m_serial.isActive(); }
    // This opening's dump; empty bytes before it.
    const BoardDump &dump() const { return m_dump; }
    // Bytes given to write() that have not left yet.
    qint64 pendingBytes() const { return m_serial.bytesToWrite(); }
    // How far the bytes of the latest write() got: Delivered once written()
    // has come from a line that confirms arrival; after failed(WriteFailed),
    // whether any of them had left this computer.
    WriteDelivery writeDelivery() const { return m_delivery; }
    // The certificate that the server presented at the last opening of a
    // line that asks for one (TLS); null otherwise.
    QSslCertificate serverCertificate() const { return m_serial.serverCertificate(); }

    // For a known slow link: the silence that each stage of a network
    // opening may take (defaultOpeningBound() unless set; zero sets that
    // again); the wait for the board's greeting grows by as much as this
    // exceeds OpenTimeout. Applies from the next opening.
    void setOpeningBound(std::chrono::milliseconds bound)
    {
        m_openingBound = bound > std::chrono::milliseconds::zero() ? bound : s_defaultOpeningBound;
    }
    // The bound of every session made from now on in this process (zunro-cli's
    // --prazo: one run, one link); OpenTimeout unless set.
    static void setDefaultOpeningBound(std::chrono::milliseconds bound) { s_defaultOpeningBound = bound; }
    static std::chrono::milliseconds defaultOpeningBound() { return s_defaultOpeningBound; }
    std::chrono::milliseconds openingBound() const { return m_openingBound; }

    // Closes whatever is open, then opens this port and waits for its dump:
    // dumpReady() or failed().
    void open(const QString &device);

    // From Connected: closes, waits ReopenPause, opens the same port again
    // and waits for its dump: verified() or failed().
    void verify();

    // Sends the bytes as they are, no line ending added, from any state in
    // which the line is open. written() follows once every byte given so far
    // has left (BoardLine: through a serial server, once acknowledged and
    // sent on at the board's speed); failed(WriteFailed) if they have not
    // within WriteTimeout and their time on the board's line.
    // False, with nothing sent, when the line is not open.
    bool write(const QByteArray &bytes);

    // Closes, or gives up an opening, a wait or a pause, without failed().
    // Returns how many written bytes never left: they are not sent.
    qint64 close();

Q_SIGNALS:
    void stateChanged(BoardSession::State state);
    // Every byte that the board sends, in order, before and after its dump.
    void received(const QByteArray &bytes);
    // The line is open: the wait for the dump begins.
    void opened();
    // The line was closed to be opened once more (see above): the server
    // took the connection but the board did not greet.
    void retrying();
    // The dump of an opening by open(): its TamanhoStringConfig bytes,
    // nothing of the line around it, and what they decode to.
    void dumpReady(const BoardDump &dump);
    // The same of an opening by verify().
    void verified(const BoardDump &dump);
    // Every byte given to write() so far has left.
    void written();
    // The session is Closed; fault tells why.
    void failed(BoardSession::Failure failure, const BoardFault &fault);

private:
    void setState(State state);
    void openLine();
    void onLineOpened();
    void onRxData();
    void onStatus(TLazSerial::StatusReason reason, const LineFault &value);
    void onDeadline();
    void onSilence();
    // Closes and opens once more, or fails when it has already.
    void retryOrFail(Failure failure, const BoardFault &fault);
    void checkWritten();
    void onWriteDeadline();
    void takeDump(const QByteArray &line);
    // A fault of the port that this board session holds.
    BoardFault fault(BoardFault::Kind kind) const;
    // The line did not open, for this reason.
    BoardFault notOpened(const LineFault &why) const;
    // What the server or board sent at this opening, added to the fault.
    BoardFault withHeard(BoardFault fault) const;
    // Nothing came from the board through a serial server.
    BoardFault withSilence(BoardFault fault) const;
    void stopEverything();
    void closeLine();
    void fail(Failure failure, const BoardFault &fault);
    void failLater(Failure failure, const BoardFault &fault);
    void armDeadline(std::chrono::milliseconds timeout);
    void onOpeningProgressed();
    std::chrono::milliseconds dumpTimeout() const;

    TLazSerial m_serial;
    SerialLog m_log;
    State m_state = State::Closed;
    bool m_verifying = false;     // this opening's dump is read back, not taken
    bool m_closingLine = false;   // the port closes because we close it
    bool m_heardFromBoard = false; // a byte came at this opening
    QByteArray m_heard;            // the first of them
    bool m_network = false;        // the port is a serial server's
    bool m_retried = false;        // this read has opened once more
    bool m_openingProgressed = false; // board bytes came while the line opened
    BoardDump m_dump;
    QDeadlineTimer m_deadline;
    QDeadlineTimer m_openingEnds; // the whole opening's bound
    static inline std::chrono::milliseconds s_defaultOpeningBound = OpenTimeout;
    std::chrono::milliseconds m_openingBound = s_defaultOpeningBound;
    QTimer m_deadlineTimer;
    QTimer m_reopenTimer;
    QTimer m_silenceTimer;
    qint64 m_writing = 0;         // bytes of the writes still leaving
    bool m_writeProgressed = false; // some of them have left
    WriteDelivery m_delivery = WriteDelivery::NotSent;
    QDeadlineTimer m_writeDeadline;
    QTimer m_writeTimer;
    quint64 m_generation = 0;     // outcomes queued for an earlier opening are dropped
};
