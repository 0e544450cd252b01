// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/seriallog.h"
#include "config/configstring.h"
#include "tests/support/testdata.h"
#include "words/boardwords.h"

#include <QTest>

namespace {

// The factory settings, as a board that was never set up dumps them.
const QByteArray kDump = buildConfigString(ConfigPlaca{});
// Both lines are ended, so whatever follows this greeting starts on the third line, where a
// default-constructed log looks for the dump.
const QByteArray kTwoLines = QByteArrayLiteral("NORVEK\r\nv1.0\r\n");

// A filler line of a chosen length, used to tell checks on length from checks on content.
QByteArray bytes(qsizetype count, char fill = 'X')
{
    return QByteArray(count, fill);
}

} // namespace

// Feeds a SerialLog with raw bytes through append() and portOpened() and reads back dumpLine() and
// misplacedDumpLine(). Each _data() slot supplies the rows for the slot of the same name, which Qt
// Test runs once per row. In the expected values an empty array or a line number of 0 stands for
// "no value".
class TestSerialLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void thirdLine_data();
    void thirdLine();
    void dumpTakenOnlyOnceComplete_data();
    void dumpTakenOnlyOnceComplete();
    void dumpCountsFromTheLatestOpening_data();
    void dumpCountsFromTheLatestOpening();
    void misplacedDump_data();
    void misplacedDump();
    void misplacedDumpNote();
    void firstConfigurationBehindAServer_data();
    void firstConfigurationBehindAServer();
};

// The rows below cut the dump at fixed offsets of a 32-byte string.
void TestSerialLog::initTestCase()
{
    // Qt Test runs none of the test functions when initTestCase() fails, so a change of the
    // string's length shows up here rather than as many puzzling row failures.
    QCOMPARE(kDump.size(), TamanhoStringConfig);
}

// The rows cover what counts as a line break, how input may be split into pieces, and which
// lengths the third line may have.
void TestSerialLog::thirdLine_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArray>("dump"); // empty: none

    const QByteArray none;
    QTest::newRow("nothing received") << QByteArrayList{} << none;
    QTest::newRow("empty pieces") << QByteArrayList{"", ""} << none;

    QTest::newRow("CR LF line ends") << QByteArrayList{kTwoLines + kDump + "\r\n"} << kDump;
    QTest::newRow("not yet ended") << QByteArrayList{kTwoLines + kDump} << kDump;
    QTest::newRow("LF line ends") << QByteArrayList{"A\nB\n" + kDump + "\n"} << kDump;
    QTest::newRow("CR line ends") << QByteArrayList{"A\rB\r" + kDump + "\r"} << kDump;
    // LF ends "A" and the CR after it ends an empty second line, so the dump is third. Only CR
    // followed by LF makes a single break.
    QTest::newRow("LF CR is two breaks: an empty second line") << QByteArrayList{"A\n\r" + kDump} << kDump;
    QTest::newRow("CR CR is two breaks") << QByteArrayList{"A\r\r" + kDump} << kDump;
    // If CR LF counted as two breaks, the dump would land on the third line and be taken; as one
    // break it leaves the dump second.
    QTest::newRow("CR LF is one break") << QByteArrayList{"A\r\n" + kDump + "\r\n"} << none;
    // The log has to remember a trailing CR from one append() to the next. Otherwise each LF that
    // opens a piece would add an empty line and push the dump past the third line.
    QTest::newRow("CR LF split across pieces is one break")
        << QByteArrayList{"A\r", "\nB\r", "\n" + kDump} << kDump;
    QTest::newRow("lone breaks are empty lines") << QByteArrayList{"\r\n\r\n" + kDump} << kDump;
    // The explicit length of 8 keeps the bytes after the NUL, which a plain C string conversion
    // would cut off.
    QTest::newRow("NUL ends no line") << QByteArrayList{QByteArray("A\0B\r\nC\r\n", 8) + kDump} << kDump;
    // The cuts give 5 + 26 + 1 bytes, so the last byte of the dump comes in the same piece as its
    // line end.
    QTest::newRow("dump in pieces") << QByteArrayList{kTwoLines, kDump.left(5), kDump.mid(5, 26),
                                                      kDump.mid(31) + "\r"}
                                    << kDump;
    QTest::newRow("lines after the dump leave it alone")
        << QByteArrayList{kTwoLines + kDump + "\r\nD\r\n", "E"} << kDump;
    // The search does not move on: the third line is one byte short, and the full dump on the
    // fourth line is still ignored.
    QTest::newRow("third line of 31 bytes is never taken")
        << QByteArrayList{kTwoLines + bytes(31) + "\r\n" + kDump + "\r\n"} << none;
    // Under this rule only position and length count, since 32 filler bytes are accepted without
    // being a configuration.
    QTest::newRow("third line of 32 bytes") << QByteArrayList{kTwoLines + bytes(32) + "\r\n"} << bytes(32);
    QTest::newRow("third line of 40 bytes passed whole")
        << QByteArrayList{kTwoLines + kDump + "ABCDEFGH\r\n"} << kDump + "ABCDEFGH";
    // The expected value is all X, so the cap has to be reached within the first 2500 bytes, and
    // the Y bytes after it must be dropped without replacing anything.
    QTest::newRow("a third line that never ends is kept up to the cap")
        << QByteArrayList{kTwoLines + bytes(2500), bytes(2500, 'Y') + "\r\nD"}
        << bytes(SerialLog::MaxDumpLineBytes);
    QTest::newRow("dump as first line") << QByteArrayList{kDump + "\r\nA\r\nB\r\n"} << none;
    QTest::newRow("dump as second line") << QByteArrayList{"A\r\n" + kDump + "\r\nB\r\n"} << none;
    QTest::newRow("dump as fourth line") << QByteArrayList{kTwoLines + "C\r\n" + kDump + "\r\n"} << none;
    QTest::newRow("an empty first line moves the dump to the fourth line")
        << QByteArrayList{"\r\n" + kTwoLines + kDump + "\r\n"} << none;
    // 10 + 21 + 1 bytes make up the 32. A log that went through text would stop at the NUL or
    // replace the 0xff.
    QTest::newRow("NUL and invalid UTF-8 are raw bytes of the dump")
        << QByteArrayList{kTwoLines + QByteArray("N0CALL\0   ", 10) + kDump.mid(10, 21) + "\xff"}
        << QByteArray("N0CALL\0   ", 10) + kDump.mid(10, 21) + "\xff";
    // The first ten bytes are 3 + 2 + 5, though only nine characters. The literal is split because
    // the hex escape would otherwise swallow the letters ABCDE.
    QTest::newRow("UTF-8 callsign counts in bytes")
        << QByteArrayList{kTwoLines + "PY2\xc3\xa7" "ABCDE" + kDump.mid(10)} << "PY2\xc3\xa7" "ABCDE" + kDump.mid(10);
}

