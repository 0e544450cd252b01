// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardcommands.h"
#include "link/portlisting.h"

#include <QTest>

// Compares the text of the beep command, and the conversion between a list of port names and one
// comma-separated string, with fixed expected values. Every test runs once for each row of the
// _data function that bears its name, and no row needs a real port. Listings are checked in both
// directions, while the reading direction also gets texts with stray blanks and empty names.
class TestBoardCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tocarBeep_data();
    void tocarBeep();
    void portListing_data();
    void portListing();
    void portNames_data();
    void portNames();
};

void TestBoardCommands::tocarBeep_data()
{
    QTest::addColumn<int>("beep");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("no beep") << 0 << QByteArray("tocarbeep00");
    QTest::newRow("one digit is padded") << 7 << QByteArray("tocarbeep07");
    QTest::newRow("two digits") << 20 << QByteArray("tocarbeep20");
    // The sign counts towards the two characters, so -1 gets no zero, while 7 becomes 07.
    QTest::newRow("no selection") << -1 << QByteArray("tocarbeep-1");
    QTest::newRow("never cut") << 100 << QByteArray("tocarbeep100");
    QTest::newRow("negative of two digits") << -12 << QByteArray("tocarbeep-12");
}

void TestBoardCommands::tocarBeep()
{
    QFETCH(int, beep);
    QFETCH(QByteArray, command);

    QCOMPARE(comandoTocarBeep(beep), command);
}

void TestBoardCommands::portListing_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("listing");

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList{QStringLiteral("/dev/ttyUSB0")} << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("several, in order")
        << QStringList{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyS0")}
        << QStringLiteral("/dev/ttyUSB1,/dev/ttyACM0,/dev/ttyS0");
}

// The system's own ports vary from machine to machine; the listing's form is
// checked with names of the test's own, and read back as the window reads it.
void TestBoardCommands::portListing()
{
    QFETCH(QStringList, names);
    QFETCH(QString, listing);

    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(::portListing(names), listing);
    QCOMPARE(::portNames(listing), names);
}

void TestBoardCommands::portNames_data()
{
    QTest::addColumn<QString>("listing");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty") << QString() << QStringList();
    // A listing of nothing but blanks gives no names, not one empty name.
    QTest::newRow("only blanks and line breaks") << QStringLiteral(" \r\n\t") << QStringList();
    QTest::newRow("blanks around one name") << QStringLiteral(" COM4 ") << QStringList{QStringLiteral("COM4")};
    QTest::newRow("two names") << QStringLiteral("COM1,COM3")
                               << QStringList{QStringLiteral("COM1"), QStringLiteral("COM3")};
    // Only the ends of the whole listing are trimmed: the line break goes, the blank before COM3
    // stays.
    QTest::newRow("blanks inside stay") << QStringLiteral("COM1, COM3\n")
                                        << QStringList{QStringLiteral("COM1"), QStringLiteral(" COM3")};
    QTest::newRow("an empty name between commas")
        << QStringLiteral("COM1,,COM3") << QStringList{QStringLiteral("COM1"), QString(), QStringLiteral("COM3")};
}

void TestBoardCommands::portNames()
{
    QFETCH(QString, listing);
    // QTEST fetches the expected value from the "names" column itself.
    QTEST(::portNames(listing), "names");
}

QTEST_GUILESS_MAIN(TestBoardCommands)

#include "tst_boardcommands.moc"
