// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/logstore.h"
#include "link/logwrap.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Includes the last line, which is still open and may be empty, so the list has at least one entry
// even for an empty log.
QStringList linesOf(const LogStore &store)
{
    QStringList lines;
    for (qint64 i = 0; i < store.lineCount(); ++i)
        lines.append(store.lineText(i));
    return lines;
}

// "<clear>" is "Limpar"; "<mark>text" a line of the program's own.
void feed(LogStore &store, const QByteArrayList &pieces)
{
    for (const QByteArray &piece : pieces) {
        // "<clear>" must be the whole piece, while "<mark>" is a prefix of six bytes with the
        // mark's text after it. Other pieces go in as raw bytes, empty ones too.
        if (piece == "<clear>")
            store.clear();
        else if (piece.startsWith("<mark>"))
            store.appendMark(QString::fromUtf8(piece.mid(6)));
        else
            store.append(piece);
    }
}

// What an undecodable sequence reads as. It is one UTF-16 unit and one character, so it counts the
// same either way.
const QString kBad = QStringLiteral("\uFFFD");

} // namespace

// The store is tested first for lines, decoding and positions, then LogWrap on top of it, which
// works out the rows those lines take at a given width.
class TestLogStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void cutAnywhereGivesTheSameLines_data();
    void cutAnywhereGivesTheSameLines();
    void validUtf8ReadsAsQtDecodesIt();
    void tenMegabyteLine_data();
    void tenMegabyteLine();
    void textBetweenPositions();
    void savedText();
    void wrapFindsEveryRow();
    void wrapKeepsUpWithAGrowingLine();
    void trailingBlanksHangPastTheWidth();
    void marks_data();
    void marks();
};

