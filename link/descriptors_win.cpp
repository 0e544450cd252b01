// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/descriptors.h"

#include <limits>

// A process's handles (files, sockets, ports) are bounded by memory alone,
// far beyond what boards side by side hold: no ceiling but the one asked
// for, and always some to spare.
bool descriptorsToSpare(int)
{
    return true;
}

int boardDescriptorCeiling()
{
    return std::numeric_limits<int>::max();
}
