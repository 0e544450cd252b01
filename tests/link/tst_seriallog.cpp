// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/seriallog.h"
#include "config/configstring.h"
#include "tests/support/testdata.h"

#include <QTest>

namespace {

// The factory settings, as a board that was never set up dumps them.
const QByteArray kDump = buildConfigString(ConfigPlaca{});
const QByteArray kTwoLines = QByteArrayLiteral("NORVEK\r\nv1.0\r\n");

QByteArray bytes(qsizetype count, char fill = 'X')
{
    return QByteArray(count, fill);
}

// Lines of the shown text as a window counts them: the empty last line left
// by a final break does not count.
qsizetype shownLines(const QString &shown)
{
    if (shown.isEmpty())
        return 0;
    return shown.count(QLatin1Char('\n')) + (shown.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

} // namespace

class TestSerialLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lines_data();
    void lines();
    void shownText_data();
    void shownText();
    void dumpTakenOnlyOnceComplete_data();
    void dumpTakenOnlyOnceComplete();
    void dumpCountsFromTheLatestOpening_data();
    void dumpCountsFromTheLatestOpening();
    void misplacedDump_data();
    void misplacedDump();
    void misplacedDumpNote();
};

// The rows below cut the dump at fixed offsets of a 32-byte string.
void TestSerialLog::initTestCase()
{
    QCOMPARE(kDump.size(), TamanhoStringConfig);
}

void TestSerialLog::lines_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<qsizetype>("lineCount");
    QTest::addColumn<QByteArray>("dump"); // empty: none

    const QByteArray none;
    QTest::newRow("empty log") << QByteArrayList{} << qsizetype(0) << none;
    QTest::newRow("empty pieces") << QByteArrayList{"", ""} << qsizetype(0) << none;
    QTest::newRow("unended line counts") << QByteArrayList{"a"} << qsizetype(1) << none;
    QTest::newRow("LF ends a line") << QByteArrayList{"a\nb\n"} << qsizetype(2) << none;
    QTest::newRow("CR ends a line") << QByteArrayList{"a\rb\r"} << qsizetype(2) << none;
    QTest::newRow("CR LF is one break") << QByteArrayList{"a\r\nb\r\n"} << qsizetype(2) << none;
    QTest::newRow("LF CR is two breaks") << QByteArrayList{"a\n\rb"} << qsizetype(3) << none;
    QTest::newRow("CR CR is two breaks") << QByteArrayList{"a\r\rb"} << qsizetype(3) << none;
    QTest::newRow("CR LF split across pieces is one break")
        << QByteArrayList{"a\r", "\nb\r", "\nc"} << qsizetype(3) << none;
    QTest::newRow("a lone break is one empty line") << QByteArrayList{"\r\n"} << qsizetype(1) << none;
    QTest::newRow("empty lines inside count") << QByteArrayList{"\r\n\r\nc"} << qsizetype(3) << none;
    QTest::newRow("empty last line does not count")
        << QByteArrayList{"a\r\nb\r\n", "c\r\n"} << qsizetype(3) << none;
    QTest::newRow("NUL ends no line") << QByteArrayList{QByteArray("a\0b\r\nc", 6)} << qsizetype(2)
                                      << none;