// A break closes a line and opens the next, so n breaks give n + 1 lines. How the bytes were split
// into pieces must not show.
void TestLogStore::lines_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty log: one empty line") << QByteArrayList{} << QStringList{QString()};
    QTest::newRow("LF") << QByteArrayList{"a\nb"} << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CR") << QByteArrayList{"a\rb"} << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CR LF is one break") << QByteArrayList{"a\r\nb"} << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("LF CR is two") << QByteArrayList{"a\n\rb"} << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("CR CR is two") << QByteArrayList{"a\r\rb"} << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("final break leaves an empty last line") << QByteArrayList{"a\r\n"} << QStringList{u"a"_s, u""_s};
    // The CR ends "a" at once, without waiting for what follows. The LF that opens the next piece
    // belongs to it and adds nothing; the same happens after "b", which leaves one empty last
    // line.
    QTest::newRow("CR LF split across pieces") << QByteArrayList{"a\r", "\nb\r", "\n"} << QStringList{u"a"_s, u"b"_s, u""_s};
    // An empty piece between the two must not make the store forget the CR.
    QTest::newRow("CR then LF after empty pieces") << QByteArrayList{"a\r", "", "\nb"} << QStringList{u"a"_s, u"b"_s};
    // The LF completes the first CR, then the second CR is a break of its own: "a", an empty line,
    // "b".
    QTest::newRow("CR piece, LF CR piece") << QByteArrayList{"a\r", "\n\r", "b"} << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("lone breaks") << QByteArrayList{"\n", "\n", "\r"} << QStringList{u""_s, u""_s, u""_s, u""_s};
    // The length is given because the literal would otherwise end at its NUL.
    QTest::newRow("NUL and controls stay in the line")
        << QByteArrayList{QByteArray("a\0b\x1b\x7f\t", 6)}
        << QStringList{u"a"_s + QChar(0) + u"b\x1b\x7f\t"_s};
    QTest::newRow("a character split across pieces")
        << QByteArrayList{"\xe2", "\x82", "\xac!"} << QStringList{u"\u20ac!"_s};
    QTest::newRow("four bytes split one by one")
        << QByteArrayList{"\xf0", "\x9f", "\x98", "\x80"} << QStringList{u"\U0001F600"_s};
    // E2 82 is the start of a three-byte character, and such a start counts as one bad character,
    // not two. The "x" that cuts it short is kept.
    QTest::newRow("truncated sequence then ASCII in the next piece")
        << QByteArrayList{"\xe2\x82", "x"} << QStringList{kBad + u"x"_s};
    QTest::newRow("truncated sequence ended by a break in the next piece")
        << QByteArrayList{"\xc3", "\r\n\xa7"} << QStringList{kBad, kBad};
    QTest::newRow("stray continuation bytes, one each")
        << QByteArrayList{"\x80", "\x80"} << QStringList{kBad + kBad};
    // A0 cannot follow ED, so ED is bad alone and the two bytes after it are strays: three in all.
    // The split between the pieces must not change that.
    QTest::newRow("surrogate encoded: three bytes, three characters")
        << QByteArrayList{"\xed\xa0", "\x80"} << QStringList{kBad + kBad + kBad};
    QTest::newRow("overlong slash") << QByteArrayList{"\xc0\xaf"} << QStringList{kBad + kBad};
    // F4 may be followed by 8F at most, so with 90 the lead stands alone and the other three bytes
    // are strays.
    QTest::newRow("past U+10FFFF") << QByteArrayList{"\xf4\x90\x80\x80"} << QStringList{kBad + kBad + kBad + kBad};
    // C3 cannot continue E2, but it is not lost: it starts a character of its own and takes A7
    // with it.
    QTest::newRow("lead cut short by another lead") << QByteArrayList{"\xe2", "\xc3\xa7"}
                                                   << QStringList{kBad + u"\u00e7"_s};
    QTest::newRow("0xFF and 0xFE") << QByteArrayList{"\xff\xfe"} << QStringList{kBad + kBad};
    QTest::newRow("BOM kept") << QByteArrayList{"\xef\xbb\xbfx"} << QStringList{u"\uFEFFx"_s};

    QTest::newRow("Limpar empties the log") << QByteArrayList{"a\r\nb", "<clear>"} << QStringList{QString()};
    // Clearing drops the text but not the memory of the CR: the LF that arrives later still
    // belongs to it, so "b" is on the first line, not the second.
    QTest::newRow("Limpar, then the LF of a CR LF cut by it")
        << QByteArrayList{"a\r", "<clear>", "\nb"} << QStringList{u"b"_s};
    QTest::newRow("Limpar mid-line") << QByteArrayList{"abc", "<clear>", "def\r\ng"} << QStringList{u"def"_s, u"g"_s};
    // Half a character, in contrast, is dropped by clearing. A7 then arrives as a stray: one bad
    // character, neither a whole "ç" nor two bad ones.
    QTest::newRow("Limpar between halves of a character")
        << QByteArrayList{"\xc3", "<clear>", "\xa7"} << QStringList{kBad};
}

void TestLogStore::lines()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QStringList, lines);
    LogStore store;
    feed(store, pieces);
    QCOMPARE(linesOf(store), lines);
    // Length is in characters, not UTF-16 units: U+1F600 takes two units in the QString but has
    // length 1.
    for (qint64 i = 0; i < store.lineCount(); ++i)
        QCOMPARE(store.lineLength(i), QStringView(lines.at(i)).toUcs4().size());
}

void TestLogStore::cutAnywhereGivesTheSameLines_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("breaks") << QByteArray("ab\r\ncd\n\ref\r\r\n\n");
    // Whole characters of two, three and four bytes, a cut-off one, a surrogate and a stray FF. It
    // ends on a lone C3, so the open line finishes with an incomplete character.
    QTest::newRow("multi-byte and invalid") << QByteArray("\xc3\xa7\xe2\x82\xac\xf0\x9f\x98\x80\xe2\x82x\xed\xa0\x80\xff\r\n\xc3");
    QTest::newRow("controls") << QByteArray("\x01\x02\x1b[0m\x7f\0z", 10);
}

