// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/connectioncontroller.h"

#include "app/errorreport.h"
#include "app/recentaddresses.h"
#include "app/servertrust.h"
#include "app/settingsaccess.h"
#include "app/settingsorigin.h"
#include "config/configdiff.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/fileerror.h"
#include "config/sitehistory.h"
#include "config/visibletext.h"
#include "link/boardcommands.h"
#include "link/boardwrite.h"
#include "link/fingerprint.h"
#include "link/networkaddress.h"
#include "link/serverpins.h"
#include "words/boardwords.h"
#include "words/configwords.h"

#include <QDateTime>
#include <QTimer>

#include <utility>

namespace {

const char *const kBoard = QT_TRANSLATE_NOOP("ConnectionController", "placa");
const char *const kWindow = QT_TRANSLATE_NOOP("ConnectionController", "janela");
const char *const kRecord = QT_TRANSLATE_NOOP("ConnectionController", "registro");

// The wait for a dump shows, and its ticks count.
bool waits(ConnectionController::State state)
{
    using State = ConnectionController::State;
    return state == State::Waiting || state == State::Verifying || state == State::WaitEnded;
}

} // namespace

// The order of the connections is the order in which the session's news
// is heard: a read-back is the write's own (a restore's), and heard here
// while the write is still on; a failure is heard by the write first, so
// that a write whose bytes left is told before the failure of its line.
ConnectionController::ConnectionController(SettingsOrigin &origin, ConnectionQuestions &questions, QObject *parent)
    : QObject(parent)
    , m_origin(origin)
    , m_questions(questions)
{
    using ErrorReport::guarded;
    connect(&m_session, &BoardSession::verified, this, [this](const BoardDump &dump) {
        if (!m_writing)
            decide({dump, {}, {}, true});
    });
    m_write = std::make_unique<BoardWrite>(&m_session);
    connect(&m_session, &BoardSession::stateChanged, this, guarded(this, &ConnectionController::onSessionState));
    connect(&m_session, &BoardSession::opened, this, guarded(this, &ConnectionController::onOpened));
    connect(&m_session, &BoardSession::failed, this, guarded(this, &ConnectionController::onFailed));
    connect(&m_session, &BoardSession::retrying, this, [this] { Q_EMIT noted(Note::Retrying, QString()); });
    connect(&m_session, &BoardSession::dumpReady, this,
            [this](const BoardDump &dump) { decide({dump, {}, {}, false}); });
    connect(m_write.get(), &BoardWrite::finished, this, guarded(this, &ConnectionController::onWritten));
}

ConnectionController::~ConnectionController() = default;

ConnectionController::State ConnectionController::state() const
{
    if (m_decided) {
        if (!m_decided->dump)
            return State::WaitEnded;
        return m_decided->verifying ? State::Verifying : State::Waiting;
    }
    if (m_writing)
        return State::Writing;
    switch (m_session.state()) {
    case BoardSession::State::Closed:
        return State::Idle;
    case BoardSession::State::Opening:
    case BoardSession::State::WaitingForDump:
        return State::Waiting;
    case BoardSession::State::Connected:
        return State::Connected;
    case BoardSession::State::Writing:
        return State::Sending;
    case BoardSession::State::Verifying:
        return State::Verifying;
    }
    return State::Idle;
}

QString ConnectionController::connectionName() const
{
    if (m_site.isEmpty())
        return m_session.device();
    return QStringLiteral("%1 (%2)").arg(m_site, m_session.device());
}

QString ConnectionController::openPort() const
{
    return m_session.state() == BoardSession::State::Closed ? QString() : m_session.device();
}

bool ConnectionController::isShownOpen() const
{
    const BoardSession::State now = m_session.state();
    return now != BoardSession::State::Closed && now != BoardSession::State::Opening;
}

// Every change of state is shown once, whatever caused it.
void ConnectionController::changed()
{
    const State now = state();
    if (!waits(now))
        contadorEspera = 0;
    Q_EMIT stateChanged(now);
}

void ConnectionController::onSessionState(BoardSession::State state)
{
    const BoardSession::State was = m_sessionWas;
    if (state != BoardSession::State::Closed)
        m_sessionWas = state;
    // The write reads the board back itself: the log tells the closing.
    if (state == BoardSession::State::Verifying && was != state && m_writing)
        Q_EMIT noted(Note::Closed, tr("Conferir a placa"));
    // A dump taken: its signal follows at once, and the wait is decided there.
    const bool dumpFollows = (was == BoardSession::State::WaitingForDump || was == BoardSession::State::Verifying)
        && (state == BoardSession::State::Connected || state == BoardSession::State::Writing);
    if (!dumpFollows)
        changed();
}

