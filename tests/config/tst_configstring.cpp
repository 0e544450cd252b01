// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configstring.h"
#include "words/configwords.h"
#include "tests/support/testdata.h"

#include <QTest>

#include <functional>

// Checks the conversion between ConfigPlaca and the board's configuration string in both
// directions, and the integer conversion by itself. Building is compared byte for byte, decoding
// by comparing whole ConfigPlaca values, and failing input by the text that
// ConfigWords::conversion makes of the ConversionError. The _data methods fill tables, and the
// test of the same name runs once for each row. The round trip and the example files then tie the
// two directions together.
Q_DECLARE_METATYPE(ConfigPlaca)

namespace {

// The four digits of the default password stand in the middle of every string.
const QByteArray kDefaultString = "N0CALL    10010030500030" "8351" "0001";
// Counted in bytes from 0: callsign TEST and six blanks (0-9), interval 30 (10-11), beep 20
// (12-13), cosRx 2 (14), cosLink 1 (15), maximum TX time 9 (16), tolerance 0075 (17-20), cooler
// 000 (21-23), password 8351 (24-27) and flags 1100 (28-31). The rows below are cut by these
// positions.
const QByteArray kSecondExample = "TEST      30202190075000" "8351" "1100";

} // namespace

class TestConfigString : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void build_data();
    void build();
    void decode_data();
    void decode();
    void decodeFailure_data();
    void decodeFailure();
    void integerConversion_data();
    void integerConversion();
    void roundTrip_data();
    void roundTrip();
    void exampleFiles();
};

// A row that uses with() sets just the fields that differ from the default ConfigPlaca; the rest
// of its expected string is that of kDefaultString.
void TestConfigString::build_data()
{
    QTest::addColumn<ConfigPlaca>("config");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("defaults") << ConfigPlaca{} << kDefaultString;
    QTest::newRow("second example") << secondExample() << kSecondExample;
    QTest::newRow("lower-case callsign goes out in capitals")
        << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("n0call"); }) << kDefaultString;
    QTest::newRow("leading blank is kept")
        << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral(" n0call"); })
        << QByteArray(" N0CALL   10010030500030" "8351" "0001");
    // The callsign's width counts characters, not bytes: ç takes two, so 11 + 14 + 4 + 4 = 33 and
    // each later field stands one byte further on. Capitals are made of the ASCII letters while ç
    // keeps its bytes. The literal is split after \xa7 because the A would otherwise be read as
    // one more hexadecimal digit.
    QTest::newRow("ten characters with an accented letter give 33 bytes")
        << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("py2çabcdef"); })
        << QByteArray("PY2\xc3\xa7" "ABCDEF10010030500030" "8351" "0001");
    QTest::newRow("empty callsign is all blanks")
        << with([](ConfigPlaca &c) { c.indicativo.clear(); })
        << QByteArray("          10010030500030" "8351" "0001");
    QTest::newRow("empty tolerance goes out as 0000")
        << with([](ConfigPlaca &c) { c.tolerancia.clear(); })
        << QByteArray("N0CALL    10010030000030" "8351" "0001");
    QTest::newRow("tolerance 0050 goes out unchanged")
        << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("0050"); })
        << QByteArray("N0CALL    10010030050030" "8351" "0001");
    // The password is not padded, so 24 + 3 + 4 = 31 bytes and the flags start at byte 27 counted
    // from 0, which is the 28 of the row's name. The decoder's view of such a string is in the
    // last row of decode_data().
    QTest::newRow("three-digit password pulls the flags to 28 (31 bytes)")
        << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("835"); })
        << QByteArray("N0CALL    10010030500030" "835" "0001");
    QTest::newRow("empty password gives 28 bytes")
        << with([](ConfigPlaca &c) { c.senha.clear(); })
        << QByteArray("N0CALL    10010030500030" "0001");
    QTest::newRow("no beep selected (-1) still fits")
        << with([](ConfigPlaca &c) { c.beep = -1; })
        << QByteArray("N0CALL    10-10030500030" "8351" "0001");
    // The builder does not limit values to a range; 45, 7 and 999 fill exactly the two, one and
    // three places of their fields.
    QTest::newRow("out-of-range values go out as they are")
        << with([](ConfigPlaca &c) { c.beaconIntervalo = 45; c.cosRx = 7; c.cooler = 999; })
        << QByteArray("N0CALL    45017030500999" "8351" "0001");
    // The sign counts towards the width: -5 becomes -05 in the cooler's three places and -005 in
    // the tolerance's four, although the tolerance is held as text.
    QTest::newRow("zeros go after a minus sign")
        << with([](ConfigPlaca &c) { c.cooler = -5; c.tolerancia = QByteArrayLiteral("-5"); })
        << QByteArray("N0CALL    1001003-005-05" "8351" "0001");
    // The order is beepNoLink, beepRotativo, desabilitado, beacon, hence 1010. The beacon has to
    // be switched off here because it is on by default.
    QTest::newRow("each flag in its own position")
        << with([](ConfigPlaca &c) { c.beepNoLink = true; c.desabilitado = true; c.beacon = false; })
        << QByteArray("N0CALL    10010030500030" "8351" "1010");
}

