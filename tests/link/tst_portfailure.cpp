// SPDX-License-Identifier: GPL-3.0-or-later
// Why a port would not open, and the words for it.
#include "link/portfailure.h"
#include "words/linewords.h"

#include <QTest>

// Makes the nested enum known to Qt's metatypes so that it can be a column; the macro has to stand
// at global scope.
Q_DECLARE_METATYPE(LineFault::Kind)

class TestPortFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
};

void TestPortFailure::text_data()
{
    QTest::addColumn<LineFault::Kind>("reason");
    QTest::addColumn<QList<PortHolder>>("holders");
    // What the system said of the failure. It is expected in the message only for SystemError; the
    // other reasons have words of their own that replace it.
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QString>("expected");

    // Must name the same device that text() passes to portFailure().
    const QString port = QStringLiteral("Porta /dev/ttyUSB0: ");
    QTest::newRow("permission: join dialout, then log in again")
        << LineFault::Kind::PermissionDenied << QList<PortHolder>() << QStringLiteral("Permission denied")
        << port + QStringLiteral("o sistema não deu permissão para abrir a porta. Inclua seu usuário no grupo "
                                 "dialout com o comando sudo usermod -aG dialout $USER, depois saia da sessão e "
                                 "entre de novo.");
    // With no holder known the sentence closes after "programa", with no colon or empty list left
    // behind.
    QTest::newRow("in use, holder unknown")
        << LineFault::Kind::InUse << QList<PortHolder>() << QString()
        << port + QStringLiteral("a porta está em uso por outro programa. Feche esse programa e tente de novo.");
    // Holders are joined by commas, each with its process number in plain digits: 90210, with no
    // thousands separator.
    QTest::newRow("in use by two programs")
        << LineFault::Kind::InUse << QList<PortHolder>{{QStringLiteral("minicom"), 812}, {QStringLiteral("screen"), 90210}}
        << QString()
        << port + QStringLiteral("a porta está em uso por outro programa: minicom (processo 812), screen "
                                 "(processo 90210). Feche esse programa e tente de novo.");
    QTest::newRow("gone: the adapter was unplugged")
        << LineFault::Kind::Gone << QList<PortHolder>() << QStringLiteral("No such file or directory")
        << port + QStringLiteral("a porta não existe mais; o adaptador foi desconectado. Conecte-o de novo e "
                                 "pressione \"1. Conectar\".");
    // The system's words pass through as they are, without a full stop added.
    QTest::newRow("other: the system's own words")
        << LineFault::Kind::SystemError << QList<PortHolder>() << QStringLiteral("Input/output error")
        << port + QStringLiteral("Input/output error");
    // The system's text speaks of permission and locking, yet the reason alone decides the
    // message: it must not send the user to the dialout group or after another program.
    QTest::newRow("out of descriptors: the program's own limit, no other program")
        << LineFault::Kind::NoDescriptors << QList<PortHolder>() << QStringLiteral("Permission error while locking the device")
        << port + QStringLiteral("o programa ficou sem descritores de arquivo (o limite de arquivos abertos, ulimit "
                                 "-n); nenhum outro programa está usando a porta. Aumente o limite ou abra menos "
                                 "placas ao mesmo tempo.");
    // An empty system text would leave the message ending at the colon, so fixed words take its
    // place.
    QTest::newRow("other without words")
        << LineFault::Kind::SystemError << QList<PortHolder>() << QString() << port + QStringLiteral("erro desconhecido.");
}

void TestPortFailure::text()
{
    QFETCH(LineFault::Kind, reason);
    QFETCH(QList<PortHolder>, holders);
    QFETCH(QString, systemText);
    QFETCH(QString, expected);
    // portFailure() gathers the facts and LineWords::portReason() words them; the whole text is
    // compared, so a change in punctuation fails too.
    QCOMPARE(LineWords::portReason(portFailure(QStringLiteral("/dev/ttyUSB0"), reason, holders, systemText)), expected);
}

QTEST_APPLESS_MAIN(TestPortFailure)
#include "tst_portfailure.moc"
