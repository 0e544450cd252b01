// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"

class CommandRun;

// The site book's own commands.

// repetidoras [--json]: the book with each site's callsign, last read, last
// write and state, from its history; no board is opened.
void runRepetidoras(CommandRun *run, const Invocation &inv);

// verificar [NOME...] [--json] [--paralelo N]: reads the sites (all, or
// those named) side by side, records the reads, and compares each board
// with its last recorded write. Done (0) when all are equal; Diferente (1)
// when one differs or has no recorded write; FalhaNaPlaca (3), which goes
// first, when one could not be read.
void runVerificar(CommandRun *run, const Invocation &inv);