void TestLogStore::cutAnywhereGivesTheSameLines()
{
    QFETCH(QByteArray, stream);
    LogStore whole;
    // The stream added in one piece is the measure for the rest; whether that reading is itself
    // right is for lines() to show.
    whole.append(stream);
    const QStringList expected = linesOf(whole);
    // Every pair of cut points.
    for (qsizetype i = 0; i <= stream.size(); ++i) {
        // j starts at i and both reach the end, so pieces may be empty. A stream of n bytes gives
        // (n + 1)(n + 2) / 2 pairs: 66 for the ten bytes of "controls".
        for (qsizetype j = i; j <= stream.size(); ++j) {
            LogStore cut;
            cut.append(stream.first(i));
            cut.append(stream.sliced(i, j - i));
            cut.append(stream.sliced(j));
            QVERIFY2(linesOf(cut) == expected, qPrintable(QStringLiteral("cut at %1 and %2").arg(i).arg(j)));
            // Bytes are counted as they came in, breaks and undecodable ones included.
            QCOMPARE(cut.byteCount(), stream.size());
        }
    }
}

void TestLogStore::validUtf8ReadsAsQtDecodesIt()
{
    const QString text = QStringLiteral("Configuração ção €uro 😀 ação\tfim");
    LogStore store;
    store.append(text.toUtf8());
    QCOMPARE(store.lineText(0), text);
    QCOMPARE(store.lineLength(0), text.toUcs4().size());
    // Positions count characters and the end is left out. Characters 20 to 22 are "o", a space and
    // the emoji: three characters but four UTF-16 units, so the expected text is cut from the
    // UCS-4 form.
    QCOMPARE(store.lineText(0, 20, 23), QString::fromUcs4(text.toUcs4().mid(20, 3).constData(), 3));
}

void TestLogStore::tenMegabyteLine_data()
{
    QTest::addColumn<QByteArray>("unit"); // repeated to 10 MB
    QTest::addColumn<QString>("unitText");
    QTest::newRow("ASCII") << QByteArray("0123456789") << QStringLiteral("0123456789");
    QTest::newRow("two-byte characters") << QByteArray("\xc3\xa7") << QStringLiteral("ç");
    // Seven bytes that read as four characters, so a position in the line cannot be turned into a
    // byte offset by a fixed factor.
    QTest::newRow("mixed widths and invalid bytes")
        << QByteArray("a\xe2\x82\xac\xff\xc3\xa7") << QStringLiteral("a€\uFFFDç");
}

void TestLogStore::tenMegabyteLine()
{
    QFETCH(QByteArray, unit);
    QFETCH(QString, unitText);
    // Whole units only: 10 << 20 is 10485760 bytes, which holds the seven-byte unit 1497965 times,
    // so that line has 5991860 characters.
    const qint64 repeats = (10 << 20) / unit.size();
    const qint64 unitChars = unitText.size(); // all in the basic plane
    LogStore store;
    store.append("A\r\n");
    // In pieces that cut characters.
    QByteArray stream = unit.repeated(repeats);
    // 4093 is not a multiple of 2, 7 or 10, so the cuts fall at changing places in the unit, often
    // inside a character. The last piece is whatever is left.
    for (qsizetype at = 0; at < stream.size(); at += 4093)
        store.append(QByteArrayView(stream).sliced(at, std::min<qsizetype>(4093, stream.size() - at)));
    QCOMPARE(store.lineCount(), 2);
    QCOMPARE(store.lineLength(1), repeats * unitChars);

    // Any stretch of it, without reading it from its start.
    for (const qint64 unitIndex : {qint64(0), qint64(1), repeats / 3, repeats - 2}) {
        // With the last index, repeats - 2, the two units read end exactly at the end of the line.
        const qint64 from = unitIndex * unitChars;
        QCOMPARE(store.lineText(1, from, from + 2 * unitChars), unitText + unitText);
        // Starts one character into the unit and runs over into the next: for the mixed unit, the
        // last three characters and then "a".
        QCOMPARE(store.lineText(1, from + 1, from + 1 + unitChars),
                 (unitText + unitText).mid(1, unitChars));
    }

    // Once ended, the line reads the same.
    store.append("\r\nB");
    QCOMPARE(store.lineCount(), 3);
    // The break that closes the line must not add to its length.
    QCOMPARE(store.lineLength(1), repeats * unitChars);
    const qint64 middle = (repeats / 2) * unitChars;
    QCOMPARE(store.lineText(1, middle, middle + unitChars), unitText);
    QCOMPARE(store.lineText(2), QStringLiteral("B"));
    // Three bytes of "A" and its CR LF come before the long line, three of CR LF and "B" after it.
    QCOMPARE(store.byteCount(), 3 + stream.size() + 3);
}

