// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Bytes that came from a board or a file, shown to a person without losing
// sight of any of them and without handing a terminal anything it would
// obey. UTF-8 characters show as themselves; every other byte shows as a
// marked escape, a backslash, "x" and two capital hex digits: a C0 control
// or DEL ("\x1B" for ESC), each byte of a C1 control (U+0080 to U+009F), and
// each byte that is not part of a valid UTF-8 character ("\xFF"). Plain
// ASCII, so that every font and every terminal shows it.
QString visibleText(QByteArrayView bytes);

// What a peer sent, as one line of a message: visibleText() of the bytes
// without the blanks and line breaks at both ends, cut to at most maxChars
// characters, an ellipsis marking the cut.
QString oneLineText(QByteArrayView bytes, qsizetype maxChars);

// The same for text already decoded, line breaks and tabs kept: what goes to
// a terminal.
QString visibleLines(QStringView text);

// The bytes that an edit stands for when it was given visibleText(kept): the
// kept bytes while its text is still exactly that, the UTF-8 of the text once
// someone has changed it.
QByteArray bytesOfVisibleText(const QString &text, QByteArrayView kept);