void TestConfigString::build()
{
    QFETCH(ConfigPlaca, config);
    QFETCH(QByteArray, expected);
    QCOMPARE(buildConfigString(config), expected);
}

void TestConfigString::decode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ConfigPlaca>("expected");

    QTest::newRow("defaults") << kDefaultString << ConfigPlaca{};
    // Decoding yields the callsign as it stands in the string, without padding, so the expected
    // value is set to TEST explicitly.
    QTest::newRow("second example") << kSecondExample
        << with([](ConfigPlaca &c) { c = secondExample(); c.indicativo = QByteArrayLiteral("TEST"); });
    // Trimming works on the ends only: the tab, the blank and \x01 go, the blank inside N0 CALL
    // stays. A leading blank, which the builder keeps, is therefore lost on decoding.
    QTest::newRow("leading blank and control bytes around the callsign are trimmed")
        << QByteArray("\t N0 CALL\x01" "10010030500030" "8351" "0001")
        << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("N0 CALL"); });
    // The length 32 must be given, since a QByteArray made from a plain C string would end at the
    // first NUL and be empty here.
    QTest::newRow("NUL bytes around the callsign are trimmed")
        << QByteArray("\0N0CALL\0\0\0" "10010030500030" "8351" "0001", 32) << ConfigPlaca{};
    // The tolerance is checked as an integer and returned as text without its leading zeros. The
    // builder pads it again, so 0050 still survives a round trip.
    QTest::newRow("tolerance 0050 comes back as 50")
        << QByteArray("N0CALL    10010030050030" "8351" "0001")
        << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("50"); });
    QTest::newRow("tolerance 0000 comes back as 0")
        << QByteArray("N0CALL    10010030000030" "8351" "0001")
        << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("0"); });
    QTest::newRow("out-of-range and -1 values are carried as they are")
        << QByteArray("N0CALL    45-17930500-05" "8351" "0001")
        << with([](ConfigPlaca &c) { c.beaconIntervalo = 45; c.beep = -1; c.cosRx = 7; c.cosLink = 9; c.cooler = -5; });
    QTest::newRow("a plus sign is a sign")
        << QByteArray("N0CALL    +5010030500030" "8351" "0001")
        << with([](ConfigPlaca &c) { c.beaconIntervalo = 5; });
    QTest::newRow("password bytes are taken raw, letters included")
        << QByteArray("N0CALL    10010030500030" "ab1 " "0001")
        << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("ab1 "); });
    // Y and a blank count as off and raise no error, unlike a bad character in a number.
    QTest::newRow("only 1 sets a flag")
        << QByteArray("N0CALL    10010030500030" "8351" "0Y 1") << ConfigPlaca{};
    QTest::newRow("40 bytes: the last 8 are ignored")
        << kDefaultString + "11101234" << ConfigPlaca{};
    QTest::newRow("32 bytes and CR LF") << kDefaultString + "\r\n" << ConfigPlaca{};
    QTest::newRow("31 bytes: the beacon flag is missing")
        << kDefaultString.left(31) << with([](ConfigPlaca &c) { c.beacon = false; });
    // The shortest length that decodes: byte 21 gives the cooler its single digit 0. Everything
    // after it may be absent, which leaves the password empty and the flags off.
    QTest::newRow("22 bytes: empty password and every flag off")
        << kDefaultString.left(22)
        << with([](ConfigPlaca &c) { c.cooler = 0; c.senha.clear(); c.beacon = false; });
    QTest::newRow("26 bytes: the password takes what exists")
        << kDefaultString.left(26)
        << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("83"); c.beacon = false; });
    // Fields are cut at fixed positions, so the password takes 835 and the first flag's 1. The
    // remaining 101 lands on beepNoLink, beepRotativo and desabilitado, and the beacon, whose byte
    // does not exist, is off.
    QTest::newRow("a 31-byte string from a 3-digit password shifts the flags")
        << QByteArray("N0CALL    10010030500030" "835" "1101")
        << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("8351"); c.beepNoLink = true;
                                     c.beepRotativo = false; c.desabilitado = true; c.beacon = false; });
}

