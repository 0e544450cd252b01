// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>

#include <algorithm>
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

// Received data as the line hands it over: each piece is a length byte, then
// that many bytes (fewer at the end of the input).
inline QList<QByteArrayView> splitIntoPieces(QByteArrayView input)
{
    QList<QByteArrayView> pieces;
    while (!input.isEmpty()) {
        const qsizetype length = std::min<qsizetype>(static_cast<unsigned char>(input.front()), input.size() - 1);
        pieces.append(input.sliced(1, length));
        input = input.sliced(1 + length);
    }
    return pieces;
}
