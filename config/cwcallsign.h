// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The CW beacon sends the callsign in Morse code, and Morse has signs only
// for the letters A to Z, the digits, "/" and the punctuation ". , ? = -".
// A blank is a gap between words, so blanks are sendable anywhere (the
// field's padding is blanks). Anything else the board cannot send, and the
// callsign is the station's legal identification.
//
// Both functions take the callsign as the bytes that go to the board, that
// is, capitalised as the configuration string's builder does.

// Each character that CW cannot send, once, in order of first appearance,
// as the user reads it: UTF-8 decoded, a byte that is no part of valid UTF-8
// as "\xNN", a control byte as its Unicode control picture. Empty when the
// beacon can send the whole callsign.
QStringList cwUnsendable(QByteArrayView callsign);

// The callsign as the user reads it, in the same way, without the blanks
// that pad it on the right.
QString readableCallsign(QByteArrayView callsign);

// The callsign's bytes in a configuration string.
QByteArrayView callsignField(QByteArrayView configString);
