// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardwritebatch.h"

#include "config/fileerror.h"
#include "link/boardwrite.h"
#include "link/sitelockwait.h"

// Takes each board through lock, session, fresh read, comparison, kept copy and write, with
// callbacks rather than waits joining the steps. start() fills the free slots, startBoard() asks
// for the site's lock, and openBoard() runs once that lock is taken. Whatever way a board ends,
// done() gives back its session, lock and slot and queues startMore() for the next one. m_slots
// takes its size from m_items because items has been moved from by then, so m_items must stay
// declared before it.
BoardWriteBatch::BoardWriteBatch(QList<Item> items, int limit, QObject *parent)
    : QObject(parent)
    , m_items(std::move(items))
    , m_slots(m_items.size(), limit)
{
}

void BoardWriteBatch::start()
{
    if (m_started)
        return;
    m_started = true;
    startMore();
}

void BoardWriteBatch::startMore()
{
    // Each ended board queues a call of its own. When the last two end together, the first call
    // emits finished() and the second must stop here.
    if (m_done)
        return;
    while (const std::optional<qsizetype> next = m_slots.next())
        startBoard(*next);
    // Reached with nothing more to start. Boards still running will bring another call through
    // done(), so only an idle batch is finished.
    if (m_slots.running() == 0) {
        m_done = true;
        Q_EMIT finished();
    }
}

void BoardWriteBatch::startBoard(qsizetype index)
{
    // The lock travels through the lambdas as a plain pointer, and done() disposes of it on every
    // path. The batch as parent covers a batch destroyed midway.
    auto *lock = new SiteLockWait(m_items.at(index).site, this);
    connect(lock, &SiteLockWait::waiting, this, [this, index](qint64 holder) { Q_EMIT boardWaiting(index, holder); });
    connect(lock, &SiteLockWait::taken, this, [this, index, lock] { openBoard(index, lock); });
    connect(lock, &SiteLockWait::busy, this, [this, index, lock](qint64 holder) {
        Result result;
        result.kind = Result::Kind::Busy;
        result.holder = holder;
        // No session exists yet at this point, hence the null one.
        done(nullptr, lock, index, result);
    });
    connect(lock, &SiteLockWait::failed, this, [this, index, lock](const QString &why) {
        Result result;
        result.kind = Result::Kind::NoCopy;
        result.message = why;
        done(nullptr, lock, index, result);
    });
    // Started only after the connections are made, so that an answer given from within start() is
    // heard as well.
    lock->start();
}

void BoardWriteBatch::openBoard(qsizetype index, SiteLockWait *lock)
{
    const Item &item = m_items.at(index);
    auto *session = new BoardSession(this);
    // The write is a child of its session, so deleting the session in done() deletes both.
    auto *write = new BoardWrite(session, session);
    connect(session, &BoardSession::dumpReady, this, [this, session, write, lock, index](const BoardDump &dump) {
        const Item &item = m_items.at(index);
        Result result;
        // Compared byte for byte before anything is kept or sent: a single differing byte ends the
        // board as Changed, with the new content in boardHolds.
        if (dump.bytes != item.before) {
            result.kind = Result::Kind::Changed;
            result.boardHolds = dump.bytes;
            done(session, lock, index, result);
            return;
        }
        try {
            // An empty path is no failure, it means that no new file was made. Only a FileError
            // stops the write, since the old content would then be lost.
            result.copyPath = keepBoardBeforeWrite(dump.bytes, item.site).value_or(QString());
        } catch (const FileError &e) {
            result.kind = Result::Kind::NoCopy;
            result.message = QString::fromUtf8(e.what());
            done(session, lock, index, result);
            return;
        }
        // Stored before the write starts because the path is needed again only in the finished
        // handler, which takes it out.
        m_copyPaths.insert(index, result.copyPath);
        write->start(item.config, item.site, true);
    });
    connect(session, &BoardSession::failed, this,
            [this, session, write, lock, index](BoardSession::Failure failure, const BoardFault &fault) {
                // Once the write has begun, its workflow tells how it ended.
                if (write->hasStarted())
                    return;
                // The kind stays at its default, NotRead, on which done() relies to decide whether
                // the board may be opened again.
                Result result;
                result.failure = failure;
                result.fault = fault;
                done(session, lock, index, result);
            });
    connect(write, &BoardWrite::finished, this, [this, session, write, lock, index](BoardWrite::Outcome outcome) {
        Result result;
        // Everything is copied out of the write now, because done() schedules its parent session
        // for deletion.
        result.fault = write->failure();
        result.boardHolds = write->boardHolds().bytes;
        result.delivery = write->delivery();
        result.copyPath = m_copyPaths.take(index);
        result.historyProblems = write->historyProblems();
        result.historyMissing = write->historyMissing();
        switch (outcome) {
        case BoardWrite::Outcome::Sent:
        case BoardWrite::Outcome::Kept:
            result.kind = Result::Kind::Kept;
            break;
        case BoardWrite::Outcome::NotKept:
            result.kind = Result::Kind::NotKept;
            break;
        case BoardWrite::Outcome::Unchecked:
            result.kind = Result::Kind::Unchecked;
            break;
        case BoardWrite::Outcome::NotSent:
            result.kind = Result::Kind::NotSent;
            break;
        }
        done(session, lock, index, result);
    });
    session->setOpeningBound(item.openingBound);
    session->open(item.port);
}

// The single end of every board. The session is closed before the lock is released, so another
// process that gets the site does not find this port still in use by us. The slot is freed before
// openAgainLater() is asked.
void BoardWriteBatch::done(BoardSession *session, SiteLockWait *lock, qsizetype index, const Result &result)
{
    if (session) {
        session->close();
        session->disconnect(this);
        // Not destroyed here: this runs inside the session's own signal.
        session->deleteLater();
    }
    // The next process may go on at once.
    lock->release();
    lock->disconnect(this);
    lock->deleteLater();
    m_slots.ended();
    // Our own lack of descriptors is no fault of the board's: it is read
    // again once another board ends.
    const bool openAgain = result.kind == Result::Kind::NotRead
        && result.failure == BoardSession::Failure::OpenFailed && m_slots.openAgainLater(index);
    // A board put back for another opening reports nothing yet, so boardDone() comes only with its
    // final result.
    if (!openAgain)
        Q_EMIT boardDone(index, result);
    // Queued, so that the next board is opened outside the signal handler that brought us here,
    // and finished() follows the last boardDone().
    QMetaObject::invokeMethod(this, [this] { startMore(); }, Qt::QueuedConnection);
}
