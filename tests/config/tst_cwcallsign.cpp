// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfields.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "tests/support/testdata.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks which parts of a callsign cannot be sent in Morse and how its bytes are made readable.
// The first table gives raw bytes straight to cwUnsendable and readableCallsign, including bytes
// that are not valid UTF-8. The second starts from typed text and lets the field builder prepare
// the bytes first, which changes the result for lower-case letters. The last test checks how the
// callsign is cut out of a whole configuration string.
class TestCwCallsign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unsendable_data();
    void unsendable();
    void theBuildersBytes_data();
    void theBuildersBytes();
    void fieldOfAString();
};

void TestCwCallsign::unsendable_data()
{
    QTest::addColumn<QByteArray>("callsign");
    QTest::addColumn<QStringList>("unsendable");
    QTest::addColumn<QString>("readable");

    QTest::newRow("empty") << QByteArray() << QStringList{} << u""_s;
    QTest::newRow("letters and digits") << QByteArray("PY2ABC") << QStringList{} << u"PY2ABC"_s;
    QTest::newRow("every sign Morse has")
        << QByteArray("AZ09/.,?=-") << QStringList{} << u"AZ09/.,?=-"_s;
    // Only trailing blanks are dropped from the readable form; the leading one stays.
    QTest::newRow("blanks separate words; padding is dropped")
        << QByteArray(" PY2 ABC  ") << QStringList{} << u" PY2 ABC"_s;
    // Unsendable characters are listed in order of first appearance, so the second ç adds nothing
    // to the list but still shows in the readable text. The literals are split because 2 and B
    // would otherwise extend the hexadecimal escapes.
    QTest::newRow("accented letters, each once")
        << QByteArray("P\xc3\xa7" "2\xc3\xa3" "B \xc3\xa9\xc3\xa7") << QStringList{u"ç"_s, u"ã"_s, u"é"_s}
        << u"Pç2ãB éç"_s;
    QTest::newRow("lower case is not what the board gets")
        << QByteArray("py2abc") << QStringList{u"p"_s, u"y"_s, u"a"_s, u"b"_s, u"c"_s} << u"py2abc"_s;
    QTest::newRow("ASCII without a Morse sign")
        << QByteArray("PY2#A_B+") << QStringList{u"#"_s, u"_"_s, u"+"_s} << u"PY2#A_B+"_s;
    // A control byte is shown by the Unicode picture at U+2400 plus its value: tab, 9, gives
    // U+2409. The length 5 keeps the NUL and the C after it.
    QTest::newRow("tab and NUL as pictures")
        << QByteArray("A\tB\0C", 5) << QStringList{u"\u2409"_s, u"\u2400"_s} << u"A\u2409B\u2400C"_s;
    QTest::newRow("DEL as its picture") << QByteArray("A\x7f") << QStringList{u"\u2421"_s} << u"A\u2421"_s;
    // \xE7 would open a three-byte sequence, but A cannot continue it. Just that byte is escaped,
    // and A is read as a letter of its own.
    QTest::newRow("a Latin-1 byte is no UTF-8")
        << QByteArray("PY\xe7" "A") << QStringList{u"\\xE7"_s} << u"PY\\xE7A"_s;
    QTest::newRow("a sequence cut short")
        << QByteArray("A\xc3") << QStringList{u"\\xC3"_s} << u"A\\xC3"_s;
    // A lenient decoder would read these bytes as a slash, which Morse has; here each byte is
    // refused separately.
    QTest::newRow("an overlong form")
        << QByteArray("\xc0\xaf") << QStringList{u"\\xC0"_s, u"\\xAF"_s} << u"\\xC0\\xAF"_s;
    QTest::newRow("a surrogate's bytes")
        << QByteArray("\xed\xa0\x80") << QStringList{u"\\xED"_s, u"\\xA0"_s, u"\\x80"_s} << u"\\xED\\xA0\\x80"_s;
    // Outside the basic plane, so two UTF-16 units in a QString, yet it has to be listed as one
    // entry.
    QTest::newRow("four-byte character") << QByteArray("A\xf0\x9f\x93\xbb") << QStringList{u"📻"_s} << u"A📻"_s;
}

void TestCwCallsign::unsendable()
{
    QFETCH(QByteArray, callsign);
    QFETCH(QStringList, unsendable);
    QFETCH(QString, readable);

    QCOMPARE(cwUnsendable(callsign), unsendable);
    QCOMPARE(readableCallsign(callsign), readable);
}

// What a user types goes to the board capitalised, so lower case letters
// are sendable there.
void TestCwCallsign::theBuildersBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("unsendable");

    QTest::newRow("lower case") << u"py2abc/m"_s << QStringList{};
    QTest::newRow("the window's example") << u"Pç2ãB é"_s << QStringList{u"ç"_s, u"ã"_s, u"é"_s};
    // Together with the row above this shows that accents are unsendable in either case, and that
    // the builder leaves ç, ã and é in lower case.
    QTest::newRow("upper case accents") << u"PYÇÃ"_s << QStringList{u"Ç"_s, u"Ã"_s};
}

void TestCwCallsign::theBuildersBytes()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, unsendable);

    const ConfigPlaca config = with([&](ConfigPlaca &c) { c.indicativo = typed.toUtf8(); });
    // The bytes tested are the builder's, padding included. The lookup result is dereferenced
    // unchecked, so the field table must keep an entry named indicativo.
    QCOMPARE(cwUnsendable(buildConfigField(*findConfigField(u"indicativo"), config)), unsendable);
}

void TestCwCallsign::fieldOfAString()
{
    // The callsign is the first ten bytes with its padding, so PY2ABC comes with four blanks.
    // Shorter input gives whatever is there, down to nothing.
    const QByteArray s = buildConfigString(boardExample());
    QCOMPARE(callsignField(s), QByteArrayView("PY2ABC    "));
    QCOMPARE(callsignField("PY2"), QByteArrayView("PY2"));
    QCOMPARE(callsignField(""), QByteArrayView(""));
}

QTEST_APPLESS_MAIN(TestCwCallsign)
#include "tst_cwcallsign.moc"
