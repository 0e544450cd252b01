// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portcheck.h"

#include "link/networkaddress.h"

// Passes network port names to networkAddressProblem() and finds no problem in other kinds.
std::optional<QString> portNameProblem(const QString &port)
{
    if (portKind(port) == PortKind::Network)
        return networkAddressProblem(port);
    return std::nullopt;
}
