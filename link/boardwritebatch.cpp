// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardwritebatch.h"

#include "config/fileerror.h"
#include "link/boardwrite.h"

#include <algorithm>

BoardWriteBatch::BoardWriteBatch(QList<Item> items, int limit, QObject *parent)
    : QObject(parent)
    , m_items(std::move(items))
    , m_limit(std::max(limit, 1))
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
    if (m_done)
        return;
    while (m_running < m_limit && m_next < m_items.size()) {
        ++m_running;
        startBoard(m_next++);
    }
    if (m_running == 0) {
        m_done = true;
        Q_EMIT finished();
    }
}

void BoardWriteBatch::startBoard(qsizetype index)
{
    const Item &item = m_items.at(index);
    auto *session = new BoardSession(this);
    auto *write = new BoardWrite(session, session);
    connect(session, &BoardSession::dumpReady, this, [this, session, write, index](const QByteArray &dump) {
        const Item &item = m_items.at(index);
        Result result;
        if (dump != item.before) {
            result.kind = Result::Kind::Changed;
            result.boardHolds = dump;
            done(session, index, result);
            return;
        }
        try {
            result.copyPath = keepBoardBeforeWrite(dump, item.site).value_or(QString());
        } catch (const FileError &e) {
            result.kind = Result::Kind::NoCopy;
            result.message = QString::fromUtf8(e.what());
            done(session, index, result);
            return;
        }
        m_copyPaths.insert(index, result.copyPath);
        write->start(item.config, item.site, true);
    });
    connect(session, &BoardSession::failed, this,
            [this, session, write, index](BoardSession::Failure failure, const QString &message) {
                // Once the write has begun, its workflow tells how it ended.
                if (write->hasStarted())
                    return;
                Result result;
                result.failure = failure;
                result.message = message;
                done(session, index, result);
            });
    connect(write, &BoardWrite::finished, this, [this, session, write, index](BoardWrite::Outcome outcome) {
        Result result;
        result.message = write->failure();
        result.boardHolds = write->boardHolds();
        result.delivery = write->delivery();
        result.copyPath = m_copyPaths.take(index);
        result.historyProblems = write->historyProblems();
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
        done(session, index, result);
    });
    session->open(item.port);
}

void BoardWriteBatch::done(BoardSession *session, qsizetype index, const Result &result)
{
    session->close();
    session->disconnect(this);
    // Not destroyed here: this runs inside the session's own signal.
    session->deleteLater();
    --m_running;
    Q_EMIT boardDone(index, result);
    QMetaObject::invokeMethod(this, [this] { startMore(); }, Qt::QueuedConnection);
}
