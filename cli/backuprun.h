// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"
#include "config/sitelist.h"
#include "link/boardbatch.h"

class CommandRun;

// Boards open at once when --paralelo is not given.
inline constexpr int kDefaultParallelBoards = BoardBatch::DefaultLimit;

// The backup command: every board of the list (or, without one, every site
// of the book) read side by side, at most --paralelo at a time, each dump
// saved as soon as it arrives. A list of any length runs in bounded memory:
// a board's session is gone once it is done.
void runBackup(CommandRun *run, const Invocation &inv);

// --paralelo, or the default; UsoInvalido for anything but a number from 1.
// A number beyond what the open-file limit leaves room for is brought down
// to it, with a word on standard error.
int parallelLimit(const Invocation &inv);

// The book's sites; UsoInvalido when the book is bad or empty.
QList<Site> bookSites();
