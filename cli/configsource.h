// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QByteArray>
#include <QString>

// A configuration named on the command line: a file, or a port whose board
// is read. A file that cannot be read or decoded is bad input (UsoInvalido);
// a board that fails, or whose dump does not decode, is FalhaNaPlaca.
ConfigPlaca readConfigSource(const QString &source);

// The file's first bytes, decoded; UsoInvalido when it cannot be.
ConfigPlaca readConfigFile(const QString &path);

// Decodes a board's dump; FalhaNaPlaca when it cannot be.
ConfigPlaca decodeBoardDump(const QByteArray &dump, const QString &port);

// Writes the bytes atomically; UsoInvalido when the file cannot be written.
void writeConfigFile(const QString &path, const QByteArray &bytes);
