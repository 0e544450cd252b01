// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// Copies of what a board held, kept before the board is overwritten, so that
// a sysop can put a repeater back as it was. Each copy is an ordinary
// configuration file.

// Where the copies are kept: "copias" in the user's application data.
QString boardCopyFolder();

// The file name for a copy of this dump taken at this time: the callsign of
// the dump, with characters that do not belong in a file name replaced, and
// the date and time, e.g. "PY2ABC-2026-12-16-143005.ro".
QString boardCopyName(QByteArrayView dump32, const QDateTime &when);

// Writes the dump, byte for byte, as a new file in the folder (made if
// missing), with writeNewFile(): never over or through anything already
// there. Returns the path written, or nullopt when the newest file there
// already holds the same bytes. Throws FileError.
std::optional<QString> saveBoardCopy(const QString &folder, QByteArrayView dump32, const QDateTime &when);
