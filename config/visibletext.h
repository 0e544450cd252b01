// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Bytes that came from a board or a file, shown to a person without losing
// sight of any of them and without handing a terminal anything it would
// obey. UTF-8 characters show as themselves; a C0 control or DEL shows as
// its Unicode control picture (ESC as U+241B), as the serial log does; each
// byte that is not part of a valid UTF-8 character, and each byte of a C1
// control (U+0080 to U+009F), shows as a marked escape: a backslash, "x" and
// two capital hex digits, "\xFF".
QString visibleText(QByteArrayView bytes);

// The same for text already decoded, line breaks and tabs kept: what goes to
// a terminal.
QString visibleLines(QStringView text);

// The bytes that an edit stands for when it was given visibleText(kept): the
// kept bytes while its text is still exactly that, the UTF-8 of the text once
// someone has changed it.
QByteArray bytesOfVisibleText(const QString &text, QByteArrayView kept);
