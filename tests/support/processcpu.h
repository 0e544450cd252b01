// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>

// CPU time this process has used so far, in milliseconds: what a test reads
// before and after a quiet spell to see whether anything still burns it.
inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
