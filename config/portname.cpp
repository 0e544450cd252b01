// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/portname.h"

#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Sorts a name by its spelling alone, without touching the disk; portKindOnDisk() builds on that
// answer and asks the system only when the spelling settles nothing.
PortKind portKind(QStringView name)
{
    // A scheme after RFC 3986: a letter, then letters, digits, "+", "-", ".".
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    static const QRegularExpression comPort(QStringLiteral("^COM[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    name = name.trimmed();
    if (scheme.match(name).hasMatch())
        return PortKind::Network;
    // "com3" is a port, while "COM" and "COM3x" are not: the pattern is anchored at both ends.
    if (name.startsWith(u"/dev/") || comPort.match(name).hasMatch())
        return PortKind::Serial;
    return PortKind::None;
}

PortKind portKindOnDisk(const QString &name)
{
    const PortKind kind = portKind(name);
    if (kind != PortKind::None)
        return kind;
#ifdef Q_OS_UNIX
    struct stat info{};
    // A failed stat(), as for a file not yet made, leaves the name None.
    if (::stat(QFile::encodeName(name).constData(), &info) == 0 && S_ISCHR(info.st_mode))
        return PortKind::Serial;
#endif
    return PortKind::None;
}
