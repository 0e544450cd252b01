// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardsession.h"
#include "link/boardslots.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

// A board of a batch: where it is, and how long each stage of its opening
// may stay silent (zero: the session's default; BoardSession::setOpeningBound()).
struct BatchBoard
{
    QString port;
    std::chrono::milliseconds openingBound{0};
};

// Many boards read side by side, each through a board session of its own:
// at most `limit` open at once, the next started from the event loop as
// one ends, so that neither the stack nor the memory grows with the list.
// Each board ends in boardRead() or boardFailed(), then finished() comes
// once. Nothing is written to any board.
//
// No board fails for the program's own lack of file descriptors: the boards
// are opened as BoardSlots allows.
class BoardBatch : public QObject
{
    Q_OBJECT

public:
    // Enough to read a club's sites side by side, few enough to stay far
    // below the open-file limit.
    static constexpr int DefaultLimit = 50;

    BoardBatch(QList<BatchBoard> boards, int limit, QObject *parent = nullptr);

    // The limit this batch runs with: the one given, at most what the
    // open-file limit leaves room for.
    int limit() const { return m_slots.limit(); }

    void start();
    // Closes every board still open; no further signal comes.
    void cancel();
    bool isRunning() const { return m_started && !m_done; }

Q_SIGNALS:
    void boardStarted(qsizetype index);
    // The board's line is open, through a server whose certificate is
    // pinned but past its last day: the pin is what is trusted, so the
    // board is read all the same.
    void serverCertificateExpired(qsizetype index, const QSslCertificate &certificate);
    // The configuration string that the board's dump line begins with (the
    // rest of the line is the board's, not the configuration's); the
    // board's port is closed by then.
    void boardRead(qsizetype index, const BoardDump &dump);
    void boardFailed(qsizetype index, BoardSession::Failure failure, const BoardFault &fault);
    void finished();

private:
    void startMore();
    void ended(BoardSession *session);

    QList<BatchBoard> m_boards;
    BoardSlots m_slots;
    bool m_started = false;
    bool m_done = false;
};

