// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/visibletext.h"

#include <QByteArrayView>
#include <QString>

#include <cstdio>

// Results on standard output, messages on standard error, both UTF-8. Texts
// often quote what a board or a file held, so their control characters are
// shown as escapes (visibleLines()): nothing printed here can move a
// terminal's cursor, clear its screen or retitle its window.

// Bytes exactly as they are, for data that a program reads (JSON, a
// configuration string asked for on standard output).
inline void printResult(QByteArrayView bytes)
{
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

inline void printResult(const QString &text)
{
    printResult(QByteArrayView(visibleLines(text).toUtf8()));
}

inline void printMessage(const QString &text)
{
    const QByteArray bytes = visibleLines(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// A question on standard error, the answer typed on the same line.
inline void printPrompt(const QString &text)
{
    const QByteArray bytes = visibleLines(text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
