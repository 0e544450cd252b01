// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardsession.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Many boards written side by side, each through a session and the one write
// workflow (BoardWrite) of its own, at most `limit` open at once, the next
// started from the event loop as one ends. Each board is read again first:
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
    };

    struct Result
    {
        enum class Kind {
            Kept,      // written and read back the same
            NotKept,   // written, and the board holds something else (boardHolds)
            Unchecked, // written, but the board could not be read back (message)
            NotSent,   // the bytes did not leave (message)
            Changed,   // the board held something else than `before`; nothing was written (boardHolds)
            NoCopy,    // what it held could not be kept; nothing was written (message)
            NotRead,   // it could not be read; nothing was written (failure, message)
        };
        Kind kind = Kind::NotRead;
        std::optional<BoardSession::Failure> failure;
        QString message;
        QByteArray boardHolds;
        QString copyPath; // where what it held was kept, when a new file
        QStringList historyProblems;
        WriteDelivery delivery = WriteDelivery::NotSent; // of the write, once started (BoardWrite::delivery())
    };

    BoardWriteBatch(QList<Item> items, int limit, QObject *parent = nullptr);

    void start();

Q_SIGNALS:
    void boardDone(qsizetype index, const BoardWriteBatch::Result &result);
    void finished();

private:
    void startMore();
    void startBoard(qsizetype index);
    void done(BoardSession *session, qsizetype index, const Result &result);

    QList<Item> m_items;
    QHash<qsizetype, QString> m_copyPaths; // of the boards being written
    int m_limit;
    qsizetype m_next = 0;
    int m_running = 0;
    bool m_started = false;
    bool m_done = false;
};
