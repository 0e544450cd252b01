// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"

class CommandRun;

// Starts the command; it ends through the run, now or from the event loop.
// Results go to standard output, messages to standard error; a failure
// thrown here ends the run with its status.
void startCommand(CommandRun *run, const Invocation &invocation);