void TestLogStore::textBetweenPositions()
{
    LogStore store;
    store.append("0123456789\r\nabc\r\n\xc3\xa7xyz");
    QCOMPARE(store.text({0, 8}, {2, 2}, u"\n"), QStringLiteral("89\nabc\nçx"));
    QCOMPARE(store.text({2, 2}, {0, 8}, u"\n"), QStringLiteral("89\nabc\nçx")); // either order
    QCOMPARE(store.text({1, 1}, {1, 2}, u"\n"), QStringLiteral("b"));
    // end() lies after the last character of the open line, so this is the entire log.
    QCOMPARE(store.text({0, 0}, store.end(), u"|"), QStringLiteral("0123456789|abc|çxyz"));
    // {1, 3} is just past "abc" and {2, 0} the start of the next line, so only the break lies
    // between them.
    QCOMPARE(store.text({1, 3}, {2, 0}, u"\n"), QStringLiteral("\n")); // just the break
}

void TestLogStore::savedText()
{
    LogStore store;
    // This piece ends in a CR and the next starts with its LF, so the two must be saved as one
    // break.
    store.append(QByteArray("a\rb\nc\r", 6));
    store.append(QByteArray("\n\x01\0\xff\xc3\xa7\r\n", 9));
    // CR, LF and CR LF are each written as the break asked for. The FF is saved as the three bytes
    // of U+FFFD, while control bytes stay as they are. The length of 19 includes the literal's
    // closing NUL, as the 9 above does: it is the content of the open last line.
    QCOMPARE(store.utf8Text("\r\n"), QByteArray("a\r\nb\r\nc\r\n\x01\0\xef\xbf\xbd\xc3\xa7\r\n", 19));
    store.clear();
    QCOMPARE(store.utf8Text("\r\n"), QByteArray());
    store.append("z");
    // The last line is still open, so no break is added after it.
    QCOMPARE(store.utf8Text("\r\n"), QByteArray("z"));
}

void TestLogStore::wrapFindsEveryRow()
{
    // Lines of many lengths over several blocks of the index.
    LogStore store;
    // The lengths are kept here too, so the expected rows come from plain arithmetic and not from
    // the store.
    QList<qint64> lengths;
    // Three full blocks and 17 lines of a fourth, so searches cross block borders and end in a
    // part-filled one.
    for (int i = 0; i < 3 * int(LogWrap::kBlockLines) + 17; ++i) {
        // 37 and 101 have no common factor, so 101 lines in a row have all the lengths from 0 to
        // 100, in mixed order: 0, 37, 74, 10.
        const qint64 length = (i * 37) % 101;
        lengths.append(length);
        store.append(QByteArray(length, 'x') + (i % 2 ? "\r\n" : "\n"));
    }
    lengths.append(0); // the empty last line
    LogWrap wrap(store);
    // One LogWrap serves for all widths, so a new width has to replace what was worked out for the
    // last.
    for (const int columns : {1, 10, 40, 100}) {
        wrap.setColumns(columns);
        qint64 row = 0;
        for (qint64 line = 0; line < lengths.size(); ++line) {
            // Rounded up, and at least one: at 40 columns, 74 characters take (74 + 39) / 40 = 2
            // rows, and an empty line still takes 1.
            const qint64 rows = std::max<qint64>(1, (lengths[line] + columns - 1) / columns);
            QCOMPARE(wrap.rowsOf(line), rows);
            QCOMPARE(wrap.firstRowOf(line), row);
            // rowAt goes the other way, from a row of the log to a line and the row within it. The
            // first and last rows of the line are tried, where an error of one would show.
            QCOMPARE(wrap.rowAt(row), (LogRow{line, 0}));
            QCOMPARE(wrap.rowAt(row + rows - 1), (LogRow{line, rows - 1}));
            row += rows;
        }
        QCOMPARE(wrap.rowCount(), row);
    }
}

