// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardsession.h"

#include "config/configstring.h"
#include "link/networkaddress.h"

using namespace std::chrono_literals;

// Runs one board's port from opening to closing. open(), verify() and a retry all lead to
// openLine(), which ends at once in onLineOpened() or leaves a deadline running. Received bytes
// pass through onRxData() into the log, and the line that the log picks goes to takeDump(). Bytes
// being written are counted in m_writing and settled by checkWritten(). A failure ends in fail()
// or failLater(), unless retryOrFail() still has its one reopening left. stopEverything() and a
// retry raise m_generation, and queued callbacks compare it so that they do nothing for a session
// that has moved on.
BoardSession::BoardSession(QObject *parent)
    : QObject(parent)
{
    for (QTimer *timer : {&m_deadlineTimer, &m_reopenTimer, &m_writeTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_deadlineTimer, &QTimer::timeout, this, &BoardSession::onDeadline);
    connect(&m_writeTimer, &QTimer::timeout, this, &BoardSession::onWriteDeadline);
    connect(&m_reopenTimer, &QTimer::timeout, this, &BoardSession::openLine);
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &BoardSession::onSilence);
    connect(&m_serial, &TLazSerial::rxData, this, &BoardSession::onRxData);
    connect(&m_serial, &TLazSerial::status, this, &BoardSession::onStatus);
    connect(&m_serial, &TLazSerial::bytesWritten, this, &BoardSession::checkWritten);
    connect(&m_serial, &TLazSerial::opened, this, &BoardSession::onLineOpened);
    connect(&m_serial, &TLazSerial::openingProgressed, this, &BoardSession::onOpeningProgressed);
    connect(&m_serial, &TLazSerial::openFailed, this, [this](const LineFault &why) {
        if (m_serial.serverUnknown())
            fail(Failure::UnknownServer, notOpened(why));
        else if (m_serial.openingEndedByServer())
            retryOrFail(Failure::OpenFailed, notOpened(why));
        else
            fail(Failure::OpenFailed, notOpened(why));
    });
}

BoardSession::~BoardSession()
{
    // Members are destroyed after this body, m_serial last of them, so a signal that it sends
    // while going away would reach slots whose timers and log no longer exist.
    m_serial.disconnect(this);
}

void BoardSession::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void BoardSession::open(const QString &device)
{
    // Besides the line, this ends pending timers and raises m_generation, so a failure still
    // queued from an earlier open() is not told for this one.
    close();
    m_serial.setDevice(device);
    m_network = portKind(device) == PortKind::Network;
    m_retried = false;
    setState(State::Opening);
    openLine();
}

void BoardSession::verify()
{
    if (m_state != State::Connected)
        return;
    // Only the line is closed, not the session: close() would pass through Closed. Connected also
    // means that m_writing is zero, so no write is cut off here.
    closeLine();
    m_verifying = true;
    m_retried = false;
    setState(State::Verifying);
    m_reopenTimer.start(ReopenPause);
}

// Lines count from this opening for the dump, before any byte of it can
// arrive.
void BoardSession::openLine()
{
    m_log.portOpened(m_network ? SerialLog::Rule::FirstConfiguration : SerialLog::Rule::ThirdLine);
    // m_verifying and m_retried are left alone on purpose: this also runs from the reopen timer,
    // and the new opening must still know that it is a read-back or a second try.
    m_heardFromBoard = false;
    m_heard.clear();
    m_openingProgressed = false;
    m_dump = {};
    try {
        m_serial.open();
    } catch (const SerialPortError &e) {
        // open() may still be on the stack here, so the failure is queued instead of emitted.
        failLater(Failure::OpenFailed, notOpened(e.fault()));
        return;
    }
    if (m_serial.isActive()) {
        onLineOpened();
    } else {
        // With the default bound of 5000 ms the whole opening gets 10000 ms, however many stages
        // report progress.
        m_openingEnds = QDeadlineTimer(m_openingBound * OpeningBoundsInAll, Qt::PreciseTimer);
        armDeadline(m_openingBound);
    }
}