void TestSerialLog::thirdLine()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArray, dump);

    SerialLog log;
    for (const QByteArray &piece : pieces)
        log.append(piece);

    // Checked apart from the value, because value_or() alone could not tell a present but empty
    // line from no line.
    QCOMPARE(log.dumpLine().has_value(), !dump.isEmpty());
    QCOMPARE(log.dumpLine().value_or(QByteArray()), dump);
}

void TestSerialLog::dumpTakenOnlyOnceComplete_data()
{
    QTest::addColumn<int>("pieceSize");

    QTest::newRow("byte by byte") << 1;
    QTest::newRow("pieces of 7") << 7;
    QTest::newRow("31 then the rest") << 31;
}

// The dump must become available with its 32nd byte, without waiting for a line end, and not
// before.
void TestSerialLog::dumpTakenOnlyOnceComplete()
{
    QFETCH(int, pieceSize);

    SerialLog log;
    log.append(kTwoLines);
    // The check runs ahead of every piece, so it sees each incomplete state. With pieces of 31 it
    // looks at 0 and 31 bytes, and mid() then yields the single byte left.
    for (qsizetype at = 0; at < kDump.size(); at += pieceSize) {
        QVERIFY2(!log.dumpLine(), log.dumpLine().value_or(QByteArray()).constData());
        log.append(kDump.mid(at, pieceSize));
    }
    QCOMPARE(log.dumpLine().value_or(QByteArray()), kDump);
}