void TestLogStore::wrapKeepsUpWithAGrowingLine()
{
    LogStore store;
    // Made while the log is empty, so what follows depends on sync() after text is added and on
    // reset() after the log is cleared.
    LogWrap wrap(store);
    wrap.setColumns(10);
    QCOMPARE(wrap.rowCount(), 1);
    store.append("0123456789AB");
    wrap.sync();
    QCOMPARE(wrap.rowCount(), 2);
    QCOMPARE(wrap.rowAt(1), (LogRow{0, 1}));
    store.append("\r");
    wrap.sync();
    store.append("\nxyz");
    wrap.sync();
    QCOMPARE(wrap.rowCount(), 3);
    QCOMPARE(wrap.rowAt(2), (LogRow{1, 0}));
    store.clear();
    wrap.reset();
    QCOMPARE(wrap.rowCount(), 1);
}

void TestLogStore::trailingBlanksHangPastTheWidth()
{
    LogStore store;
    store.append("abc       \r\n          \r\n  x  y   \r\n\xc3\xa7  ");
    QCOMPARE(store.trailingBlanks(0), 7);
    // A line of nothing but blanks counts them all.
    QCOMPARE(store.trailingBlanks(1), 10);
    QCOMPARE(store.trailingBlanks(2), 3);
    QCOMPARE(store.trailingBlanks(3), 2);
    LogWrap wrap(store);
    wrap.setColumns(4);
    // The rows are worked out without the trailing blanks: 3 characters fit in 4 columns, where
    // the full 10 would take 3 rows.
    QCOMPARE(wrap.rowsOf(0), 1); // "abc" and hanging blanks
    QCOMPARE(wrap.rowsOf(1), 1); // blanks only: one row, as an empty line
    // Six characters are left once the 3 trailing blanks are taken off, so 2 rows; the blanks
    // before "y" count.
    QCOMPARE(wrap.rowsOf(2), 2); // "  x  y": blanks inside do wrap
    QCOMPARE(wrap.rowsOf(3), 1);
    QCOMPARE(store.lineText(0), QStringLiteral("abc       ")); // kept, only not wrapped
}

