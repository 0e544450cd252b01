// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/descriptors.h"

// A process's handles (files, sockets, ports) are bounded by memory alone,
// far beyond what boards side by side hold.
std::optional<qint64> descriptorsLeft()
{
    return std::nullopt;
}

bool descriptorsToSpare(int)
{
    return true;
}
