// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// Results on standard output, messages on standard error, both UTF-8. Texts
// often quote what a board or a file held, so their control characters are
// shown as escapes (visibleLines()): nothing printed here can move a
// terminal's cursor, clear its screen or retitle its window.

// Bytes exactly as they are, for data that a program reads (a configuration
// string asked for on standard output, a certificate).
void printResult(QByteArrayView bytes);
void printResult(const QString &text);

// A JSON text, every character that acts instead of showing (see
// visibleText()) written as its \u escape: still the same JSON for a
// program, and nothing hidden or turned around for a person.
void printJson(QByteArrayView json);

void printMessage(const QString &text);

// A question on standard error, the answer typed on the same line.
void printPrompt(const QString &text);

// The exit path, as the core utilities close standard output: what is still
// buffered is flushed and the stream closed. When anything printed on
// standard output did not reach it, standard error says so, and a run that
// would have ended as done (0) or as "differs" (1) ends with SaidaNaoEscrita
// instead: its result is lost. A run that failed otherwise keeps its status.
int closeStandardOutput(int code);
