// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/sites.h"
#include "config/boarddump.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <variant>

class CommandRun;

// A change to one or more boards, as network operators make one: every board
// read first, side by side, what would change shown for each, one question
// for all, then each board written through the one write workflow and read
// back, its history keeping the read and the write. A board that cannot be
// read, whose dump is refused, or that changes between the preview and the
// write, is never written; the others go on.

// One board to change: its name in the messages and the table (a site's
// name, or the port), and where it is.
struct ChangeTarget
{
    QString name;
    BoardTarget board;
};

// What to write over this dump: the configuration string, or why this board
// is not to be written (a few words for the table).
using ChangeDecision = std::variant<QByteArray, QString>;
using ChangeRule = std::function<ChangeDecision(const BoardDump &dump)>;

struct ChangeOptions
{
    bool simulate = false; // --simular: the preview only
    bool yes = false;      // -y: no question
    bool json = false;
    int limit = 1;         // boards open at once
    bool acceptOtherBoard = false; // --outra-placa: write a site's board that holds another callsign
};

// A board is changed once in a run: a site named twice, or two names that
// lead to one address, are one target. A site's board that holds another
// callsign than the site's history last knew is not written, nor its read
// kept in the site's history, unless acceptOtherBoard.
//
// Runs the change and finishes the run: 0 when every board holds what was
// asked (written and checked, or already so), 3 when one could not be read
// or written, 4 when one was written but not read back, 5 when one was
// written and checked but its history could not keep the record of it,
// 2 when the rule refused one or there was no one to confirm it (no
// terminal on standard input and no -y), 6 when the question was declined
// or standard input closed, 1 when --simular found boards that would
// change. The first of 3, 4 and 5 in that order is the run's.
void runBoardChange(CommandRun *run, QList<ChangeTarget> targets, ChangeRule rule, const ChangeOptions &options);

// What the board holds with these settings given as "campo=valor": the
// dump's bytes, but for the named fields, built from the dump's settings
// with the assignments applied. Throws CliError (UsoInvalido) for a bad
// assignment, as applyAssignment() does.
QByteArray withAssignments(const BoardDump &dump, const QStringList &assignments);