void TestSerialLog::dumpCountsFromTheLatestOpening_data()
{
    QTest::addColumn<QByteArrayList>("earlier"); // what earlier openings brought, one entry per opening
    QTest::addColumn<QByteArrayList>("pieces");  // what the latest opening brings
    QTest::addColumn<QByteArray>("dump");        // empty: none

    const QByteArray none;
    // 24 + 4 + 4 = 32 bytes, long enough to be taken as a third line, so a dump left over from an
    // earlier opening would show in the result.
    const QByteArray otherDump = QByteArrayLiteral("PY2ABC    20072119999045" "4321" "1011");
    QTest::newRow("a new board after an unplug")
        << QByteArrayList{kTwoLines + otherDump + "\r\n"} << QByteArrayList{kTwoLines + kDump + "\r\n"} << kDump;
    QTest::newRow("the earlier dump is not this opening's")
        << QByteArrayList{kTwoLines + otherDump + "\r\n"} << QByteArrayList{"boot\r\n"} << none;
    QTest::newRow("short lines of a booting board, then the greeting")
        << QByteArrayList{"boot 1\r\nboot 2\r\nboot 3\r\n"} << QByteArrayList{kTwoLines, kDump} << kDump;
    QTest::newRow("several earlier openings")
        << QByteArrayList{"a\r\n", "b\r\nc\r\n", otherDump} << QByteArrayList{kTwoLines + kDump} << kDump;
    QTest::newRow("an unended line before the opening does not shift the count")
        << QByteArrayList{"NORVEK v1."} << QByteArrayList{kTwoLines + kDump} << kDump;
    // Opening the port must also drop the remembered CR. The LF then ends an empty first line, "x"
    // is second and the dump third; were the LF swallowed, the dump would be only second.
    QTest::newRow("an LF after an earlier CR is a break of this opening")
        << QByteArrayList{"a\r"} << QByteArrayList{"\nx\r\n" + kDump} << kDump;
    QTest::newRow("the dump as this opening's fourth line is not taken")
        << QByteArrayList{"a"} << QByteArrayList{kTwoLines + "third\r\n" + kDump} << none;
    QTest::newRow("a third line of 31 bytes is not taken")
        << QByteArrayList{otherDump} << QByteArrayList{kTwoLines + kDump.left(31) + "\r\n"} << none;
}

void TestSerialLog::dumpCountsFromTheLatestOpening()
{
    QFETCH(QByteArrayList, earlier);
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArray, dump);

    SerialLog log;
    for (const QByteArray &opening : earlier) {
        log.portOpened();
        log.append(opening);
    }
    log.portOpened();
    // The opening itself has to clear an earlier dump, before any new byte arrives.
    QVERIFY(!log.dumpLine());
    for (const QByteArray &piece : pieces)
        log.append(piece);
    QCOMPARE(log.dumpLine().value_or(QByteArray()), dump);
}

// Debian's ser2net banner, as it reaches the program ahead of the board's lines.
const QByteArray kBanner = QByteArrayLiteral(
    "\r\nser2net port tcp,2000 device serialdev, /dev/ttyUSB0, 9600N81,local [9600N81] (Debian GNU/Linux)\r\n\r\n");

void TestSerialLog::misplacedDump_data()
{
    QTest::addColumn<QByteArrayList>("earlier"); // one entry per earlier opening
    QTest::addColumn<QByteArrayList>("pieces");  // what the latest opening brings
    QTest::addColumn<int>("line");               // 0: none

    const QByteArrayList none;
    // A dump in its proper place is not reported as misplaced.
    QTest::newRow("the dump as the third line") << none << QByteArrayList{kTwoLines + kDump + "\r\n"} << 0;
    QTest::newRow("Debian's banner ahead of the greeting")
        << none << QByteArrayList{kBanner + kTwoLines + kDump + "\r\n"} << 6;
    QTest::newRow("the banner and the greeting in byte pieces")
        << none << [] {
               QByteArrayList pieces;
               for (const char c : kBanner + kTwoLines + kDump)
                   pieces << QByteArray(1, c);
               return pieces;
           }() << 6;
    QTest::newRow("first line") << none << QByteArrayList{kDump + "\r\nA\r\nB"} << 1;
    QTest::newRow("second line") << none << QByteArrayList{"A\r\n" + kDump + "\r\nB"} << 2;
    QTest::newRow("fourth line, not yet ended") << none << QByteArrayList{kTwoLines + "C\r\n" + kDump} << 4;
    QTest::newRow("the first of two") << none << QByteArrayList{kDump + "\r\nA\r\nB\r\nC\r\n" + kDump} << 1;
    QTest::newRow("a longer line whose start decodes") << none << QByteArrayList{kDump + "ABCDEFGH\r\n"} << 1;
    QTest::newRow("31 bytes are no configuration")
        << none << QByteArrayList{kDump.left(31) + "\r\nA\r\nB\r\n"} << 0;
    // Unlike the third-line rule, this report needs content that decodes; length is not enough.
    QTest::newRow("32 bytes that do not decode")
        << none << QByteArrayList{bytes(32) + "\r\nA\r\nB\r\n" + bytes(5000)} << 0;
    QTest::newRow("a CR LF split across pieces is one break")
        << none << QByteArrayList{"A\r", "\n" + kDump} << 2;
    QTest::newRow("an earlier opening's line is forgotten")
        << QByteArrayList{kDump + "\r\n"} << QByteArrayList{kTwoLines} << 0;
    QTest::newRow("counted from this opening")
        << QByteArrayList{"boot 1\r\nboot 2\r\nboot"} << QByteArrayList{"A\r\n" + kDump} << 2;
}

