// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/fileerror.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Replaces the file's content with exactly these bytes, or creates it. Either
// every byte reaches the disk and the new content takes the old one's place in
// one rename, or nothing changes: the old file stays byte for byte as it was
// and no new file is left behind. A file whose permissions forbid writing is
// refused, also for root, and so is anything at the path that is not a
// regular file (a device, a FIFO, a socket, a folder), which is left as it
// is. A replaced file keeps its permission bits and, when root writes it, its
// owner and group; a new one gets newFileMode when given, whatever the umask.
// Throws FileError, whose message is
// Não foi possível gravar o arquivo "<path>": <reason>.
void writeFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> newFileMode = std::nullopt);

// What writeFileAtomically() would refuse before writing a byte: anything at
// the path that is not a regular file, a read-only file, a folder that is
// missing. Lets a command refuse its output file before it reads a board.
// Throws FileError as above.
void checkFileCanBeWritten(const QString &path);

// Creates the file with exactly these bytes and this mode (whatever the
// umask; without one, the default less the umask), where nothing stands yet: the bytes go to a temporary file that
// takes the name only once whole, and never through or over anything at the
// name, a link included (dangling or not). Throws FileError as above.
void createFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> mode = std::nullopt);
// The same, but a name already taken is no failure: false, and nothing is
// left behind. Throws FileError for any other failure.
bool createFileIfNameFree(const QString &path, QByteArrayView bytes, std::optional<int> mode = std::nullopt);

// Puts a new file with these bytes and mode (as above) at the name, in one rename, in
// place of the regular file or the link that stands there: a link is
// replaced, never written through. Anything else at the name is refused.
// Throws FileError as above.
void replaceFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> mode = std::nullopt);

// Creates a new file in the folder with exactly these bytes and returns its
// path. The name is taken only where nothing stands yet; otherwise "-2",
// "-3"... go before the extension. Nothing that already has a name there is
// opened, so a link planted under the name cannot lead the bytes out of the
// folder. On failure no file is left. Throws FileError as above.
QString writeNewFile(const QString &folder, const QString &name, QByteArrayView bytes);
