// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/visibletext.h"

#include <QTest>

// Table-driven Qt Test cases for turning untrusted bytes and text into something readable and
// back. Qt Test pairs each slot with the slot of the same name plus _data, which fills the rows
// before the test runs once per row. The expected values set one notation: a character that may
// not be shown becomes \xNN for each of its UTF-8 bytes, in capital hex. The three display
// functions differ in what they let through and in length, and the last test goes back from text
// to bytes.
class TestVisibleText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytes_data();
    void bytes();
    void lines_data();
    void lines();
    void oneLine_data();
    void oneLine();
    void keptBytesUntilTheTextChanges_data();
    void keptBytesUntilTheTextChanges();
};

void TestVisibleText::bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ASCII") << QByteArray("PY2ABC 1") << QStringLiteral("PY2ABC 1");
    QTest::newRow("accented letters") << QByteArray("PY\xc3\x87\xc3\x83O") << QStringLiteral("PYÇÃO");
    QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x93\xa1") << QStringLiteral("\U0001F4E1");
    // The explicit length of 9 is needed because the array holds a NUL, and without it QByteArray
    // would stop after the "a".
    QTest::newRow("NUL, ESC, DEL, tab") << QByteArray("a\0b\x1b[2J\x7f\t", 9)
                                        << QStringLiteral("a\\x00b\\x1B[2J\\x7F\\x09");
    // The literal is split because a hex escape takes every hex digit that follows, so "\xffCALL"
    // would swallow the C and the A.
    QTest::newRow("a byte that is no UTF-8") << QByteArray("N0\xff" "CALL") << QStringLiteral("N0\\xFFCALL");
    QTest::newRow("two of them") << QByteArray("\xfe\xff") << QStringLiteral("\\xFE\\xFF");
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << QStringLiteral("\\x80");
    QTest::newRow("truncated at the end") << QByteArray("A\xe2\x82") << QStringLiteral("A\\xE2\\x82");
    // C3 announces a second byte, but A cannot be one. Only the C3 is escaped, and the A must not
    // be lost with it.
    QTest::newRow("lead byte before ASCII") << QByteArray("\xc3" "A") << QStringLiteral("\\xC3A");
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << QStringLiteral("\\xC0\\xAF");
    QTest::newRow("surrogate half") << QByteArray("\xed\xa0\x80") << QStringLiteral("\\xED\\xA0\\x80");
    // These bytes would decode to U+110000, the first value past the Unicode limit, so each is
    // escaped singly.
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\\xF4\\x90\\x80\\x80");
    QTest::newRow("C1 control, valid UTF-8") << QByteArray("\xc2\x9b" "2J") << QStringLiteral("\\xC2\\x9B2J");
    // U+00A0 lies just past the C1 range, which ends at U+009F, and pins the upper edge of the
    // escaped block.
    QTest::newRow("first character after the C1 controls") << QByteArray("\xc2\xa0") << QStringLiteral("\u00a0");
    // Marks that turn the text after them around, or hide themselves.
    QTest::newRow("right-to-left override") << QByteArray("abc\xe2\x80\xae" "fed")
                                            << QStringLiteral("abc\\xE2\\x80\\xAEfed");
    QTest::newRow("right-to-left isolate") << QByteArray("\xe2\x81\xa7" "x") << QStringLiteral("\\xE2\\x81\\xA7x");
    QTest::newRow("zero-width space") << QByteArray("PY\xe2\x80\x8b" "2") << QStringLiteral("PY\\xE2\\x80\\x8B2");
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf" "serra") << QStringLiteral("\\xEF\\xBB\\xBFserra");
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8" "b") << QStringLiteral("a\\xE2\\x80\\xA8b");
    QTest::newRow("tag character") << QByteArray("\xf3\xa0\x80\x81") << QStringLiteral("\\xF3\\xA0\\x80\\x81");
    // The dash starts with E2 80, just like the override and the zero-width space above, so the
    // choice has to rest on the whole character and not on its lead bytes.
    QTest::newRow("ordinary dash and arrow") << QByteArray("\xe2\x80\x94\xe2\x86\x92") << QStringLiteral("—→");
}

void TestVisibleText::bytes()
{
    QFETCH(QByteArray, bytes);
    QTEST(visibleText(bytes), "shown");
}