void TestSerialLog::misplacedDump()
{
    QFETCH(QByteArrayList, earlier);
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, line);

    SerialLog log;
    for (const QByteArray &opening : earlier) {
        log.portOpened();
        log.append(opening);
    }
    log.portOpened();
    for (const QByteArray &piece : pieces)
        log.append(piece);
    // Lines are numbered from 1, so 0 is free to mean none.
    QCOMPARE(log.misplacedDumpLine().value_or(0), qsizetype(line));
}

void TestSerialLog::misplacedDumpNote()
{
    SerialLog log;
    log.portOpened();
    log.append(kTwoLines);
    QCOMPARE(log.misplacedDumpLine(), std::nullopt);
    log.portOpened();
    log.append(kBanner + kTwoLines + kDump);
    QCOMPARE(log.misplacedDumpLine(), std::optional<qsizetype>(6));
    // The line that a time-out message gains for it.
    const BoardFault noDump{.kind = BoardFault::Kind::NoDump,
                            .port = QStringLiteral("/dev/ttyUSB0"),
                            .note = BoardFault::Note::MisplacedDump,
                            .dumpLine = int(*log.misplacedDumpLine())};
    QCOMPARE(BoardWords::fault(noDump),
             BoardWords::noCommunication(QStringLiteral("/dev/ttyUSB0"))
                 + QStringLiteral("\nA configuração da placa chegou como linha 6. Um servidor serial pode estar "
                                  "enviando um banner antes dela: veja Placas remotas."));
}

void TestSerialLog::firstConfigurationBehindAServer_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArray>("dump"); // empty: none

    const QByteArray none;
    // Longer than 32 bytes, so only a check of its content can keep it from being taken as the
    // dump.
    const QByteArray site = "Repetidora PY2ABC - Serra do Mar - 145.310 MHz\r\n";
    QTest::newRow("no banner") << QByteArrayList{kTwoLines + kDump + "\r\n"} << kDump;
    QTest::newRow("Debian's banner") << QByteArrayList{kBanner + kTwoLines + kDump + "\r\n"} << kDump;
    QTest::newRow("a banner line that decodes no further than 32 bytes")
        << QByteArrayList{kBanner + site + kTwoLines + kDump + "\r\n"} << kDump;
    QTest::newRow("three banner lines of 40 bytes")
        << QByteArrayList{bytes(40, 'A') + "\r\n" + bytes(40, 'B') + "\r\n" + bytes(40, 'C') + "\r\n" + kTwoLines
                          + kDump}
        << kDump;
    QTest::newRow("the banner and the greeting byte by byte") << [&] {
        QByteArrayList pieces;
        for (const char c : kBanner + site + kTwoLines + kDump)
            pieces << QByteArray(1, c);
        return pieces;
    }() << kDump;
    // Only the 32 configuration bytes come back here, whereas the third-line rule hands over all
    // 40.
    QTest::newRow("a longer line: its configuration string")
        << QByteArrayList{kTwoLines + kDump + "ABCDEFGH\r\n"} << kDump;
    QTest::newRow("31 bytes are not yet one") << QByteArrayList{kBanner + kDump.left(31)} << none;
    QTest::newRow("lines that do not decode are never the dump")
        << QByteArrayList{kBanner + site + bytes(5000) + "\r\n"} << none;
    QTest::newRow("the first of two") << QByteArrayList{kDump + "\r\n" + buildConfigString(ConfigPlaca{.beep = 3})}
                                      << kDump;
}

// Behind a serial server the dump is the first line that holds a
// configuration, whatever number and length of lines came before it.
void TestSerialLog::firstConfigurationBehindAServer()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArray, dump);

    SerialLog log(SerialLog::Rule::FirstConfiguration);
    log.append("an earlier opening's " + kDump + "\r\n");
    log.portOpened();
    // Opening the port resets what was received but must keep the rule given to the constructor.
    QCOMPARE(log.rule(), SerialLog::Rule::FirstConfiguration);
    for (const QByteArray &piece : pieces)
        log.append(piece);
    QCOMPARE(log.dumpLine().value_or(QByteArray()), dump);
}

// No application object is needed, as the bytes are handed over directly and no event loop or port
// is involved.
QTEST_APPLESS_MAIN(TestSerialLog)

#include "tst_seriallog.moc"
