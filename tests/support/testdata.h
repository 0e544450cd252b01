#pragma once

#include "config/configplaca.h"

#include <QByteArray>
#include <QFile>
#include <QString>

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
    ConfigPlaca c;
    c.indicativo = QStringLiteral("PY2ABC");
    c.beaconIntervalo = 20;
    c.beep = 7;
    c.cosRx = 2;
    c.cosLink = 1;
    c.tempoMaxTx = 1;
    c.tolerancia = QStringLiteral("9999");
    c.cooler = 45;
    c.senha = QStringLiteral("4321");
    c.beepNoLink = true;
    c.beepRotativo = false;
    c.desabilitado = true;
    c.beacon = true;
    return c;
}

// The settings that segundo-exemplo.ro holds, as a record.
inline ConfigPlaca secondExample()
{
    ConfigPlaca c;
    c.indicativo = QStringLiteral("test");
    c.beacon = false;
    c.beaconIntervalo = 30;
    c.beep = 20;
    c.cosRx = 2;
    c.cosLink = 1;
    c.tempoMaxTx = 9;
    c.tolerancia = QStringLiteral("75");
    c.cooler = 0;
    c.beepNoLink = true;
    c.beepRotativo = true;
    return c;
}
