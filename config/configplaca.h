// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The thirteen settings of the board, in the order in which they stand in the
// configuration string. Values are plain: the integers may be out of range or
// -1 (a string can carry them), and tolerancia and senha are the digits as
// typed, leading zeros included. The three texts are the string's own bytes
// (UTF-8 when typed), so that whatever a board or a file held goes back to
// it byte for byte, even bytes that are no UTF-8 at all. The defaults are the
// board's factory values.
struct ConfigPlaca
{
    QByteArray indicativo = QByteArrayLiteral("N0CALL");
    int beaconIntervalo = 10;
    int beep = 1;
    int cosRx = 0;
    int cosLink = 0;
    int tempoMaxTx = 3;
    QByteArray tolerancia = QByteArrayLiteral("500");
    int cooler = 30;
    QByteArray senha = QByteArrayLiteral("8351");
    bool beepNoLink = false;
    bool beepRotativo = false;
    bool desabilitado = false;
    bool beacon = true;

    friend bool operator==(const ConfigPlaca &, const ConfigPlaca &) = default;
};
