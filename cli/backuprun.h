// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"

class CommandRun;

// Boards open at once when --paralelo is not given: enough to read a club's
// sites side by side, few enough to stay far below the open-file limit.
inline constexpr int kDefaultParallelBoards = 50;

// The backup command: every board of the list read side by side, at most
// --paralelo at a time, each dump saved as soon as it arrives. A list of any
// length runs in bounded memory: a board's session is gone once it is done.
void runBackup(CommandRun *run, const Invocation &inv);
