// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A JSON text as UTF-8 (as QJsonDocument writes one), with every character
// that acts instead of showing (actsInsteadOfShowing(): DEL, the C1
// controls, the bidirectional overrides, zero-width marks, line and
// paragraph separators) written as its \u escape, "\u202e"; characters past
// U+FFFF as their pair of escapes. Such characters stand only inside
// strings, where the escape means the same character to a JSON reader; the
// C0 controls are escaped there by the writer already, and outside strings
// only the layout's line breaks and spaces stand, which stay.
QByteArray withActingCharactersEscaped(QByteArrayView json);