// The dump is looked for among the lines of this opening only, so a dump
// still in the log from an earlier board or attempt is never taken.
void ConnectionController::open(const QString &port, const QString &site, std::chrono::milliseconds openingBound)
{
    close(tr("nova conexão"));
    m_site = site;
    m_session.setOpeningBound(openingBound);
    m_session.open(port);
    changed();
}

void ConnectionController::connectToListed(const QStringList &ports)
{
    if (ports.isEmpty())
        Q_EMIT told(News::NoPortFound, {});
    else if (ports.size() > 1)
        Q_EMIT portToChoose();
    else
        open(ports.first());
}

void ConnectionController::openAddress(const QString &address)
{
    m_typedAddress = address;
    open(address);
}

// Closing on purpose: nothing is told but bytes that never left, and what
// was decided for the wait that ends here is dropped.
void ConnectionController::close(const QString &why)
{
    if (m_session.isLineOpen())
        Q_EMIT noted(Note::Closed, why);
    const qint64 neverLeft = m_session.close();
    m_decided.reset();
    m_restoring.reset();
    m_otherBoard.reset();
    m_writeLock.reset();
    m_writing = false;
    changed();
    if (neverLeft > 0)
        Q_EMIT told(News::BytesDiscarded, {QString::number(neverLeft), m_session.device()});
}

