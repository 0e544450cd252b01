// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardbatch.h"

#include "link/fingerprint.h"

// Keeps a changing set of board sessions going: startMore() opens one for each index that m_slots
// hands out, and every session's end passes through ended(), which frees its slot and queues
// startMore() again. Signals name a board by its index in the list given here.
BoardBatch::BoardBatch(QList<BatchBoard> boards, int limit, QObject *parent)
    : QObject(parent)
    , m_boards(std::move(boards))
    , m_slots(m_boards.size(), limit)
{
}

void BoardBatch::start()
{
    if (m_started)
        return;
    m_started = true;
    startMore();
}

void BoardBatch::cancel()
{
    // A startMore() still queued from ended() finds this set and returns, so no further board
    // opens and finished() stays unsent.
    m_done = true;
    for (BoardSession *session : findChildren<BoardSession *>(Qt::FindDirectChildrenOnly)) {
        session->disconnect(this);
        session->close();
        session->deleteLater();
    }
}

void BoardBatch::startMore()
{
    if (m_done)
        return;
    // With three boards and room for two, two start now and the third waits for an ended().
    while (const std::optional<qsizetype> next = m_slots.next()) {
        const qsizetype i = *next;
        auto *session = new BoardSession(this);
        connect(session, &BoardSession::opened, this, [this, session, i] {
            if (hasExpired(session->serverCertificate()))
                Q_EMIT serverCertificateExpired(i, session->serverCertificate());
        });
        connect(session, &BoardSession::dumpReady, this, [this, session, i](const BoardDump &dump) {
            ended(session);
            Q_EMIT boardRead(i, dump);
        });
        connect(session, &BoardSession::failed, this,
                [this, session, i](BoardSession::Failure failure, const BoardFault &fault) {
                    ended(session);
                    // Our own lack of descriptors is no fault of the board's.
                    if (failure == BoardSession::Failure::OpenFailed && m_slots.openAgainLater(i))
                        return;
                    Q_EMIT boardFailed(i, failure, fault);
                });
        // Comes again for a board that openAgainLater() took back, once next() returns its index
        // anew.
        Q_EMIT boardStarted(i);
        session->setOpeningBound(m_boards.at(i).openingBound);
        session->open(m_boards.at(i).port);
    }
    // An empty list gets here straight from start(), so finished() is then emitted before start()
    // returns.
    if (m_slots.running() == 0 && !m_done) {
        m_done = true;
        Q_EMIT finished();
    }
}

void BoardBatch::ended(BoardSession *session)
{
    session->close();
    session->disconnect(this);
    // Not destroyed here: this runs inside the session's own signal.
    session->deleteLater();
    m_slots.ended();
    // The next boards start from the event loop, not from inside this
    // board's signal.
    QMetaObject::invokeMethod(this, [this] { startMore(); }, Qt::QueuedConnection);
}
