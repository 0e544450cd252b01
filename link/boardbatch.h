// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardsession.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

// Many boards read side by side, each through a board session of its own:
// at most `limit` open at once, the next started from the event loop as
// one ends, so that neither the stack nor the memory grows with the list.
// Each board ends in boardRead() or boardFailed(), then finished() comes
// once. Nothing is written to any board.
//
// No board fails for the program's own lack of file descriptors: the limit
// is never above what the process's open-file limit leaves room for
// (descriptorCeiling()), a board waits for another to end while too few
// descriptors are free to open it, and one whose opening failed while
// they had run out is opened again once another ends.
class BoardBatch : public QObject
{
    Q_OBJECT

public:
    // Enough to read a club's sites side by side, few enough to stay far
    // below the open-file limit.
    static constexpr int DefaultLimit = 50;

    BoardBatch(QStringList ports, int limit, QObject *parent = nullptr);

    // How many boards may be open at once under the process's open-file
    // limit (RLIMIT_NOFILE), with room kept for the program's own files.
    static int descriptorCeiling();
    // The limit this batch runs with: the one given, at most the ceiling.
    int limit() const { return m_limit; }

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
    void boardRead(qsizetype index, const QByteArray &config);
    void boardFailed(qsizetype index, BoardSession::Failure failure, const QString &message);
    void finished();

private:
    void startMore();
    void ended(BoardSession *session);

    QStringList m_ports;
    int m_limit;
    qsizetype m_next = 0;
    std::deque<qsizetype> m_again; // failed while descriptors had run out
    int m_running = 0;
    bool m_started = false;
    bool m_done = false;
};

// A failure in a few words, for a table's cell: "porta não abre", "sem
// resposta", "conexão perdida".
QString failureInFewWords(BoardSession::Failure failure);