void TestConfigString::decode()
{
    QFETCH(QByteArray, text);
    QFETCH(ConfigPlaca, expected);
    QCOMPARE(parseConfigString(text), expected);
    // The yes-or-no check must agree with the parser; decodeFailure() asserts the opposite for
    // strings that throw.
    QVERIFY(configStringDecodes(text));
}

// The message quotes the text of the first field that fails, so each row also pins which field
// stops the decoding.
void TestConfigString::decodeFailure_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty string fails at the interval") << QByteArray() << QStringLiteral("\"\" is an invalid integer");
    QTest::newRow("21 bytes fail at the cooler") << kDefaultString.left(21) << QStringLiteral("\"\" is an invalid integer");
    // Byte 10 alone is the interval, 1, which converts; the beep at 12-13 is then the first empty
    // field.
    QTest::newRow("11 bytes: a one-digit interval converts, the beep is empty")
        << kDefaultString.left(11) << QStringLiteral("\"\" is an invalid integer");
    QTest::newRow("letter inside the tolerance")
        << QByteArray("N0CALL    1001003" "05x0" "030" "8351" "0001") << QStringLiteral("\"05x0\" is an invalid integer");
    QTest::newRow("leading blank in the interval")
        << QByteArray("N0CALL     1010030500030" "8351" "0001") << QStringLiteral("\" 1\" is an invalid integer");
    QTest::newRow("trailing blank in the beep")
        << QByteArray("N0CALL    101 0030500030" "8351" "0001") << QStringLiteral("\"1 \" is an invalid integer");
    QTest::newRow("punctuation in COR RX")
        << QByteArray("N0CALL    1001.030500030" "8351" "0001") << QStringLiteral("\".\" is an invalid integer");
    QTest::newRow("a sign alone")
        << QByteArray("N0CALL    10010-30500030" "8351" "0001") << QStringLiteral("\"-\" is an invalid integer");
    QTest::newRow("hexadecimal prefix in the cooler")
        << QByteArray("N0CALL    100100305000x1" "8351" "0001") << QStringLiteral("\"0x1\" is an invalid integer");
    // The literal is split after \0 because the digits 01 would otherwise join the octal escape.
    // The length is given so that the NUL does not end the array.
    QTest::newRow("control bytes show as escapes")
        << QByteArray("N0CALL    1\0" "010030500030" "8351" "0001", 32)
        << QStringLiteral("\"1\\x00\" is an invalid integer");
    QTest::newRow("DEL shows as an escape too")
        << QByteArray("N0CALL    10010030500\x7f" "30" "8351" "0001")
        << QStringLiteral("\"\\x7F30\" is an invalid integer");
    // Cutting by bytes parts é: \xC3 falls on the maximum TX time at byte 16 and \xA9 on the
    // tolerance. The first is reported, so its byte is the one shown.
    QTest::newRow("half of an accented letter in the maximum TX time shows as its byte")
        << QByteArray("N0CALL    100100\xc3\xa9" "0500030" "8351" "0001")
        << QStringLiteral("\"\\xC3\" is an invalid integer");
    QTest::newRow("ESC in the tolerance shows as an escape")
        << QByteArray("N0CALL    1001003\x1b[2J030" "8351" "0001")
        << QStringLiteral("\"\\x1B[2J\" is an invalid integer");
}

