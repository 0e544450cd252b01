// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/logview.h"

// The lines the board has ended in the log, the program's own marks left
// out: what the board has sent, however the log shows it.
inline int receivedLines(const LogView &log)
{
    const LogStore &store = log.store();
    int received = 0;
    for (qint64 line = 0; line + 1 < store.lineCount(); ++line)
        received += store.isMark(line) ? 0 : 1;
    return received;
}
