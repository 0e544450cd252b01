// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portcheck.h"

#include "link/networkaddress.h"

QString portNameProblem(const QString &port)
{
    QString why;
    if (isNetworkAddress(port) && !parseNetworkAddress(port, &why))
        return why;
    return {};
}
