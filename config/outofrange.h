// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QStringList>

// What a dump or a file brought that the window cannot hold as it came, one
// line per setting, in string order, each saying what will really be saved
// and written, e.g. "Intervalo mins: 45 está fora de 3 a 30; será gravado 30".
// decoded is the record as it came; held is what the controls give when they
// are read after it has been applied to them (a spin position clamped into
// range, a list that ignored an index it does not have and kept its item).
// Flags and the callsign can hold whatever a string brings, so they give no
// line. Empty when every value is within its range.
QStringList valuesOutOfRange(const ConfigPlaca &decoded, const ConfigPlaca &held);
