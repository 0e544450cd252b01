// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configstring.h"
#include "config/outofrange.h"
#include "tests/support/testdata.h"

#include <QTest>

// Checks the Portuguese lines valuesOutOfRange() returns when a decoded configuration has values
// outside what the program accepts. Each case pairs the decoded configuration with a held one,
// which supplies the value the line says will be written or stay selected. lines_data() feeds
// lines() with cases built directly in memory, and decodedFromAString() reaches the same function
// through parseConfigString().
Q_DECLARE_METATYPE(ConfigPlaca)

using namespace Qt::StringLiterals;

class TestOutOfRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void decodedFromAString();
};

void TestOutOfRange::lines_data()
{
    QTest::addColumn<ConfigPlaca>("decoded");
    QTest::addColumn<ConfigPlaca>("held");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("all within range") << boardExample() << boardExample() << QStringList{};
    // Both ends of a range count as inside it: 30 is the interval's maximum, 1 the transmit time's
    // minimum. The held side is a plain default, which shows that a mere difference between the
    // two sides gives no line.
    QTest::newRow("bounds are within range")
        << with([](ConfigPlaca &c) {
               c.beaconIntervalo = 30;
               c.tempoMaxTx = 1;
               c.cooler = 999;
               c.beep = 20;
               c.cosRx = 0;
               c.cosLink = 2;
               c.tolerancia = QByteArray("9999");
               c.senha = QByteArray("");
           })
        << ConfigPlaca{} << QStringList{};
    QTest::newRow("spin above its maximum is clamped")
        << with([](ConfigPlaca &c) { c.beaconIntervalo = 45; }) << with([](ConfigPlaca &c) { c.beaconIntervalo = 30; })
        << QStringList{u"Intervalo mins: 45 está fora de 3 a 30; será gravado 30"_s};
    QTest::newRow("spin one below its minimum")
        << with([](ConfigPlaca &c) { c.tempoMaxTx = 0; }) << with([](ConfigPlaca &c) { c.tempoMaxTx = 1; })
        << QStringList{u"Tempo MAX de TX: 0 está fora de 1 a 9; será gravado 1"_s};
    // A line is due even though both sides hold -5. The value after "será gravado" comes from the
    // held side, so it is not always a value clamped into 0 to 999.
    QTest::newRow("negative spin is kept as it is")
        << with([](ConfigPlaca &c) { c.cooler = -5; }) << with([](ConfigPlaca &c) { c.cooler = -5; })
        << QStringList{u"Cooler: -5 está fora de 0 a 999; será gravado -5"_s};
    QTest::newRow("list keeps its item")
        << with([](ConfigPlaca &c) { c.beep = 99; }) << with([](ConfigPlaca &c) { c.beep = 7; })
        << QStringList{u"Beep Cortesia: 99 não existe; continua Beep 7"_s};
    // The items count from 0, so 2 is the last and 3 the first that does not exist. The line shows
    // the held item's text, not its index.
    QTest::newRow("list one past its last item")
        << with([](ConfigPlaca &c) { c.cosRx = 3; }) << with([](ConfigPlaca &c) { c.cosRx = 2; })
        << QStringList{u"COR do Rádio RX da Repetidora: 3 não existe; continua VOX - Detecção de Áudio"_s};
    QTest::newRow("-1 clears the list")
        << with([](ConfigPlaca &c) { c.beep = -1; }) << with([](ConfigPlaca &c) { c.beep = -1; })
        << QStringList{u"Beep Cortesia: -1 não existe; a lista fica sem seleção e será gravado -1"_s};
    // The held side is -1 here as in the row above, so the decoded value picks the wording: -1
    // itself gives "fica sem seleção", while another missing item such as 21 gives "continua sem
    // seleção".
    QTest::newRow("a list without selection stays so")
        << with([](ConfigPlaca &c) { c.beep = 21; }) << with([](ConfigPlaca &c) { c.beep = -1; })
        << QStringList{u"Beep Cortesia: 21 não existe; a lista continua sem seleção e será gravado -1"_s};
    // Tolerance and password are compared as text and quoted in the line, and the held text is
    // reported as it stands, with no clamping.
    QTest::newRow("negative tolerance")
        << with([](ConfigPlaca &c) { c.tolerancia = QByteArray("-50"); }) << with([](ConfigPlaca &c) { c.tolerancia = QByteArray("-50"); })
        << QStringList{u"Tolerância p/ Beep (ms): \"-50\" não é um número de até 4 algarismos; será gravado \"-50\""_s};
    QTest::newRow("password of other characters")
        << with([](ConfigPlaca &c) { c.senha = QByteArray("ab12"); }) << with([](ConfigPlaca &c) { c.senha = QByteArray("ab12"); })
        << QStringList{u"Senha Controle Remoto: \"ab12\" não é um número de até 4 algarismos; será gravado \"ab12\""_s};
    QTest::newRow("callsign and flags hold anything")
        << with([](ConfigPlaca &c) {
               c.indicativo = QByteArray("Pç2ãB é");
               c.beacon = false;
               c.desabilitado = true;
           })
        << ConfigPlaca{} << QStringList{};
    // The fields are set in another order than the lines come in: cooler is assigned first and
    // reported last, because the lines follow the configuration string.
    QTest::newRow("several, in string order")
        << with([](ConfigPlaca &c) {
               c.cooler = 1000;
               c.beaconIntervalo = 2;
               c.cosLink = 5;
           })
        << with([](ConfigPlaca &c) {
               c.cooler = 999;
               c.beaconIntervalo = 3;
           })
        << QStringList{u"Intervalo mins: 2 está fora de 3 a 30; será gravado 3"_s,
                       u"COR do Rádio LINK: 5 não existe; continua LOW (0) quando ativo (padrão)"_s,
                       u"Cooler: 1000 está fora de 0 a 999; será gravado 999"_s};
}

void TestOutOfRange::lines()
{
    QFETCH(ConfigPlaca, decoded);
    QFETCH(ConfigPlaca, held);
    QFETCH(QStringList, lines);

    QCOMPARE(valuesOutOfRange(decoded, held), lines);
}

// The values come from a string as the board or a file sends them.
void TestOutOfRange::decodedFromAString()
{
    // After the ten bytes of the padded callsign, "45" is the interval, "99" the beep and "-05"
    // the cooler, which decodes to -5. The length is checked first, so that a miscounted literal
    // fails there and not as an odd decoded value.
    const QByteArray s = "N0CALL    45991130500-058351000" "1";
    QCOMPARE(s.size(), TamanhoStringConfig);
    const ConfigPlaca decoded = parseConfigString(s);
    const ConfigPlaca held = with([](ConfigPlaca &c) {
        c.beaconIntervalo = 30;
        c.beep = 7;
        c.cooler = -5;
    });
    QCOMPARE(valuesOutOfRange(decoded, held),
             (QStringList{u"Intervalo mins: 45 está fora de 3 a 30; será gravado 30"_s,
                          u"Beep Cortesia: 99 não existe; continua Beep 7"_s,
                          u"Cooler: -5 está fora de 0 a 999; será gravado -5"_s}));
}

QTEST_APPLESS_MAIN(TestOutOfRange)
#include "tst_outofrange.moc"