void TestVisibleText::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("line breaks and tabs stay") << QStringLiteral("NOME\tPORTA\nrep  /dev/x\n")
                                               << QStringLiteral("NOME\tPORTA\nrep  /dev/x\n");
    QTest::newRow("escape sequence") << QStringLiteral("a\u001b]0;titulo\u0007b")
                                     << QStringLiteral("a\\x1B]0;titulo\\x07b");
    QTest::newRow("carriage return") << QStringLiteral("ok\rfalhou") << QStringLiteral("ok\\x0Dfalhou");
    // The input is one QChar, yet the escape spells its two UTF-8 bytes, C2 9B, so that text and
    // raw bytes are shown alike.
    QTest::newRow("C1 control") << QStringLiteral("a\u009bb") << QStringLiteral("a\\xC2\\x9Bb");
    QTest::newRow("text of ours") << QStringLiteral("Cooler: 120 → 0") << QStringLiteral("Cooler: 120 → 0");
    QTest::newRow("right-to-left override") << QStringLiteral("srv\u202eA") << QStringLiteral("srv\\xE2\\x80\\xAEA");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QStringLiteral("a\\xE2\\x80\\xA9b");
    QTest::newRow("character beyond the first plane") << QStringLiteral("\U0001F4E1 ok") << QStringLiteral("\U0001F4E1 ok");
    // A lone surrogate has no valid UTF-8 form. The expected text spells the three bytes its value
    // would take, ED A0 80, instead of a replacement character.
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + QStringLiteral("x") << QStringLiteral("\\xED\\xA0\\x80x");
}

void TestVisibleText::lines()
{
    QFETCH(QString, text);
    QTEST(visibleLines(text), "shown");
}

void TestVisibleText::oneLine_data()
{
    QTest::addColumn<QString>("text");
    // Qt Test checks each value against its column's type, so the rows wrap their numbers in
    // qsizetype; a plain int would be rejected.
    QTest::addColumn<qsizetype>("maxLength");
    QTest::addColumn<QString>("shown");

    QTest::newRow("short text as it is") << QStringLiteral("ser2net-serra") << qsizetype(20)
                                         << QStringLiteral("ser2net-serra");
    QTest::newRow("exactly the room") << QStringLiteral("abcde") << qsizetype(5) << QStringLiteral("abcde");
    // The ellipsis counts towards the room: four letters plus "…" make 5.
    QTest::newRow("one too many") << QStringLiteral("abcdef") << qsizetype(5) << QStringLiteral("abcd…");
    QTest::newRow("line breaks and tabs escaped") << QStringLiteral("a\nb\tc\r\n") << qsizetype(40)
                                                 << QStringLiteral("a\\x0Ab\\x09c\\x0D\\x0A");
    // A server that names itself after our caption stays inside the line.
    QTest::newRow("a caption of ours, faked")
        << QStringLiteral("srvA\nImpressão digital SHA-256: AB:CD\n") + QString(40, u'\n') << qsizetype(60)
        << QStringLiteral("srvA\\x0AImpressão digital SHA-256: AB:CD\\x0A\\x0A\\x0A\\x0A…");
    QTest::newRow("bidirectional override") << QStringLiteral("\u202eAB:CD") << qsizetype(40)
                                            << QStringLiteral("\\xE2\\x80\\xAEAB:CD");
    // An escape is never cut in two.
    QTest::newRow("cut before an escape") << QStringLiteral("abc\u200bdef") << qsizetype(8)
                                          << QStringLiteral("abc…");
    QTest::newRow("a very long name") << QString(500, u'x') << qsizetype(60) << QString(59, u'x') + QStringLiteral("…");
    QTest::newRow("empty") << QString() << qsizetype(10) << QString();
}

void TestVisibleText::oneLine()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, maxLength);
    QFETCH(QString, shown);
    const QString line = visibleLine(text, maxLength);
    QCOMPARE(line, shown);
    // The result may fall short of the limit, since escapes are kept whole. In the faked caption
    // row the text up to AB:CD takes 40 characters and four \x0A take 16, which gives 57 with the
    // ellipsis; a fifth escape would make 61, over the 60 allowed.
    QVERIFY(line.size() <= maxLength);
}

void TestVisibleText::keptBytesUntilTheTextChanges_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray odd("N0\xff\x01" "CALL");
    // The text is computed from the bytes, so this row checks the round trip: unchanged text gives
    // back the kept bytes, including FF and 01, which the text holds only as escapes.
    QTest::newRow("as shown") << odd << visibleText(odd) << odd;
    QTest::newRow("edited") << odd << QStringLiteral("N0CALL") << QByteArray("N0CALL");
    // Empty text counts as an edit and must not fall back to the kept bytes.
    QTest::newRow("emptied") << odd << QString() << QByteArray();
    // The escape typed by hand is text like any other.
    QTest::newRow("nothing kept") << QByteArray() << QStringLiteral("N0\\xFF") << QByteArray("N0\\xFF");
    QTest::newRow("typed non-ASCII") << QByteArray() << QStringLiteral("PYÇ") << QByteArray("PY\xc3\x87");
}

void TestVisibleText::keptBytesUntilTheTextChanges()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, text);
    QTEST(bytesOfVisibleText(text, kept), "bytes");
}

// Runs the tests without creating an application object, so cases added here cannot rely on one or
// on its event loop.
QTEST_APPLESS_MAIN(TestVisibleText)
#include "tst_visibletext.moc"