    QTest::newRow("dump as third line") << QByteArrayList{kTwoLines + kDump + "\r\n"} << qsizetype(3)
                                        << kDump;
    QTest::newRow("dump as third line, not yet ended") << QByteArrayList{kTwoLines + kDump}
                                                       << qsizetype(3) << kDump;
    QTest::newRow("dump with LF line ends") << QByteArrayList{"A\nB\n" + kDump + "\n"} << qsizetype(3)
                                            << kDump;
    QTest::newRow("dump with CR line ends") << QByteArrayList{"A\rB\r" + kDump + "\r"} << qsizetype(3)
                                            << kDump;
    QTest::newRow("dump after CR LF split across pieces")
        << QByteArrayList{"A\r", "\nB\r", "\n" + kDump} << qsizetype(3) << kDump;
    QTest::newRow("dump in pieces") << QByteArrayList{kTwoLines, kDump.left(5), kDump.mid(5, 26),
                                                      kDump.mid(31) + "\r"}
                                    << qsizetype(3) << kDump;
    QTest::newRow("lines after the dump leave it alone")
        << QByteArrayList{kTwoLines + kDump + "\r\nD\r\n", "E"} << qsizetype(5) << kDump;
    QTest::newRow("third line of 31 bytes is never taken")
        << QByteArrayList{kTwoLines + bytes(31) + "\r\n" + kDump + "\r\n"} << qsizetype(4) << none;
    QTest::newRow("third line of 32 bytes") << QByteArrayList{kTwoLines + bytes(32) + "\r\n"}
                                            << qsizetype(3) << bytes(32);
    QTest::newRow("third line of 40 bytes passed whole")
        << QByteArrayList{kTwoLines + kDump + "ABCDEFGH\r\n"} << qsizetype(3) << kDump + "ABCDEFGH";
    QTest::newRow("third line of 5000 bytes passed whole")
        << QByteArrayList{kTwoLines + bytes(2500), bytes(2500, 'Y') + "\r\nD"} << qsizetype(4)
        << bytes(2500) + bytes(2500, 'Y');
    QTest::newRow("dump as first line") << QByteArrayList{kDump + "\r\nA\r\nB\r\n"} << qsizetype(3)
                                        << none;
    QTest::newRow("dump as second line") << QByteArrayList{"A\r\n" + kDump + "\r\nB\r\n"}
                                         << qsizetype(3) << none;
    QTest::newRow("dump as fourth line") << QByteArrayList{kTwoLines + "C\r\n" + kDump + "\r\n"}
                                         << qsizetype(4) << none;
    QTest::newRow("an empty first line moves the dump to the fourth line")
        << QByteArrayList{"\r\n" + kTwoLines + kDump + "\r\n"} << qsizetype(4) << none;
    QTest::newRow("NUL and invalid UTF-8 are raw bytes of the dump")
        << QByteArrayList{kTwoLines + QByteArray("N0CALL\0   ", 10) + kDump.mid(10, 21) + "\xff"}
        << qsizetype(3) << QByteArray("N0CALL\0   ", 10) + kDump.mid(10, 21) + "\xff";
    QTest::newRow("UTF-8 callsign counts in bytes")
        << QByteArrayList{kTwoLines + "PY2\xc3\xa7" "ABCDE" + kDump.mid(10)} << qsizetype(3)
        << "PY2\xc3\xa7" "ABCDE" + kDump.mid(10);
}

void TestSerialLog::lines()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(qsizetype, lineCount);
    QFETCH(QByteArray, dump);

    SerialLog log;
    for (const QByteArray &piece : pieces)
        log.append(piece);

    QCOMPARE(log.lineCount(), lineCount);
    QCOMPARE(log.dumpLine().has_value(), !dump.isEmpty());
    QCOMPARE(log.dumpLine().value_or(QByteArray()), dump);
}

void TestSerialLog::shownText_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain text") << QByteArrayList{"NORVEK"} << QStringLiteral("NORVEK");
    QTest::newRow("CR, LF and CR LF each one newline")
        << QByteArrayList{"a\rb\nc\r\nd"} << QStringLiteral("a\nb\nc\nd");
    QTest::newRow("LF CR is two newlines") << QByteArrayList{"a\n\rb"} << QStringLiteral("a\n\nb");
    QTest::newRow("CR LF split across pieces is one newline")
        << QByteArrayList{"a\r", "\nb"} << QStringLiteral("a\nb");
    QTest::newRow("NUL is shown and hides nothing")
        << QByteArrayList{QByteArray("a\0b", 3)} << QStringLiteral("a\u2400b");
    QTest::newRow("other controls are shown") << QByteArrayList{"\x01\x1b\x7f"}
                                              << QStringLiteral("\u2401\u241b\u2421");
    QTest::newRow("TAB is kept") << QByteArrayList{"a\tb"} << QStringLiteral("a\tb");
    QTest::newRow("invalid byte") << QByteArrayList{"a\xff" "b"} << QStringLiteral("a\ufffdb");
    QTest::newRow("cut sequence before a line break")
        << QByteArrayList{"a\xc3\r\nb"} << QStringLiteral("a\ufffd\nb");
    QTest::newRow("cut sequence at a piece's end before a line break")
        << QByteArrayList{"a\xc3", "\r\nb"} << QStringLiteral("a\ufffd\nb");
    QTest::newRow("cut sequence at a piece's end before a lone CR")
        << QByteArrayList{"a\xe2\x82", "\rc"} << QStringLiteral("a\ufffd\ufffd\nc");
    QTest::newRow("two-byte character split across pieces")
        << QByteArrayList{"Configura\xc3", "\xa7\xc3\xa3o"} << QStringLiteral("Configuração");
    QTest::newRow("three-byte character in three pieces")
        << QByteArrayList{"\xe2", "\x82", "\xac"} << QStringLiteral("€");
    QTest::newRow("a leading byte order mark is shown")
        << QByteArrayList{"\xef\xbb\xbf" "a"} << QStringLiteral("\ufeffa");
}