// A stage has ended, or bytes have come: the silence counts from here,
// within the whole opening's bound.
void BoardSession::onOpeningProgressed()
{
    // Once board bytes have extended the deadline to the dump's, a further stage must not replace
    // it with the shorter opening bound.
    if (!m_serial.isOpening() || m_openingProgressed)
        return;
    // A stage that ends 8000 ms into a 10000 ms opening gets the remaining 2000 ms, not a fresh
    // 5000.
    armDeadline(std::min(m_openingBound, std::chrono::milliseconds(m_openingEnds.remainingTime())));
}

std::chrono::milliseconds BoardSession::dumpTimeout() const
{
    // A bound of 8000 ms is 3000 over OpenTimeout, so the wait becomes 13500 ms; a bound of 3000
    // leaves it at 10500, since the difference is never taken off.
    return DumpTimeout + std::max(std::chrono::milliseconds(0), m_openingBound - OpenTimeout);
}

void BoardSession::onLineOpened()
{
    if (!m_verifying)
        setState(State::WaitingForDump);
    // Replaces the opening's deadline, so time spent on setting up the line does not shorten the
    // board's time to greet.
    armDeadline(dumpTimeout());
    if (m_network && !m_retried)
        m_silenceTimer.start(SilenceBeforeRetry);
    Q_EMIT opened();
    // Bytes that came while the line was being set up are announced once;
    // they may already hold the dump.
    onRxData();
}

void BoardSession::armDeadline(std::chrono::milliseconds timeout)
{
    // Both are set together: the timer only wakes onDeadline(), which asks m_deadline whether time
    // is really up.
    m_deadline = QDeadlineTimer(timeout, Qt::PreciseTimer);
    m_deadlineTimer.start(timeout);
}

// A timer may fire a little early; the deadline alone decides.
void BoardSession::onDeadline()
{
    if (!m_deadline.hasExpired()) {
        m_deadlineTimer.start(std::max<qint64>(1, m_deadline.remainingTime()));
        return;
    }
    // Taken at most once per opening: the flag set here sends the next expiry to the failure
    // below, even if bytes are still coming.
    if (m_serial.isOpening() && !m_openingProgressed && m_serial.hasBoardDataWhileOpening()) {
        // A slow link: the board's own bytes are on their way while the
        // server finishes setting the line up. The dump's deadline counts
        // from here.
        m_openingProgressed = true;
        armDeadline(dumpTimeout());
        return;
    }
    if (m_serial.isOpening()) {
        BoardFault timedOut = fault(BoardFault::Kind::OpeningTimedOut);
        timedOut.seconds = int(std::chrono::duration_cast<std::chrono::seconds>(m_openingBound).count());
        timedOut.stage = m_serial.stage();
        timedOut.line = m_serial.openingStall();
        fail(Failure::OpenFailed, timedOut);
    } else if (m_state == State::WaitingForDump || m_state == State::Verifying) {
        BoardFault noDump = fault(BoardFault::Kind::NoDump);
        // A dump found in the wrong place is the more exact explanation, so it goes before the
        // notes on what a server sent or did not send. On a local port without one, the fault
        // carries no note.
        const std::optional<qsizetype> misplaced = m_heardFromBoard ? m_log.misplacedDumpLine() : std::nullopt;
        if (misplaced) {
            noDump.note = BoardFault::Note::MisplacedDump;
            noDump.dumpLine = int(*misplaced);
        } else if (m_network) {
            noDump = m_heardFromBoard ? withHeard(noDump) : withSilence(noDump);
        }
        fail(Failure::TimedOut, noDump);
    }
}

void BoardSession::onSilence()
{
    // onLineOpened() starts this timer only on a network line that has not been retried, so the
    // call below normally reopens the line instead of failing.
    if (!m_heardFromBoard && m_serial.isActive()
        && (m_state == State::WaitingForDump || m_state == State::Verifying))
        retryOrFail(Failure::TimedOut, withSilence(fault(BoardFault::Kind::NoDump)));
}

void BoardSession::retryOrFail(Failure failure, const BoardFault &fault)
{
    const bool reading = m_state == State::Opening || m_state == State::WaitingForDump || m_state == State::Verifying;
    if (!m_network || m_retried || !reading) {
        fail(failure, fault);
        return;
    }
    m_retried = true;
    // stopEverything() would also clear m_verifying, and the second opening would then announce
    // dumpReady() instead of verified(). The state stays as it is during the pause.
    ++m_generation;
    m_deadlineTimer.stop();
    m_silenceTimer.stop();
    closeLine();
    m_reopenTimer.start(RetryPause);
    Q_EMIT retrying();
}

