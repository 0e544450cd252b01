// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardsession.h"
#include "link/boardslots.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class SiteLockWait;

// Many boards written side by side, each through a session and the one write
// workflow (BoardWrite) of its own, opened as BoardSlots allows (at most
// `limit` at once, within the program's own descriptors, as they were read),
// the next started from the event loop as one ends. A board of a site is
// written under the site's write lock (SiteLockWait), waited for while
// another process holds it. Each board is read again first:
// one that no longer holds what the caller saw when it chose what to write
// is left alone. Then what it held is kept (keepBoardBeforeWrite()), and the
// configuration is written and read back. Each board ends in boardDone(),
// then finished() comes once.
class BoardWriteBatch : public QObject
{
    Q_OBJECT

public:
    struct Item
    {
        QString port;
        QString site;      // its history keeps the read, the write and the read-back; empty: none
        QByteArray before; // what the board held when the change was chosen
        QByteArray config; // what goes to it
        std::chrono::milliseconds openingBound{0}; // each stage of its opening; zero: the session's default
    };

    struct Result
    {
        enum class Kind {
            Kept,      // written and read back the same
            NotKept,   // written, and the board holds something else (boardHolds)
            Unchecked, // written, but the board could not be read back (fault)
            NotSent,   // the bytes did not leave (fault)
            Changed,   // the board held something else than `before`; nothing was written (boardHolds)
            NoCopy,    // what it held could not be kept; nothing was written (message)
            NotRead,   // it could not be read; nothing was written (failure, fault)
            Busy,      // another process held the site's history past the bound; nothing was written (holder)
        };
        Kind kind = Kind::NotRead;
        std::optional<BoardSession::Failure> failure;
        BoardFault fault;
        QString message; // NoCopy: why, as the file's or the lock's error tells it
        QByteArray boardHolds;
        QString copyPath; // where what it held was kept, when a new file
        QStringList historyProblems;
        bool historyMissing = false; // the record of the write could not be kept (BoardWrite::historyMissing())
        qint64 holder = 0;           // Busy: the process holding the lock, when known
        WriteDelivery delivery = WriteDelivery::NotSent; // of the write, once started (BoardWrite::delivery())
    };

    BoardWriteBatch(QList<Item> items, int limit, QObject *parent = nullptr);

    void start();

Q_SIGNALS:
    // Another process holds the site's history: this board waits for it.
    void boardWaiting(qsizetype index, qint64 holder);
    void boardDone(qsizetype index, const BoardWriteBatch::Result &result);
    void finished();

private:
    void startMore();
    void startBoard(qsizetype index);
    void openBoard(qsizetype index, SiteLockWait *lock);
    // session: null when none was opened. lock: released here.
    void done(BoardSession *session, SiteLockWait *lock, qsizetype index, const Result &result);

    QList<Item> m_items;
    QHash<qsizetype, QString> m_copyPaths; // of the boards being written
    BoardSlots m_slots;
    bool m_started = false;
    bool m_done = false;
};
