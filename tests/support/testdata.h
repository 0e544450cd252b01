// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

// The shared test files live in tests/data; every test and the board
// simulator get its path as ZUNRO_TEST_DATA_DIR.
inline QString testDataPath(const char *name)
{
    return QStringLiteral(ZUNRO_TEST_DATA_DIR "/") + QString::fromUtf8(name);
}

// A file's bytes; a missing file ends the run, since no test means anything
// without it.
inline QByteArray testData(const char *name)
{
    QFile file(testDataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test data %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return file.readAll();
}

// A board that has been set up: every field away from its default.
inline ConfigPlaca boardExample()
{
    return {.indicativo = QStringLiteral("PY2ABC"), .beaconIntervalo = 20, .beep = 7, .cosRx = 2, .cosLink = 1,
            .tempoMaxTx = 1, .tolerancia = QStringLiteral("9999"), .cooler = 45, .senha = QStringLiteral("4321"),
            .beepNoLink = true, .beepRotativo = false, .desabilitado = true, .beacon = true};
}

// The settings that segundo-exemplo.ro holds.
inline ConfigPlaca secondExample()
{
    return {.indicativo = QStringLiteral("test"), .beaconIntervalo = 30, .beep = 20, .cosRx = 2, .cosLink = 1,
            .tempoMaxTx = 9, .tolerancia = QStringLiteral("75"), .cooler = 0, .beepNoLink = true,
            .beepRotativo = true, .beacon = false};
}

// The factory settings with one change made.
inline ConfigPlaca with(const std::function<void(ConfigPlaca &)> &change)
{
    ConfigPlaca c;
    change(c);
    return c;
}
