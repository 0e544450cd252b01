// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/filenode.h"

#include <QString>

#include <sys/stat.h>

// Configuration files are regular files. Anything else under a file's name
// (a device, a FIFO, a socket, a folder) is never read as one nor replaced by
// one: reading a FIFO would wait for a writer, reading a terminal would take
// a line from it, and saving would put a file where a device was.
inline bool isRegularFile(const struct stat &info)
{
    return S_ISREG(info.st_mode);
}

// The kind that a node's mode tells.
NodeKind nodeKindOfMode(mode_t mode);

// Why a node that is not a regular file is refused, in Portuguese.
inline QString notARegularFile(const struct stat &info)
{
    return nodeKindText(nodeKindOfMode(info.st_mode));
}
