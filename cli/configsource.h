// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CommandRun;

// Configurations named on the command line: each a file, or a port whose
// board is read. Files are read at once, boards side by side from the event
// loop; then() gets the configurations in the order of the sources once all
// are there. A file that cannot be read or decoded is bad input
// (UsoInvalido); a board that fails, or whose dump does not decode, is
// FalhaNaPlaca.
void readConfigSources(CommandRun *run, const QStringList &sources,
                       std::function<void(const QList<ConfigPlaca> &configs)> then);

// Reads for showing or comparing: a file shorter than a configuration string
// is decoded all the same, and a warning on standard error says so.
ConfigPlaca readConfigFile(const QString &path);

// The file's first bytes (at most a configuration string's); UsoInvalido when
// it cannot be read.
QByteArray readConfigBytes(const QString &path);

// Decodes a file's bytes; UsoInvalido when they do not decode.
ConfigPlaca decodeConfigFile(const QByteArray &bytes, const QString &path);

// A file's length against a configuration string's, for the messages about
// it: "tem <size> bytes; são precisos 32".
QString fileLengthText(qint64 size);


// Writes the bytes atomically, the command's output; SaidaNaoEscrita when the
// file cannot be written.
void writeConfigFile(const QString &path, const QByteArray &bytes);
