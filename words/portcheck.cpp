// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/portcheck.h"

#include "link/networkaddress.h"
#include "words/linewords.h"

// Lets every non-network name through unchecked and turns a network address's problem, if it has
// one, into the user's words.
std::optional<QString> portNameProblem(const QString &port)
{
    if (portKind(port) != PortKind::Network)
        return std::nullopt;
    if (const std::optional<AddressProblem> problem = networkAddressProblem(port))
        return LineWords::addressProblem(*problem);
    return std::nullopt;
}
