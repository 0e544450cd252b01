// SPDX-License-Identifier: GPL-3.0-or-later
// One opening of the board's port up to its dump, through the real serial
// port against the board simulator on a pseudo-terminal.
#include "link/boardreader.h"
#include "tests/support/boardsimulator.h"

#include <QSignalSpy>
#include <QTest>

using Outcome = BoardReader::Outcome;

// Runs a reader through the ways an opening can end: with the dump, with a port that does not
// open, with a lost line or with a time-out. Each test watches the finished signal, starts the
// reader, and then looks at its outcome and at the dump or the failure text. After a dump the port
// stays open, which the sending test relies on.
class TestBoardReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesDumpAndKeepsPortOpen_data();
    void takesDumpAndKeepsPortOpen();
    void sendsAfterDump();
    void portThatDoesNotOpen();
    void lineThatGoesAway();
    void dumpOnFourthLineTimesOut();
};

void TestBoardReader::takesDumpAndKeepsPortOpen_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QByteArray>("dump");
    QTest::newRow("whole lines, CR LF") << 0 << QByteArray("\r\n") << BoardSimulator::defaultDump();
    QTest::newRow("byte by byte, LF") << 1 << QByteArray("\n") << BoardSimulator::defaultDump();
    // The 32 bytes of the default dump plus 8 more make 40, and the reader must hand over all of
    // them without cutting the line to 32.
    QTest::newRow("40 bytes, passed whole") << 0 << QByteArray("\r") << BoardSimulator::defaultDump() + "ABCDEFGH";
}

void TestBoardReader::takesDumpAndKeepsPortOpen()
{
    QFETCH(int, pieceSize);
    QFETCH(QByteArray, lineEnd);
    QFETCH(QByteArray, dump);
    BoardSimulator::Options o;
    o.pieceSize = pieceSize;
    o.lineEnd = lineEnd;
    o.dump = dump;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));

    BoardReader reader(board.portPath());
    // The spy has to be in place before start(), since finished can be emitted from inside that
    // call.
    QSignalSpy finished(&reader, &BoardReader::finished);
    reader.start();
    QVERIFY(finished.wait(5000));
    QCOMPARE(reader.outcome(), Outcome::Dump);
    QCOMPARE(reader.dump(), dump);
    QVERIFY(reader.serial().isActive());
    QVERIFY(board.isToolConnected());
    // The end is told once, even though the port stays open after it.
    QCOMPARE(finished.size(), 1);
}

void TestBoardReader::sendsAfterDump()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    BoardReader reader(board.portPath());
    QSignalSpy finished(&reader, &BoardReader::finished);
    QSignalSpy written(&reader, &BoardReader::written);
    reader.start();
    QVERIFY(finished.wait(5000));
    QVERIFY(reader.send("tocarbeep07"));
    QVERIFY(written.wait(5000));
    QCOMPARE(written.first().first().toBool(), true);
    // The written signal comes from the reader's side, so the test still waits for the board to
    // hold all 11 bytes of "tocarbeep07".
    QVERIFY(board.waitForReceived(11));
    QCOMPARE(board.received(), QByteArray("tocarbeep07"));
}

void TestBoardReader::portThatDoesNotOpen()
{
    BoardReader reader(QStringLiteral("/dev/zunro-no-such-port"));
    QSignalSpy finished(&reader, &BoardReader::finished);
    reader.start();
    // A wait() here would look for a further signal and run into its limit.
    QCOMPARE(finished.size(), 1); // at once, from start()
    QCOMPARE(reader.outcome(), Outcome::OpenFailed);
    QVERIFY(reader.failure().startsWith(QStringLiteral("Erro: Porta Serial não acessível!\n")));
    QVERIFY(reader.failure().contains(QStringLiteral("/dev/zunro-no-such-port")));
    QVERIFY(!reader.send("x"));
}

void TestBoardReader::lineThatGoesAway()
{
    BoardSimulator::Options o;
    o.greetingDelayMs = 60000; // the dump never comes before the plug is pulled
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    BoardReader reader(board.portPath());
    QSignalSpy finished(&reader, &BoardReader::finished);
    reader.start();
    // The line must be open before it is hung up, so that the test meets a lost connection and not
    // a failed opening.
    QVERIFY(board.waitForOpenCount(1));
    board.hangUp();
    QVERIFY(finished.wait(5000));
    QCOMPARE(reader.outcome(), Outcome::ConnectionLost);
    QVERIFY2(reader.failure().contains(board.portPath()), qPrintable(reader.failure()));
    QVERIFY(!reader.serial().isActive());
    QCOMPARE(finished.size(), 1);
}

// Only the third line since this opening is the dump; the wait ends after
// ten ticks, the port closed, with the window's message.
void TestBoardReader::dumpOnFourthLineTimesOut()
{
    BoardSimulator::Options o;
    o.placement = BoardSimulator::DumpPlacement::FourthLine;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    BoardReader reader(board.portPath());
    QSignalSpy finished(&reader, &BoardReader::finished);
    reader.start();
    // The greeting has gone out in full, so the time-out comes from the dump's place and not from
    // a silent board.
    QVERIFY(board.waitForGreetingsSent(1));
    // This limit has to outlast the reader's own wait.
    QVERIFY(finished.wait(15000));
    QCOMPARE(reader.outcome(), Outcome::TimedOut);
    QCOMPARE(reader.failure(), semComunicacaoMensagem(board.portPath()));
    QVERIFY(reader.failure().endsWith(QStringLiteral("\nPorta: ") + board.portPath()));
    QVERIFY(board.waitForToolClosed());
}

QTEST_GUILESS_MAIN(TestBoardReader)
#include "tst_boardreader.moc"
