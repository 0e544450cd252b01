// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/portname.h"

#include <QRegularExpression>

PortKind portKind(QStringView name)
{
    // A scheme after RFC 3986: a letter, then letters, digits, "+", "-", ".".
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    static const QRegularExpression comPort(QStringLiteral("^COM[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    name = name.trimmed();
    if (scheme.match(name).hasMatch())
        return PortKind::Network;
    if (name.startsWith(u"/dev/") || comPort.match(name).hasMatch())
        return PortKind::Serial;
    return PortKind::None;
}
