// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/filenode.h"
#include "config/filekind.h"

// Turns a file's mode bits into a NodeKind, and a NodeKind into the Portuguese words for a
// refusal. notARegularFile() chains the two: a directory's mode gives Folder, then "é uma pasta".
QString nodeKindText(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Folder:
        return QStringLiteral("é uma pasta");
    case NodeKind::Device:
        return QStringLiteral("é um dispositivo");
    case NodeKind::Fifo:
        return QStringLiteral("é um FIFO (pipe com nome)");
    case NodeKind::Socket:
        return QStringLiteral("é um socket");
    case NodeKind::Link:
        return QStringLiteral("é um link");
    case NodeKind::Missing:
        return QStringLiteral("não existe");
    // These kinds have no words of their own and share the general sentence below.
    case NodeKind::Regular:
    case NodeKind::Other:
        break;
    }
    return QStringLiteral("não é um arquivo comum");
}

NodeKind nodeKindOfMode(mode_t mode)
{
    // A mode holds a single file type, so at most one test matches. Where the system lacks the
    // link or socket macro, that test drops out.
    return S_ISREG(mode)                    ? NodeKind::Regular
        : S_ISDIR(mode)                     ? NodeKind::Folder
#ifdef S_ISLNK
        : S_ISLNK(mode)                     ? NodeKind::Link
#endif
        : S_ISCHR(mode) || S_ISBLK(mode)    ? NodeKind::Device
        : S_ISFIFO(mode)                    ? NodeKind::Fifo
#ifdef S_ISSOCK
        : S_ISSOCK(mode)                    ? NodeKind::Socket
#endif
                                            : NodeKind::Other;
}
