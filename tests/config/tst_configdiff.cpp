// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdiff.h"
#include "tests/support/testdata.h"

#include <QTest>

#include <functional>

// Checks compareConfigs(), which lists the settings in which two board records differ. Each row of
// compare_data() holds two records and the list expected from them, and compare() runs the pair in
// both orders, so a row states one direction only. Several rows pin down when two spellings count
// as one setting because they come out the same in the configuration string.
Q_DECLARE_METATYPE(ConfigPlaca)
Q_DECLARE_METATYPE(SettingDifference)

using namespace Qt::StringLiterals;

namespace QTest {
// QTest prints a failed comparison through this, for example "cooler (Cooler): 30 / 60". It frees
// the result with delete[], so the text has to be a qstrdup() copy: the pointer from qPrintable()
// dies with the statement.
template <>
char *toString(const SettingDifference &d)
{
    return qstrdup(qPrintable(QStringLiteral("%1 (%2): %3 / %4").arg(d.field, d.label, d.valueA, d.valueB)));
}
} // namespace QTest

class TestConfigDiff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
};

void TestConfigDiff::compare_data()
{
    QTest::addColumn<ConfigPlaca>("a");
    QTest::addColumn<ConfigPlaca>("b");
    QTest::addColumn<QList<SettingDifference>>("differences");

    using List = QList<SettingDifference>;
    QTest::newRow("same") << ConfigPlaca{} << ConfigPlaca{} << List{};
    QTest::newRow("cooler") << ConfigPlaca{} << with([](ConfigPlaca &c) { c.cooler = 60; })
                            << List{{u"cooler"_s, u"Cooler"_s, u"30"_s, u"60"_s}};
    // Both records depart from the defaults, in different fields, so a field set on one side shows
    // the default on the other. The list follows the places in the string (1, 13, 16, 32), not the
    // order of assignment, which starts with beacon.
    QTest::newRow("several, in string order")
        << with([](ConfigPlaca &c) {
               c.beacon = false;
               c.indicativo = QByteArrayLiteral("PY2ABC");
               c.beep = 20;
           })
        << with([](ConfigPlaca &c) { c.cosLink = 2; })
        << List{{u"indicativo"_s, u"Indicativo"_s, u"\"PY2ABC\""_s, u"\"N0CALL\""_s},
                {u"beep"_s, u"Beep Cortesia"_s, u"Beep 20"_s, u"Beep 1"_s},
                {u"cosLink"_s, u"COR do Rádio LINK"_s, u"LOW (0) quando ativo (padrão)"_s, u"DESATIVADO"_s},
                {u"beacon"_s, u"Ativar Beacon"_s, u"não"_s, u"sim"_s}};
    // The braces fill the record by position, so these values depend on the member order of
    // ConfigPlaca. All 13 differ from their defaults, hence 13 entries.
    QTest::newRow("every field") << ConfigPlaca{}
                                 << ConfigPlaca{"TEST", 30, 20, 2, 1, 9, "75", 0, "1234", true, true, true, false}
                                 << List{{u"indicativo"_s, u"Indicativo"_s, u"\"N0CALL\""_s, u"\"TEST\""_s},
                                         {u"beaconIntervalo"_s, u"Intervalo mins"_s, u"10"_s, u"30"_s},
                                         {u"beep"_s, u"Beep Cortesia"_s, u"Beep 1"_s, u"Beep 20"_s},
                                         {u"cosRx"_s, u"COR do Rádio RX da Repetidora"_s, u"LOW (0) quando ativo (padrão)"_s,
                                          u"VOX - Detecção de Áudio"_s},
                                         {u"cosLink"_s, u"COR do Rádio LINK"_s, u"LOW (0) quando ativo (padrão)"_s,
                                          u"HIGH (1) quando ativo"_s},
                                         {u"tempoMaxTx"_s, u"Tempo MAX de TX"_s, u"3"_s, u"9"_s},
                                         {u"tolerancia"_s, u"Tolerância p/ Beep (ms)"_s, u"\"500\""_s, u"\"75\""_s},
                                         {u"cooler"_s, u"Cooler"_s, u"30"_s, u"0"_s},
                                         {u"senha"_s, u"Senha Controle Remoto"_s, u"\"8351\""_s, u"\"1234\""_s},
                                         {u"beepNoLink"_s, u"Beep e CW no Link"_s, u"não"_s, u"sim"_s},
                                         {u"beepRotativo"_s, u"Beep Rotativo"_s, u"não"_s, u"sim"_s},
                                         {u"desabilitado"_s, u"Repetidor Desabilitado"_s, u"não"_s, u"sim"_s},
                                         {u"beacon"_s, u"Ativar Beacon"_s, u"sim"_s, u"não"_s}};

    // What reaches the board decides, not how the text is typed.
    QTest::newRow("callsign case") << ConfigPlaca{} << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("n0call"); })
                                   << List{};
    // Both callsigns fill the ten-byte field alike. A leading blank, in the next row, moves the
    // letters and does count.
    QTest::newRow("trailing blank in the callsign")
        << ConfigPlaca{} << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("N0CALL "); }) << List{};
    QTest::newRow("leading blank in the callsign")
        << ConfigPlaca{} << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral(" N0CALL"); })
        << List{{u"indicativo"_s, u"Indicativo"_s, u"\"N0CALL\""_s, u"\" N0CALL\""_s}};
    // Tolerance takes four digits in the string, so "500" and "0500" are the same setting.
    QTest::newRow("tolerance with a leading zero")
        << ConfigPlaca{} << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("0500"); }) << List{};
    QTest::newRow("empty tolerance and zero") << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral(""); })
                                              << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("0"); }) << List{};
    // Unlike the tolerance, a short password is not filled up: this one makes the string 31 bytes
    // long instead of 32.
    QTest::newRow("short password") << ConfigPlaca{} << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("835"); })
                                    << List{{u"senha"_s, u"Senha Controle Remoto"_s, u"\"8351\""_s, u"\"835\""_s}};
    // For the same reason the leading zero matters here: "0123" has four digits, "123" three.
    QTest::newRow("password with a leading zero")
        << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("0123"); }) << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("123"); })
        << List{{u"senha"_s, u"Senha Controle Remoto"_s, u"\"0123\""_s, u"\"123\""_s}};
    // An index of -1 stands for no selection and has its own text, "nenhum".
    QTest::newRow("no beep selected") << ConfigPlaca{} << with([](ConfigPlaca &c) { c.beep = -1; })
                                      << List{{u"beep"_s, u"Beep Cortesia"_s, u"Beep 1"_s, u"nenhum"_s}};
}

void TestConfigDiff::compare()
{
    QFETCH(ConfigPlaca, a);
    QFETCH(ConfigPlaca, b);
    QFETCH(QList<SettingDifference>, differences);

    QCOMPARE(compareConfigs(a, b), differences);

    // Exchanging the arguments must exchange the two values of each entry and nothing else: same
    // fields, same order. An empty list stays empty.
    QList<SettingDifference> swapped = differences;
    for (SettingDifference &d : swapped)
        std::swap(d.valueA, d.valueB);
    QCOMPARE(compareConfigs(b, a), swapped);
}

// No application object is created. The class with Q_OBJECT is defined in a .cpp file, so moc's
// output has to be included after it.
QTEST_APPLESS_MAIN(TestConfigDiff)
#include "tst_configdiff.moc"