void TestSerialLog::shownText()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QString, shown);

    SerialLog log;
    QString all;
    for (const QByteArray &piece : pieces)
        all += log.append(piece);

    QCOMPARE(all, shown);
    // The shown text and the line logic must agree on where lines end.
    QCOMPARE(log.lineCount(), shownLines(shown));
}

void TestSerialLog::dumpTakenOnlyOnceComplete_data()
{
    QTest::addColumn<int>("pieceSize");

    QTest::newRow("byte by byte") << 1;
    QTest::newRow("pieces of 7") << 7;
    QTest::newRow("31 then the rest") << 31;
}

void TestSerialLog::dumpTakenOnlyOnceComplete()
{
    QFETCH(int, pieceSize);

    SerialLog log;
    log.append(kTwoLines);
    for (qsizetype at = 0; at < kDump.size(); at += pieceSize) {
        QVERIFY2(!log.dumpLine(), log.dumpLine().value_or(QByteArray()).constData());
        log.append(kDump.mid(at, pieceSize));
    }
    QCOMPARE(log.dumpLine().value_or(QByteArray()), kDump);
    QCOMPARE(log.lineCount(), qsizetype(3));
}

void TestSerialLog::dumpCountsFromTheLatestOpening_data()
{
    QTest::addColumn<QByteArrayList>("earlier"); // what earlier openings brought, one entry per opening
    QTest::addColumn<QByteArrayList>("pieces");  // what the latest opening brings
    QTest::addColumn<QByteArray>("dump");        // empty: none

    const QByteArray none;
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
    QString shown;
    QByteArray all;
    for (const QByteArray &opening : earlier) {
        log.portOpened();
        shown += log.append(opening);
        all += opening;
    }
    log.portOpened();
    QVERIFY(!log.dumpLine());
    for (const QByteArray &piece : pieces) {
        shown += log.append(piece);
        all += piece;
    }
    QCOMPARE(log.dumpLine().value_or(QByteArray()), dump);

    // The shown log goes on across openings as if they were one stream.
    SerialLog whole;
    QCOMPARE(shown, whole.append(all));
    QCOMPARE(log.lineCount(), whole.lineCount());
}

// Debian's ser2net banner, as it reaches the tool ahead of the board's lines.
const QByteArray kBanner = QByteArrayLiteral(
    "\r\nser2net port tcp,2000 device serialdev, /dev/ttyUSB0, 9600N81,local [9600N81] (Debian GNU/Linux)\r\n\r\n");

void TestSerialLog::misplacedDump_data()
{
    QTest::addColumn<QByteArrayList>("earlier"); // one entry per earlier opening
    QTest::addColumn<QByteArrayList>("pieces");  // what the latest opening brings
    QTest::addColumn<int>("line");               // 0: none

    const QByteArrayList none;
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
    QCOMPARE(log.misplacedDumpLine().value_or(0), qsizetype(line));
}

void TestSerialLog::misplacedDumpNote()
{
    SerialLog log;
    log.portOpened();
    log.append(kTwoLines);
    QCOMPARE(log.misplacedDumpNote(), QString());
    log.portOpened();
    log.append(kBanner + kTwoLines + kDump);
    QCOMPARE(log.misplacedDumpNote(),
             QStringLiteral("\nA configuração da placa chegou como linha 6. Um servidor serial pode estar enviando "
                            "um banner antes dela: veja Placas remotas."));
}

QTEST_APPLESS_MAIN(TestSerialLog)

#include "tst_seriallog.moc"
