// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"
#include "cli/sites.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include "link/boardsession.h"
#include "words/boardwords.h"

class QSslCertificate;
class CommandRun;

// The commands that talk to a board, each driving one board session from
// the event loop. A board that fails ends the command with FalhaNaPlaca and
// the session's message; a malformed address is UsoInvalido, before anything
// is opened.

// A board session's failure, as the command line tells it.
QString boardFailureText(const BoardFault &fault);

// Throws UsoInvalido for a network address that is not well formed.
void checkPortArgument(const QString &port);

// Says on standard error that the server's certificate has expired, when it
// has: the pin is what is trusted, so the connection goes on.
void warnIfCertificateExpired(const QString &port, const QSslCertificate &certificate);

// Opens a session on the board's port, with its opening bound (the run's
// child), and hands its dump to then(), with the session still open for
// what follows.
BoardSession *openBoard(CommandRun *run, const BoardTarget &board,
                        std::function<void(BoardSession *session, const BoardDump &dump)> then);

void runLer(CommandRun *run, const Invocation &inv);
void runGravar(CommandRun *run, const Invocation &inv);
void runTocar(CommandRun *run, const Invocation &inv);