void TestConfigString::decodeFailure()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QVERIFY(!configStringDecodes(text));
    // An explicit try is used because the exception object is needed for its message. If nothing
    // is thrown, QFAIL ends the row and shows the callsign that was decoded.
    try {
        const ConfigPlaca decoded = parseConfigString(text);
        QFAIL(qPrintable(QStringLiteral("decoded without error, callsign \"%1\"").arg(QString::fromUtf8(decoded.indicativo))));
    } catch (const ConversionError &e) {
        QCOMPARE(ConfigWords::conversion(e), message);
    }
}

// In rows with valid set to false the value is a filler that the test does not read.
void TestConfigString::integerConversion_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << QByteArray("0500") << true << 500;
    QTest::newRow("negative") << QByteArray("-05") << true << -5;
    QTest::newRow("plus") << QByteArray("+7") << true << 7;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("sign only") << QByteArray("+") << false << 0;
    QTest::newRow("two signs") << QByteArray("--1") << false << 0;
    QTest::newRow("sign at the end") << QByteArray("1-") << false << 0;
    QTest::newRow("inner blank") << QByteArray("1 2") << false << 0;
    QTest::newRow("NUL") << QByteArray("1\0", 2) << false << 0;
    // These two bytes are the UTF-8 form of an Arabic-Indic three: a digit in Unicode, but the
    // conversion takes ASCII digits only.
    QTest::newRow("non-ASCII digit") << QByteArray("\xd9\xa3") << false << 0;
}

void TestConfigString::integerConversion()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(converterInteiro(text), value);
    } else {
        QVERIFY_THROWS_EXCEPTION(ConversionError, converterInteiro(text));
    }
}

void TestConfigString::roundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("defaults") << kDefaultString;
    QTest::newRow("second example") << kSecondExample;
    // Cuts into 03, 00, 1, 1, 2, 9999 and 999, with a callsign that fills all ten places and so
    // needs no padding.
    QTest::newRow("every field at its other end") << QByteArray("ABCDEFGHIJ03001129999999" "0000" "1111");
    QTest::newRow("inner blanks in the callsign") << QByteArray("A B C     10010030500030" "8351" "0001");
    QTest::newRow("no beep selected") << QByteArray("N0CALL    10-10030500030" "8351" "0001");
    // The tolerance -005 decodes to -5 and is padded back to -005, with the zeros after the sign.
    QTest::newRow("negative values") << QByteArray("N0CALL    10-1003-005-05" "8351" "0001");
}

// Decoding then building gives the same string back wherever the string is
// one the program itself would build.
void TestConfigString::roundTrip()
{
    QFETCH(QByteArray, text);
    // Holds only for strings in the builder's own form. Lower-case letters, a leading blank in the
    // callsign or a plus sign would come back changed.
    QCOMPARE(buildConfigString(parseConfigString(text)), text);
}

// The shared example files hold the worked examples, byte for byte.
void TestConfigString::exampleFiles()
{
    QCOMPARE(testData("padrao.ro"), kDefaultString);
    QCOMPARE(testData("segundo-exemplo.ro"), kSecondExample);
    // Both sides pass through the decoder, so a callsign that changes when it is built and decoded
    // cannot make them differ.
    QCOMPARE(parseConfigString(testData("segundo-exemplo.ro")), parseConfigString(buildConfigString(secondExample())));
}

QTEST_APPLESS_MAIN(TestConfigString)
#include "tst_configstring.moc"
