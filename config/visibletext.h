// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Bytes that came from a board, a file or a server, shown to a person
// without losing sight of any of them and without handing a terminal or a
// dialog anything it would obey. UTF-8 characters show as themselves; every
// other byte shows as a marked escape, a backslash, "x" and two capital hex
// digits: each byte of a character that acts instead of showing, and each
// byte that is not part of a valid UTF-8 character ("\xFF"). Characters that
// act are the C0 controls and DEL ("\x1B" for ESC), the C1 controls (U+0080
// to U+009F), the line and paragraph separators, and the invisible format
// marks: the bidirectional overrides and isolates that turn text around
// (U+202E shows as "\xE2\x80\xAE"), zero-width spaces and joiners, the
// byte-order mark. The escapes are plain ASCII, so that every font and every
// terminal shows them.
QString visibleText(QByteArrayView bytes);

// Whether a character is one that acts instead of showing, as above: the
// one rule for what every text shown to a person escapes.
bool actsInsteadOfShowing(char32_t c);

// The same for text already decoded, line breaks and tabs kept: what goes to
// a terminal.
QString visibleLines(QStringView text);

// Text that someone else chose (a server's certificate names itself) shown
// within one line of ours: the same escapes, line breaks and tabs included,
// and at most maxLength characters, cut between whole characters or escapes
// and then ended with "…". Nothing in it can start a line of its own, nor
// push what follows it out of sight.
QString visibleLine(QStringView text, qsizetype maxLength);
// The same for bytes a peer sent, without the blanks and line breaks at both
// ends.
QString visibleLine(QByteArrayView bytes, qsizetype maxLength);

// The bytes that an edit stands for when it was given visibleText(kept): the
// kept bytes while its text is still exactly that, the UTF-8 of the text once
// someone has changed it.
QByteArray bytesOfVisibleText(const QString &text, QByteArrayView kept);