// Only an address that opened is kept for next time: a mistyped one would
// push the good ones out.
void ConnectionController::onOpened()
{
    Q_EMIT noted(m_sessionWas == BoardSession::State::Verifying ? Note::OpenedToVerify : Note::Opened, QString());
    // The pin is what is trusted, so an expired certificate still connects;
    // its sysop is told all the same.
    if (const QSslCertificate certificate = m_session.serverCertificate(); hasExpired(certificate))
        Q_EMIT noted(Note::CertificateExpired,
                     certificate.expiryDate().toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    if (!m_typedAddress.isEmpty() && m_typedAddress == m_session.device())
        RecentAddresses().add(std::exchange(m_typedAddress, QString()));
}

void ConnectionController::decide(Decided decided)
{
    m_decided = std::move(decided);
    changed();
}

// The session has closed the line. A wait that it gave up ends on the next
// tick, with its message; anything else is told at once, once the window is
// idle, so that no tick of a wait runs under the message.
void ConnectionController::onFailed(BoardSession::Failure failure, const BoardFault &fault)
{
    const QString message = BoardWords::fault(fault);
    Q_EMIT closedBy(failure);
    const bool endsWait = failure == BoardSession::Failure::TimedOut || failure == BoardSession::Failure::DumpRefused;
    const bool waiting = m_sessionWas == BoardSession::State::Opening
        || m_sessionWas == BoardSession::State::WaitingForDump || m_sessionWas == BoardSession::State::Verifying;
    if (endsWait && waiting) {
        decide({std::nullopt, failure, message, m_sessionWas == BoardSession::State::Verifying});
        return;
    }
    m_decided.reset();
    m_restoring.reset();
    m_otherBoard.reset();
    m_writeLock.reset();
    m_writing = false;
    changed();
    if (failure != BoardSession::Failure::UnknownServer) {
        Q_EMIT told(News::SessionFailed, {message});
        return;
    }
    // Asked from the event loop, once the failure has been told all the way
    // down: trusting opens the port again.
    QTimer::singleShot(0, this, [this, port = m_session.device(), certificate = m_session.serverCertificate(),
                                 site = m_site, openingBound = m_session.openingBound()] {
        ErrorReport::run([&] {
            if (trustNewServer(port, certificate, m_questions))
                open(port, site, openingBound);
        });
    });
}

void ConnectionController::verify()
{
    if (state() != State::Connected)
        return;
    Q_EMIT noted(Note::Closed, tr("Conferir a placa"));
    m_session.verify();
    changed();
}

// The session decides when the wait has ended, by its own deadline; the
// tick is where it is taken: the dump applied, or the end of the wait told.
void ConnectionController::tick()
{
    if (waits(state()) && m_session.isLineOpen())
        ++contadorEspera;
    if (!m_decided) {
        changed();
        return;
    }
    const Decided decided = *std::exchange(m_decided, std::nullopt);
    changed();
    endWait(decided);
}

void ConnectionController::endWait(const Decided &decided)
{
    const std::optional<QByteArray> restoring = std::exchange(m_restoring, std::nullopt);
    if (!decided.dump) {
        // A dump that does not decode is never applied: the conversion's
        // message is the one that applying it would have raised.
        if (decided.failure != BoardSession::Failure::DumpRefused)
            Q_EMIT told(News::NoDump, {decided.message});
        else
            Q_EMIT told(decided.verifying ? News::VerifyUnreadable : News::DumpUnreadable, {decided.message});
        return;
    }
    const BoardDump &dump = *decided.dump;
    if (!decided.verifying) {
        takeConnectionDump(dump);
    } else {
        if (!m_site.isEmpty() && noteOtherBoard(dump))
            m_connectionDump = dump.bytes; // kept before a write the user agrees to
        else if (!m_site.isEmpty())
            recordSiteRead(dump);
        if (!restoring)
            tellDifferences(dump, decodeBoardDump(buildConfigString(m_origin.settings().read())), tr(kWindow),
                            News::SameAsWindow, News::DiffersFromWindow);
    }
    if (restoring)
        offerRestore(dump, *restoring);
}

// The board, against what it should hold: the one news or the other.
void ConnectionController::tellDifferences(const BoardDump &board, const BoardDump &expected,
                                           const QString &expectedName, News same, News differs)
{
    const QStringList lines = differenceLines(board, expected, tr(kBoard), expectedName);
    if (lines.isEmpty())
        Q_EMIT told(same, {});
    else
        Q_EMIT told(differs, lines);
}

// The dump of a connection: kept in the site's history, applied, and then
// what changed since the last write and what the window lost told.
void ConnectionController::takeConnectionDump(const BoardDump &dump)
{
    m_connectionDump = dump.bytes;
    // Through the book, the read is the site's record and the copy before
    // the first write at once.
    std::optional<Told> changedSinceWrite;
    if (!m_site.isEmpty() && !noteOtherBoard(dump) && recordSiteRead(dump)) {
        m_connectionDump.reset();
        changedSinceWrite = boardChangedSinceWrite(dump);
    }
    const std::optional<ConfigPlaca> replaced = m_origin.takeDump(dump);
    if (changedSinceWrite)
        Q_EMIT told(changedSinceWrite->news, changedSinceWrite->facts);
    if (replaced)
        m_origin.offerBack(*replaced);
}

// What the site's history says of a board that changed since its last
// write, or why it cannot say; nothing when the board did not change.
std::optional<ConnectionController::Told> ConnectionController::boardChangedSinceWrite(const BoardDump &board)
{
    try {
        const SiteStatus status = statusAfterRead(siteRecords(siteHistoryFolder(m_site)), board.bytes);
        if (status.state != SiteState::Changed)
            return std::nullopt;
        return Told{News::BoardChanged,
                    QStringList{recordTimeText(status.lastWrite->when)}
                        + differenceLines(status.written, board, tr("gravado"), tr(kBoard))};
    } catch (const FileError &e) {
        return Told{News::HistoryUnreadable, {m_site, QString::fromUtf8(e.what())}};
    }
}

bool ConnectionController::noteOtherBoard(const BoardDump &dump)
{
    m_otherBoard.reset();
    QByteArray expected;
    try {
        expected = lastKnownCallsign(siteRecords(siteHistoryFolder(m_site)));
    } catch (const FileError &) {
        return false; // an unreadable history is told as the read is kept
    }
    if (!holdsAnotherCallsign(expected, dump.bytes))
        return false;
    m_otherBoard = std::pair(readableCallsign(callsignField(dump.bytes)), readableCallsign(expected));
    return true;
}

bool ConnectionController::recordSiteRead(const BoardDump &dump)
{
    try {
        recordRead(siteHistoryFolder(m_site), dump.bytes, QDateTime::currentDateTime());
        return true;
    } catch (const FileError &e) {
        Q_EMIT told(News::ReadNotRecorded, {m_site, QString::fromUtf8(e.what())});
        return false;
    }
}

// The success is told once every byte has left for the board (onWritten);
// until then the state is Writing, so that one press sends one string.
void ConnectionController::write()
{
    SettingsAccess &settings = m_origin.settings();
    send(buildConfigString(settings.read()), settings.asRead().senha, std::nullopt);
}

void ConnectionController::send(const QByteArray &config, QByteArrayView password,
                                const std::optional<ConfigPlaca> &restored)
{
    const WriteCheck check = checkWrite(password, config);
    if (m_origin.refuses(check.refusal, config) || !m_session.isLineOpen())
        return;
    // The beacon's callsign is the station's identification: one that CW
    // cannot send goes to the board only when the user says so.
    if (!check.unsendable.isEmpty()
        && !m_questions.writeUnsendableCallsign(readableCallsign(callsignField(config)), check.unsendable))
        return;
    if (m_otherBoard && !m_questions.writeOverOtherBoard(m_site, m_otherBoard->first, m_otherBoard->second))
        return;
    // Another process writing this site's board waits for the window's write,
    // and the window does not wait for it.
    std::unique_ptr<SiteWriteLock> lock;
    if (!m_site.isEmpty()) {
        lock = std::make_unique<SiteWriteLock>(siteHistoryFolder(m_site));
        SiteWriteLock::Attempt attempt = SiteWriteLock::Attempt::Impossible;
        try {
            attempt = lock->tryLock();
        } catch (const FileError &) {
            // The history cannot be written at all: the copy before the
            // write, or the write's record, says so.
        }
        if (attempt == SiteWriteLock::Attempt::HeldElsewhere) {
            Q_EMIT told(News::HistoryBusy, {m_site, QString::number(lock->holder())});
            return;
        }
    }
    if (!copyBoardBeforeWrite())
        return;
    // The user has chosen to write over it: its read is the site's now.
    m_otherBoard.reset();
    m_writeLock = std::move(lock);
    if (restored)
        m_origin.show(*restored);
    m_writing = true;
    m_write->start(config, m_site, restored.has_value());
    if (!m_writing)
        return;
    Q_EMIT noted(Note::WriteSent, visibleText(config));
    changed();
}

// A fresh dump is what the record is compared with: connected to the site
// already, the board is read again, since it may have changed since the
// connection's dump.
void ConnectionController::restore(const QString &site, const QString &port, const QByteArray &record,
                                   std::chrono::milliseconds openingBound)
{
    if (state() == State::Connected && m_site == site) {
        Q_EMIT noted(Note::Closed, tr("Restaurar na placa"));
        m_session.verify();
        changed();
    } else {
        open(port, site, openingBound);
    }
    m_restoring = record;
}

// The record goes back byte for byte, whatever the window's controls could
// hold of it; the window then shows it, as it shows what it wrote.
void ConnectionController::offerRestore(const BoardDump &board, const QByteArray &record)
{
    BoardDump decoded;
    try {
        decoded = decodeBoardDump(record);
    } catch (const ConversionError &e) {
        Q_EMIT told(News::RecordUnreadable, {ConfigWords::conversion(e)});
        return;
    }
    // The record is decoded from its whole bytes: the write sends them all.
    decoded.bytes = record;
    const QStringList lines = differenceLines(board, decoded, tr(kBoard), tr(kRecord));
    if (lines.isEmpty()) {
        Q_EMIT told(News::AlreadyRestored, {});
        return;
    }
    if (!m_questions.restoreRecord(lines))
        return;
    send(record, decoded.config.senha, decoded.config);
}

// Before the first write of a connection, what the board held is kept, so
// that the repeater can be put back as it was. A copy that cannot be written
// must not stop the work on site, nor pass unseen.
bool ConnectionController::copyBoardBeforeWrite()
{
    if (!m_connectionDump)
        return true;
    try {
        keepBoardBeforeWrite(*m_connectionDump, m_site);
    } catch (const FileError &e) {
        if (!m_questions.writeWithoutCopy(QString::fromUtf8(e.what())))
            return false;
    }
    m_connectionDump.reset();
    return true;
}

void ConnectionController::onWritten()
{
    const BoardWrite::Outcome outcome = m_write->outcome();
    // A line that failed under the write has been told as such already.
    m_writeLock.reset();
    if (!std::exchange(m_writing, false))
        return;
    changed();
    if (outcome == BoardWrite::Outcome::NotSent) {
        // A session that failed tells it itself (onFailed).
        if (m_session.state() != BoardSession::State::Closed)
            Q_EMIT told(News::PortNotAccessible, {});
        return;
    }
    m_origin.wentToBoard(m_write->sent());
    Q_EMIT told(News::Written, {});
    for (const QString &problem : m_write->historyProblems())
        Q_EMIT told(News::WriteNotRecorded, {m_site, problem});
    // Only a restore's write reads the board back.
    if (outcome == BoardWrite::Outcome::Kept)
        Q_EMIT told(News::RestoreKept, {});
    else if (outcome == BoardWrite::Outcome::NotKept)
        Q_EMIT told(News::RestoreNotKept, differenceLines(m_write->boardHolds(), decodeBoardDump(m_write->sent()),
                                                          tr(kBoard), tr(kRecord)));
}

void ConnectionController::playBeep(int index)
{
    if (!m_session.isLineOpen())
        return;
    const QByteArray command = comandoTocarBeep(index);
    if (m_session.write(command))
        Q_EMIT noted(Note::BeepSent, visibleText(command));
}
