// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant stops the run the way a sanitizer report does, so that
// libFuzzer saves the input and the replay test fails.
#define FUZZ_CHECK(condition, what)                                                    \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "invariant broken at %s:%d: %s\n", __FILE__, __LINE__, \
                         what);                                                        \
            std::abort();                                                              \
        }                                                                              \
    } while (false)