BoardFault BoardSession::fault(BoardFault::Kind kind) const
{
    return {.kind = kind, .port = device()};
}

BoardFault BoardSession::notOpened(const LineFault &why) const
{
    BoardFault notOpened = fault(BoardFault::Kind::NotOpened);
    notOpened.line = why;
    return notOpened;
}

BoardFault BoardSession::withHeard(BoardFault fault) const
{
    if (!m_heard.isEmpty()) {
        fault.note = BoardFault::Note::Heard;
        fault.heard = m_heard;
    }
    return fault;
}

// A raw TCP line cannot tell a silent board from a server that waits for a
// TLS handshake; and behind any server, a board whose port another client
// of the server holds open does not greet a second one.
BoardFault BoardSession::withSilence(BoardFault fault) const
{
    const std::optional<NetworkAddress> address = parseNetworkAddress(device());
    if (!address)
        return fault;
    const bool raw = !address->tls && address->mode == NetworkAddress::Mode::Raw;
    fault.note = raw ? BoardFault::Note::ServerSilent : BoardFault::Note::BoardSilent;
    return fault;
}

void BoardSession::onRxData()
{
    const QByteArray piece = m_serial.readAll();
    // onLineOpened() calls this whether or not bytes have come. Without this return an empty read
    // would count as hearing from the board and stop the silence timer.
    if (piece.isEmpty())
        return;
    m_heardFromBoard = true;
    m_silenceTimer.stop();
    // With 250 bytes held and 20 more arriving, only the first 6 are added.
    if (m_heard.size() < MaxHeardBytes)
        m_heard += piece.left(MaxHeardBytes - m_heard.size());
    const quint64 generation = m_generation;
    Q_EMIT received(piece);
    if (generation != m_generation)
        return; // a receiver closed the session
    // A receiver that called verify() has closed the line without raising m_generation. The
    // isActive() check keeps this piece, which belongs to the old opening, out of the read-back.
    const bool waiting = m_state == State::WaitingForDump || (m_state == State::Verifying && m_serial.isActive());
    if (!waiting)
        return; // what the board says after its dump is only shown
    m_log.append(piece);
    if (const std::optional<QByteArray> line = m_log.dumpLine())
        takeDump(*line);
}

// The one place that decides whether the line is the board's dump.
void BoardSession::takeDump(const QByteArray &line)
{
    m_deadlineTimer.stop();
    m_silenceTimer.stop();
    try {
        m_dump = decodeBoardDump(line);
    } catch (const ConversionError &e) {
        BoardFault refused = fault(BoardFault::Kind::DumpRefused);
        refused.conversion = e;
        fail(Failure::DumpRefused, refused);
        return;
    }
    // Cleared before any signal goes out, so a receiver that calls verify() again sets it anew
    // without having it overwritten here.
    const bool verifying = std::exchange(m_verifying, false);
    // write() is accepted while the dump is still awaited; such bytes may not have left yet, and
    // the session then goes straight to Writing.
    setState(m_writing > 0 ? State::Writing : State::Connected);
    if (verifying)
        Q_EMIT verified(m_dump);
    else
        Q_EMIT dumpReady(m_dump);
}

bool BoardSession::write(const QByteArray &bytes)
{
    if (!m_serial.isActive() || m_serial.write(bytes) < 0)
        return false;
    // Only a write that starts with nothing pending resets these; a later one joins the running
    // total and its progress.
    if (m_writing == 0) {
        m_writeProgressed = false;
        m_delivery = WriteDelivery::NotSent;
    }
    // A second write of 32 bytes while 32 are pending makes 64, and the deadline starts again for
    // all 64, including those that may have left already.
    m_writing += bytes.size();
    // The bytes' own time on the board's line comes on top.
    const std::chrono::milliseconds timeout = WriteTimeout + std::chrono::milliseconds(boardLineMs(m_writing));
    m_writeDeadline = QDeadlineTimer(timeout, Qt::PreciseTimer);
    m_writeTimer.start(timeout);
    if (m_state == State::Connected)
        setState(State::Writing);
    // Decided from the event loop, so that written() never comes before
    // write() has returned.
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation)
            checkWritten();
    });
    return true;
}

