// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/filenode.h"
#include "config/filekind.h"

#include <QFile>

#include <cerrno>

NodeKind nodeKind(const QString &path, bool followLinks)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    const int looked = followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    if (looked == 0)
        return nodeKindOfMode(info.st_mode);
    // Something stands there that this user may not look at.
    return errno == ENOENT || errno == ENOTDIR ? NodeKind::Missing : NodeKind::Other;
}