// "marks" holds the numbers of the lines that are marks, and "saved" what utf8Text() gives with CR
// LF as the break.
void TestLogStore::marks_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<qint64>>("marks");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("into an empty log") << QByteArrayList{"<mark>aberta"} << QStringList{u"aberta"_s, QString()}
                                       << QList<qint64>{0} << QByteArray("aberta\r\n");
    // The mark needs a line to itself, so "ab" is ended for it, and the saved text has a break
    // there that was not in the pieces. What comes next starts a new line.
    QTest::newRow("ends an open line") << QByteArrayList{"ab", "<mark>M", "cd\r\n"}
                                       << QStringList{u"ab"_s, u"M"_s, u"cd"_s, QString()} << QList<qint64>{1}
                                       << QByteArray("ab\r\nM\r\ncd\r\n");
    QTest::newRow("after a whole line") << QByteArrayList{"ab\n", "<mark>M", "cd"}
                                        << QStringList{u"ab"_s, u"M"_s, u"cd"_s} << QList<qint64>{1}
                                        << QByteArray("ab\r\nM\r\ncd");
    // The LF belongs to the CR before the mark: no empty line.
    QTest::newRow("between CR and LF") << QByteArrayList{"ab\r", "<mark>M", "\ncd"}
                                       << QStringList{u"ab"_s, u"M"_s, u"cd"_s} << QList<qint64>{1}
                                       << QByteArray("ab\r\nM\r\ncd");
    // The first LF still belongs to the CR before the mark; the second is a break of its own and
    // gives the empty line.
    QTest::newRow("between CR and LF, then a break")
        << QByteArrayList{"ab\r", "<mark>M", "\n\ncd"} << QStringList{u"ab"_s, u"M"_s, QString(), u"cd"_s}
        << QList<qint64>{1} << QByteArray("ab\r\nM\r\n\r\ncd");
    QTest::newRow("two in a row") << QByteArrayList{"<mark>um", "<mark>dois"}
                                  << QStringList{u"um"_s, u"dois"_s, QString()} << QList<qint64>{0, 1}
                                  << QByteArray("um\r\ndois\r\n");
    // Controls in a mark become visible symbols, CR as U+240D and DEL as U+2421, so a mark stays
    // one line. Text from the log's own pieces keeps its raw controls.
    QTest::newRow("breaks and controls in the text stay in its line")
        << QByteArrayList{"<mark>a\r\nb\x1b\x7f", "x"} << QStringList{u"a\u240d\u240ab\u241b\u2421"_s, u"x"_s}
        << QList<qint64>{0} << QString(u"a\u240d\u240ab\u241b\u2421\r\nx"_s).toUtf8();
    QTest::newRow("accents") << QByteArrayList{"<mark>Conexão", "ç"} << QStringList{u"Conexão"_s, u"ç"_s}
                             << QList<qint64>{0} << QByteArray("Conex\xc3\xa3o\r\n\xc3\xa7");
    QTest::newRow("cleared with the rest") << QByteArrayList{"a", "<mark>M", "<clear>", "b"} << QStringList{u"b"_s}
                                           << QList<qint64>{} << QByteArray("b");
    // One byte is left below the limit, and "ç" needs two. Cutting at the limit itself would leave
    // half a character, so the mark ends one byte short of it.
    const QByteArray longMark = QByteArray(LogStore::kMaxMarkBytes - 1, 'x') + "çç";
    QTest::newRow("long text cut at a whole character")
        << QByteArrayList{"<mark>" + longMark} << QStringList{QString(LogStore::kMaxMarkBytes - 1, u'x'), QString()}
        << QList<qint64>{0} << QByteArray(LogStore::kMaxMarkBytes - 1, 'x') + "\r\n";
}

void TestLogStore::marks()
{
    QFETCH(QByteArrayList, pieces);
    LogStore store;
    feed(store, pieces);
    QTEST(linesOf(store), "lines");
    QList<qint64> marks;
    // Goes one past the last line: asking about a line that does not exist must answer no.
    for (qint64 line = 0; line < store.lineCount() + 1; ++line) {
        if (store.isMark(line))
            marks.append(line);
    }
    QTEST(marks, "marks");
    QTEST(store.utf8Text("\r\n"), "saved");
    // The rows follow the lines, marks and all.
    LogWrap wrap(store);
    // (length + 2) / 3 rounds up for 3 columns: "aberta" takes 2 rows and the empty line after it
    // 1. The full length will do here because no line in these rows ends in blanks.
    wrap.setColumns(3);
    qint64 rows = 0;
    for (qint64 line = 0; line < store.lineCount(); ++line)
        rows += std::max<qint64>(1, (store.lineLength(line) + 2) / 3);
    QCOMPARE(wrap.rowCount(), rows);
}

QTEST_GUILESS_MAIN(TestLogStore)
#include "tst_logstore.moc"
