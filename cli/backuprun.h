// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"
#include "cli/exitcode.h"

// The backup command: every board of the list read side by side, at most
// --paralelo at a time, each dump saved as soon as it arrives.
ExitCode runBackup(const Invocation &inv);
