// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The thirteen settings of the board, in the order in which they stand in the
// configuration string. Values are plain: the integers may be out of range or
// -1 (a string can carry them), and tolerancia and senha are the digits as
// typed, leading zeros included. The defaults are the board's factory values.
struct ConfigPlaca
{
    QString indicativo = QStringLiteral("N0CALL");
    int beaconIntervalo = 10;
    int beep = 1;
    int cosRx = 0;
    int cosLink = 0;
    int tempoMaxTx = 3;
    QString tolerancia = QStringLiteral("500");
    int cooler = 30;
    QString senha = QStringLiteral("8351");
    bool beepNoLink = false;
    bool beepRotativo = false;
    bool desabilitado = false;
    bool beacon = true;

    friend bool operator==(const ConfigPlaca &, const ConfigPlaca &) = default;
};