void BoardSession::checkWritten()
{
    // Both bytesWritten and the call queued by write() come here. Whichever first finds the buffer
    // empty zeroes m_writing, so written() is not sent twice for the same bytes.
    if (m_writing == 0)
        return;
    if (m_serial.bytesToWrite() > 0) {
        // With 32 bytes given and 20 still waiting, 12 have left. fail() needs this to tell
        // Unconfirmed from NotSent.
        m_writeProgressed = m_writeProgressed || m_serial.bytesToWrite() < m_writing;
        return;
    }
    // Zeroed before the signals, so that a receiver may call write() and start a new count.
    m_writing = 0;
    m_delivery = m_serial.confirmsArrival() ? WriteDelivery::Delivered : WriteDelivery::Unconfirmed;
    m_writeTimer.stop();
    if (m_state == State::Writing)
        setState(State::Connected);
    Q_EMIT written();
}

void BoardSession::onWriteDeadline()
{
    if (m_writing == 0)
        return;
    if (!m_writeDeadline.hasExpired()) {
        m_writeTimer.start(std::max<qint64>(1, m_writeDeadline.remainingTime()));
        return;
    }
    BoardFault stuck = fault(BoardFault::Kind::WriteStuck);
    stuck.stuck = m_serial.bytesToWrite();
    // Read before fail(), which zeroes m_writing.
    stuck.total = m_writing;
    // Reports the fixed 5 seconds alone, without the line time that was added to the deadline.
    stuck.seconds = int(std::chrono::duration_cast<std::chrono::seconds>(WriteTimeout).count());
    fail(Failure::WriteFailed, stuck);
}

void BoardSession::onStatus(TLazSerial::StatusReason reason, const LineFault &value)
{
    // Only a closing that nobody here asked for matters; a status while
    // the port is open changes nothing.
    if (reason != TLazSerial::StatusReason::HR_SerialClose || m_closingLine || m_state == State::Closed
        || m_serial.isActive())
        return;
    // A pending write rules out a retry, even while a dump is awaited: reopening would not send
    // its bytes again.
    BoardFault lost = fault(m_writing > 0 ? BoardFault::Kind::LostWhileWriting : BoardFault::Kind::Lost);
    lost.line = value;
    if (m_writing > 0)
        fail(Failure::WriteFailed, lost);
    else if (m_state == State::WaitingForDump || m_state == State::Verifying)
        retryOrFail(Failure::ConnectionLost, withHeard(lost));
    else
        fail(Failure::ConnectionLost, lost);
}

qint64 BoardSession::close()
{
    // Counted before the line closes, as the caller is told what was given up.
    const qint64 unsent = m_serial.bytesToWrite();
    stopEverything();
    closeLine();
    setState(State::Closed);
    return unsent;
}

void BoardSession::stopEverything()
{
    ++m_generation;
    m_deadlineTimer.stop();
    m_reopenTimer.stop();
    m_silenceTimer.stop();
    m_writeTimer.stop();
    m_writing = 0;
    m_verifying = false;
}

void BoardSession::closeLine()
{
    // m_serial may report the closing from inside close(); the flag tells onStatus() that it was
    // asked for.
    m_closingLine = true;
    m_serial.close();
    m_closingLine = false;
}

void BoardSession::fail(Failure failure, const BoardFault &fault)
{
    // Must come before stopEverything() and closeLine(), which reset or end what it is worked out
    // from.
    if (m_writing > 0)
        m_delivery = m_writeProgressed || m_serial.bytesUnconfirmed() > 0 ? WriteDelivery::Unconfirmed
                                                                         : WriteDelivery::NotSent;
    stopEverything();
    closeLine();
    // Closed comes before failed(), so a receiver may open again from its slot.
    setState(State::Closed);
    Q_EMIT failed(failure, fault);
}

void BoardSession::failLater(Failure failure, const BoardFault &fault)
{
    stopEverything();
    closeLine();
    setState(State::Closed);
    // Read after stopEverything() has raised it, so the queued signal still matches unless a later
    // open() or close() raises it again. The lambda holds its own copy of the fault, since the
    // caller's is gone by then.
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation, failure, fault] {
        if (generation == m_generation)
            Q_EMIT failed(failure, fault);
    });
}
