// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"

class CommandRun;

// Starts the command that the table names (commandtable.h); it ends through
// the run, now or from the event loop. Results go to standard output,
// messages to standard error; a failure thrown here ends the run with its
// status.
void startCommand(CommandRun *run, const Invocation &invocation);

// The commands on files and ports that have no file of their own.
void runPortas(CommandRun *run, const Invocation &inv);
void runMostrar(CommandRun *run, const Invocation &inv);
void runComparar(CommandRun *run, const Invocation &inv);
// A file, as ever, or boards: sites of the book, ports, or --todas.
void runAlterar(CommandRun *run, const Invocation &inv);
// A site's board put back as its history keeps it.
void runRestaurar(CommandRun *run, const Invocation &inv);
