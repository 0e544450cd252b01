// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/fileerror.h"

#include <QByteArray>
#include <QString>

// A configuration file holds one configuration string and nothing else: no
// header, no byte-order mark, no line break. These functions move its bytes
// unchanged; decoding and building are the string's business.

// The file's first bytes, as many as decoding uses (TamanhoStringConfig) or
// fewer when the file is shorter. Nothing is removed or converted, so a
// byte-order mark stays and shifts the fields. Anything that is not a regular
// file (a device, a FIFO, a socket, a folder) is refused at once, without
// waiting on it; with followLinks false, so is a link at the name. Throws
// FileError.
QByteArray lerArquivoConfig(const QString &path, bool followLinks = true);

// What a write to a board takes from a file: the first bytes, as
// lerArquivoConfig() reads them, and the file's whole length, both from the
// same opening.
struct ConfigFileContent
{
    QByteArray bytes;
    qint64 size = 0;

    // The one rule for every file that goes to a board (a file given to
    // gravar, a record of a site's history put back): exactly the bytes of
    // one configuration string, nothing missing and nothing after it. A
    // longer file is refused, never cut to its first bytes.
    bool holdsOneConfiguration() const;
};

// As lerArquivoConfig(), with the file's length. Throws FileError.
ConfigFileContent readWholeConfigFile(const QString &path, bool followLinks = true);

// Replaces the file's content with exactly these bytes, or creates it, through
// writeFileAtomically(): on any failure the old file stays as it was. Throws
// FileError.
void gravarArquivoConfig(const QString &path, const QByteArray &bytes);
