// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/boarddump.h"

#include "config/configstring.h"

// Cuts the line to the string's length before decoding; min() keeps first() within a shorter line,
// which parseConfigString() then judges.
BoardDump decodeBoardDump(QByteArrayView line)
{
    const QByteArrayView bytes = line.first(std::min(line.size(), TamanhoStringConfig));
    return {bytes.toByteArray(), parseConfigString(bytes)};
}
