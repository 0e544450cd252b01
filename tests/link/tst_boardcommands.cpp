#include "link/boardcommands.h"
#include "link/portlisting.h"

#include <QTest>

class TestBoardCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tocarBeep_data();
    void tocarBeep();
    void portListing();
};

void TestBoardCommands::tocarBeep_data()
{
    QTest::addColumn<int>("beep");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("no beep") << 0 << QByteArray("tocarbeep00");
    QTest::newRow("one digit is padded") << 7 << QByteArray("tocarbeep07");
    QTest::newRow("two digits") << 20 << QByteArray("tocarbeep20");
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

// A machine may have no serial port at all, and a pseudo-terminal is never
// listed, so only the form of the listing can be checked here.
void TestBoardCommands::portListing()
{
    const QString listing = systemPortListing();
    QVERIFY2(!listing.contains(QLatin1Char(' ')), qPrintable(listing));
    if (listing.isEmpty())
        return;
    const QStringList names = listing.split(QLatin1Char(','));
    for (const QString &name : names)
        QVERIFY2(!name.isEmpty(), qPrintable(listing));
}

QTEST_GUILESS_MAIN(TestBoardCommands)

#include "tst_boardcommands.moc"
