// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardcommands.h"

QByteArray comandoTocarBeep(int beep)
{
    // rightJustified() pads but never cuts, so "-1" and "100" pass unchanged.
    return QByteArrayLiteral("tocarbeep") + QByteArray::number(beep).rightJustified(2, '0');
}
