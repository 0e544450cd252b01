// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardfault.h"
#include "link/boardsession.h"

#include <QCoreApplication>
#include <QString>

// What both front ends say about a board session that failed (BoardFault),
// in the same words; link/ only reports what happened.
class BoardWords
{
    Q_DECLARE_TR_FUNCTIONS(BoardWords)

public:
    // The whole message, naming the port.
    static QString fault(const BoardFault &fault);
    // The failure in two or three words, for a table's column.
    static QString inFewWords(BoardSession::Failure failure);
    // The first line of the message of a port that would not open; alone,
    // the message of a write that found the port closed.
    static QString portNotAccessible();
    // The message of a wait for the dump that timed out, naming the port.
    static QString noCommunication(const QString &port);

private:
    static QString note(const BoardFault &fault);
    static QString lost(const BoardFault &fault);
};
