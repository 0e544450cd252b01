// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/fileerror.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

// The program's own files (the site book, the trusted servers, this
// computer's key and certificate) and the folders that hold them. Each is a
// regular file or nothing: anything else at its name is refused at once,
// never waited on, and a file that cannot be read whole is an error, never
// taken for a missing one.

// An existing node opened for reading, or why not. Nothing that is not a
// regular file is opened at all where stat() can tell beforehand: opening a
// serial device may reset the board behind it, and opening a FIFO waits for
// a writer. followLinks false refuses a link at the name itself.
struct OpenedFile
{
    int fd = -1;      // open, non-blocking, close-on-exec; the caller closes it
    int error = 0;    // errno when it could not be opened
    mode_t mode = 0;  // the node's type and mode, also when refused
    bool isLink = false; // refused: a link, and followLinks was false
    bool isRegular() const { return fd >= 0; }
};
OpenedFile openRegularFile(const QString &path, bool followLinks = true);

// Why a node that openRegularFile() refused cannot be read, in Portuguese,
// for "Não foi possível ler o arquivo "<path>": <reason>".
QString refusalReason(const QString &path, const OpenedFile &opened);

// The whole file, or nullopt when nothing stands at its name. A link that
// leads nowhere is not nothing: it is refused, as is a file longer than
// maxBytes (such a file is not ours), one that is not a regular file, and
// one that cannot be read. Throws FileError naming the path.
std::optional<QByteArray> readOwnFile(const QString &path, qint64 maxBytes);

// The folder and any missing folder above it, each new one made for its
// owner only (0700) whatever the umask. Existing folders are left as they
// are. Throws FileError.
void makePrivateFolder(const QString &folder);

// A file, or a folder on the way to it, that someone else than its owner can
// change, as SSH refuses such files of its own: writable by the group or by
// others, or owned by another user (root excepted). Only the file itself and
// the folders from its own up to `top` are looked at; a missing file is
// nothing to refuse.
struct OpenToOthers
{
    QString path;
    bool folder = false;
    bool otherOwner = false; // else writable by the group or others
};
std::optional<OpenToOthers> openToOthers(const QString &file, const QString &top);

// The refusal of a file that others can change, in Portuguese: what is
// wrong, that it is not used, and the command that puts it right.
QString openToOthersText(const OpenToOthers &found);

// A path as the shell takes it, for a command to copy.
QString shellQuoted(const QString &path);

// Someone else than the file's owner may read it (on Windows, someone else
// than the owner, the system and the administrators).
bool othersMayRead(const QString &path);

// The commands, for a message: the one that leaves the file to its owner
// alone, the one that gives it to the user who runs the program, and the
// one that takes from others the right to change it.
QString ownerOnlyCommand(const QString &path);
QString takeOverCommand(const QString &path);
QString closeToOthersCommand(const QString &path);
