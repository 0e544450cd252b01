// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portcheck.h"

#include "link/networkaddress.h"

QString portNameProblem(const QString &port)
{
    QString why;
    if (portKind(port) == PortKind::Network && !parseNetworkAddress(port, &why))
        return why;
    return {};
}
