// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// config/ is plain data and pure functions: the record, the string codec,
// the files, the site book and its history. No widgets, no ports.
//
// Errors: a call that cannot do its job throws, and nothing else tells a
// failure: FileError (LineError and SiteListError for a line of a list) for
// files and lists, ConversionError for a configuration string. what() is
// the user's message in Portuguese and names the file or the value. A check
// whose job is to find what is wrong (siteNameProblem(), SiteBook::add())
// returns std::optional<QString>: the reason, or nothing when accepted. The
// words for what the user should do next are the front ends'.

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
