// SPDX-License-Identifier: GPL-3.0-or-later
// The texts that say why a port would not open.
#include "link/portfailure.h"
#include "words/linewords.h"

#include <QTest>

Q_DECLARE_METATYPE(PortFailure)

class TestPortFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The texts end in what the front ends tell the user to do.
    void initTestCase() { installLineWords(); }
    void text_data();
    void text();
};

void TestPortFailure::text_data()
{
    QTest::addColumn<PortFailure>("reason");
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QString>("expected");

    const QString port = QStringLiteral("Porta /dev/ttyUSB0: ");
    QTest::newRow("permission: join dialout, then log in again")
        << PortFailure::PermissionDenied << QStringList() << QStringLiteral("Permission denied")
        << port + QStringLiteral("o sistema não deu permissão para abrir a porta. Inclua seu usuário no grupo "
                                 "dialout com o comando sudo usermod -aG dialout $USER, depois saia da sessão e "
                                 "entre de novo.");
    QTest::newRow("in use, holder unknown")
        << PortFailure::InUse << QStringList() << QString()
        << port + QStringLiteral("a porta está em uso por outro programa. Feche esse programa e tente de novo.");
    QTest::newRow("in use by two programs")
        << PortFailure::InUse << QStringList{QStringLiteral("minicom (processo 812)"), QStringLiteral("screen (processo 90210)")}
        << QString()
        << port + QStringLiteral("a porta está em uso por outro programa: minicom (processo 812), screen "
                                 "(processo 90210). Feche esse programa e tente de novo.");
    QTest::newRow("gone: the adapter was unplugged")
        << PortFailure::Gone << QStringList() << QStringLiteral("No such file or directory")
        << port + QStringLiteral("a porta não existe mais; o adaptador foi desconectado. Conecte-o de novo e "
                                 "pressione \"1. Conectar\".");
    QTest::newRow("other: the system's own words")
        << PortFailure::Other << QStringList() << QStringLiteral("Input/output error")
        << port + QStringLiteral("Input/output error");
    QTest::newRow("out of descriptors: the program's own limit, no other program")
        << PortFailure::NoDescriptors << QStringList() << QStringLiteral("Permission error while locking the device")
        << port + QStringLiteral("o programa ficou sem descritores de arquivo (o limite de arquivos abertos, ulimit "
                                 "-n); nenhum outro programa está usando a porta. Aumente o limite ou abra menos "
                                 "placas ao mesmo tempo.");
    QTest::newRow("other without words")
        << PortFailure::Other << QStringList() << QString() << port + QStringLiteral("erro desconhecido.");
}

void TestPortFailure::text()
{
    QFETCH(PortFailure, reason);
    QFETCH(QStringList, holders);
    QFETCH(QString, systemText);
    QFETCH(QString, expected);
    QCOMPARE(portFailureText(QStringLiteral("/dev/ttyUSB0"), reason, holders, systemText), expected);
}

QTEST_APPLESS_MAIN(TestPortFailure)
#include "tst_portfailure.moc"
