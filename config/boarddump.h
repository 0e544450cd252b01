// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QByteArray>
#include <QByteArrayView>

// A configuration string and the settings it decodes to, decoded once: a
// board's dump as the session hands it on, or a record read back. Whoever
// takes it uses the decoded settings and never decodes the bytes again.
struct BoardDump
{
    QByteArray bytes;   // the string's TamanhoStringConfig bytes, as they came
    ConfigPlaca config; // what they decode to

    friend bool operator==(const BoardDump &, const BoardDump &) = default;
};

// The first TamanhoStringConfig bytes of line, decoded. Throws
// ConversionError, as parseConfigString(), when they do not decode.
BoardDump decodeBoardDump(QByteArrayView line);
