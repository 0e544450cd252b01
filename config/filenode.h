// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What stands at a path, as the system tells without opening it: the one
// question behind every refusal of a node that is not a regular file, on
// each system in its own terms (filenode_posix.cpp, filenode_win.cpp).
enum class NodeKind {
    Missing, // nothing, or a link that leads nowhere when links are followed
    Regular,
    Folder,
    Link,    // a symbolic link; on Windows a symbolic link or a junction
    Device,  // a terminal, a serial port, a disk
    Fifo,    // a named pipe
    Socket,
    Other,
};

// The kind of the node at the path. Following links, a link is told as what
// it leads to; otherwise as a Link.
NodeKind nodeKind(const QString &path, bool followLinks);

// Why a node of this kind is not taken for a regular file, in Portuguese
// ("é uma pasta").
QString nodeKindText(NodeKind kind);
