// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"
#include "cli/exitcode.h"

// One function per command. Results go to standard output, messages to
// standard error; failures are thrown as CliError with their exit status.
ExitCode runCommand(const Invocation &invocation);
