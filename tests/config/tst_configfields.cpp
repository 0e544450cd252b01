// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfields.h"
#include "tests/support/testdata.h"

#include <QTest>

#include <functional>

// Checks the table configFields, which describes each setting of the board record, and the
// functions that work from it: findConfigField(), fieldValue(), valueText() and valueInRange().
// The description rows pin every entry down, everyFieldOnce() ties each entry to one member of the
// record and to its bytes in the string, and the remaining rows cover texts and limits. The data
// rows name a field as a string, which the tests look up in the table.
Q_DECLARE_METATYPE(ConfigPlaca)
Q_DECLARE_METATYPE(ConfigKind)

using namespace Qt::StringLiterals;

namespace {

// Looks a field up for tests that cannot go on without it. An unknown name ends the whole run
// through qFatal(), so callers may use the reference without a check.
const ConfigField &field(const char *name)
{
    const ConfigField *found = findConfigField(QString::fromLatin1(name));
    if (!found)
        qFatal("no field %s", name);
    return *found;
}

} // namespace

// Two slots carry the names of the functions they test, valueText and valueInRange. Calls to those
// functions therefore need the leading ::, since inside the class the plain name finds the slot,
// which takes no arguments.
class TestConfigFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void description_data();
    void description();
    void everyFieldOnce();
    void unknownName();
    void listItems();
    void valueText_data();
    void valueText();
    void valueInRange_data();
    void valueInRange();
};

void TestConfigFields::description_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<ConfigKind>("kind");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("defaultText");

    // Names are plain ASCII, but labels and default texts hold accented letters, so those two must
    // be decoded as UTF-8.
    const auto row = [](const char *name, const char *label, ConfigKind kind, int minimum, int maximum,
                        int position, int width, const char *defaultText) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(label) << kind << minimum << maximum
                            << position << width << QString::fromUtf8(defaultText);
    };
    // Positions count from 1 and the fields lie end to end: 1 + 10 = 11 for the next one, then 11
    // + 2 = 13, up to the last flag at 32. For Text, minimum and maximum limit the length, here 0
    // to 10 characters. Text values are shown in quotes.
    row("indicativo", "Indicativo", ConfigKind::Text, 0, 10, 1, 10, "\"N0CALL\"");
    row("beaconIntervalo", "Intervalo mins", ConfigKind::Number, 3, 30, 11, 2, "10");
    // For a List the limits are indexes into its items, so 0 to 20 means 21 entries.
    row("beep", "Beep Cortesia", ConfigKind::List, 0, 20, 13, 2, "Beep 1");
    row("cosRx", "COR do Rádio RX da Repetidora", ConfigKind::List, 0, 2, 15, 1, "LOW (0) quando ativo (padrão)");
    row("cosLink", "COR do Rádio LINK", ConfigKind::List, 0, 2, 16, 1, "LOW (0) quando ativo (padrão)");
    row("tempoMaxTx", "Tempo MAX de TX", ConfigKind::Number, 1, 9, 17, 1, "3");
    // For Digits the limits count digits, not the value: up to four, so 9999 fits.
    row("tolerancia", "Tolerância p/ Beep (ms)", ConfigKind::Digits, 0, 4, 18, 4, "\"500\"");
    row("cooler", "Cooler", ConfigKind::Number, 0, 999, 22, 3, "30");
    row("senha", "Senha Controle Remoto", ConfigKind::Digits, 0, 4, 25, 4, "\"8351\"");
    row("beepNoLink", "Beep e CW no Link", ConfigKind::Flag, 0, 1, 29, 1, "não");
    row("beepRotativo", "Beep Rotativo", ConfigKind::Flag, 0, 1, 30, 1, "não");
    row("desabilitado", "Repetidor Desabilitado", ConfigKind::Flag, 0, 1, 31, 1, "não");
    row("beacon", "Ativar Beacon", ConfigKind::Flag, 0, 1, 32, 1, "sim");
}

void TestConfigFields::description()
{
    QFETCH(QString, name);
    // The pointer is null for an unknown name, so it is verified before anything reads through it.
    const ConfigField *f = findConfigField(name);
    QVERIFY(f);
    QCOMPARE(f->name, name);
    QTEST(f->label.toString(), "label");
    QTEST(f->kind, "kind");
    QTEST(f->minimum, "minimum");
    QTEST(f->maximum, "maximum");
    // QTEST fetches the column by type as well as by name. The column is int, so the member is
    // converted to match.
    QTEST(int(f->position), "position");
    QTEST(int(f->width), "width");
    QTEST(::valueText(*f, ConfigPlaca{}), "defaultText");
}

// Each field names its own member: changing one member of the record changes
// that field's text alone, and only that field's bytes of the string.
void TestConfigFields::everyFieldOnce()
{
    const ConfigPlaca defaults;
    const QByteArray defaultString = buildConfigString(defaults);
    QSet<QString> names;
    for (const ConfigField &f : configFields) {
        names.insert(f.name.toString());
        // A fresh copy of the defaults for each field, so that one member at a time differs.
        ConfigPlaca changed = defaults;
        switch (f.kind) {
        case ConfigKind::Text:
        case ConfigKind::Digits:
            // "12" is valid both as text and as digits, and differs from the defaults "N0CALL",
            // "500" and "8351".
            fieldValue<QByteArray>(changed, f) = QByteArrayLiteral("12");
            break;
        case ConfigKind::Number:
        case ConfigKind::List:
            // Takes the maximum, unless that is already the default; then the minimum. Either way
            // the value changes and stays in range: cooler goes from 30 to 999.
            fieldValue<int>(changed, f) = f.maximum == fieldValue<int>(defaults, f) ? f.minimum : f.maximum;
            break;
        case ConfigKind::Flag:
            fieldValue<bool>(changed, f) = !fieldValue<bool>(defaults, f);
            break;
        }
        // The texts must be equal for every other field and unequal for this one. The addresses
        // tell the entries apart, so both loops must take references into the same table.
        for (const ConfigField &other : configFields)
            QCOMPARE(::valueText(other, changed) == ::valueText(other, defaults), &other != &f);

        const QByteArray built = buildConfigString(changed);
        // Password "12" is two digits short and gives 30 bytes, so the comparison by position
        // below would not line up. The texts have been compared by then.
        if (built.size() != TamanhoStringConfig)
            continue; // a two-digit password pulls the flags left
        for (qsizetype i = 0; i < TamanhoStringConfig; ++i) {
            // Position counts from 1 and i from 0: cooler, at 22 with width 3, owns i = 21 to 23.
            const bool inField = i >= f.position - 1 && i < f.position - 1 + f.width;
            if (!inField)
                QCOMPARE(built[i], defaultString[i]);
        }
        // The loop looks only at bytes outside the field. This makes sure the change reached the
        // string at all.
        QVERIFY2(built != defaultString, qPrintable(f.name.toString()));
    }
    // A name used twice would be stored once in the set and leave it smaller than the table.
    QCOMPARE(names.size(), qsizetype(configFields.size()));
}

void TestConfigFields::unknownName()
{
    // The lookup needs the exact name: case counts, and neither an empty name nor a longer one
    // that starts with a field's name matches.
    QCOMPARE(findConfigField(u"Cooler"), nullptr);
    QCOMPARE(findConfigField(u""), nullptr);
    QCOMPARE(findConfigField(u"coolerX"), nullptr);
}

void TestConfigFields::listItems()
{
    const ConfigField &beep = field("beep");
    QCOMPARE(beep.items.size(), size_t(21));
    QCOMPARE(beep.items[0], u"Sem Beep");
    // "Sem Beep" takes index 0, so that the index of every other item equals the number in its
    // text.
    for (int n = 1; n <= 20; ++n)
        QCOMPARE(beep.items[n].toString(), QStringLiteral("Beep %1").arg(n));

    const QStringList cosRx{QStringLiteral("LOW (0) quando ativo (padrão)"), QStringLiteral("HIGH (1) quando ativo"),
                            QStringLiteral("VOX - Detecção de Áudio")};
    // The two COR lists agree in their first two items and part at index 2, so one cannot stand in
    // for the other.
    const QStringList cosLink{QStringLiteral("LOW (0) quando ativo (padrão)"),
                              QStringLiteral("HIGH (1) quando ativo"), QStringLiteral("DESATIVADO")};
    const auto texts = [](const ConfigField &f) {
        QStringList list;
        for (QStringView item : f.items)
            list.append(item.toString());
        return list;
    };
    QCOMPARE(texts(field("cosRx")), cosRx);
    QCOMPARE(texts(field("cosLink")), cosLink);

    // Holds both ways: every List field has items, and no other kind has.
    for (const ConfigField &f : configFields)
        QCOMPARE(f.items.empty(), f.kind != ConfigKind::List);
}

void TestConfigFields::valueText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ConfigPlaca>("config");
    QTest::addColumn<QString>("text");

    // The text shows what the record holds, not what the string makes of it: small letters stay
    // small, and the tolerance below keeps its zeros.
    QTest::newRow("callsign as typed") << u"indicativo"_s << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("n0 call"); })
                                      << u"\"n0 call\""_s;
    QTest::newRow("empty password") << u"senha"_s << with([](ConfigPlaca &c) { c.senha.clear(); }) << u"\"\""_s;
    QTest::newRow("tolerance keeps its zeros") << u"tolerancia"_s
                                              << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("0050"); }) << u"\"0050\""_s;
    QTest::newRow("cooler 0") << u"cooler"_s << with([](ConfigPlaca &c) { c.cooler = 0; }) << u"0"_s;
    // Values out of range are shown as they are, neither clamped nor rejected.
    QTest::newRow("negative interval") << u"beaconIntervalo"_s << with([](ConfigPlaca &c) { c.beaconIntervalo = -5; })
                                       << u"-5"_s;
    QTest::newRow("last beep") << u"beep"_s << with([](ConfigPlaca &c) { c.beep = 20; }) << u"Beep 20"_s;
    QTest::newRow("no beep") << u"beep"_s << with([](ConfigPlaca &c) { c.beep = 0; }) << u"Sem Beep"_s;
    // Only -1 reads as no selection. An index past the end, such as 21, has no item and is shown
    // as a number.
    QTest::newRow("no selection") << u"beep"_s << with([](ConfigPlaca &c) { c.beep = -1; }) << u"nenhum"_s;
    QTest::newRow("beep past the list") << u"beep"_s << with([](ConfigPlaca &c) { c.beep = 21; }) << u"21"_s;
    QTest::newRow("VOX") << u"cosRx"_s << with([](ConfigPlaca &c) { c.cosRx = 2; }) << u"VOX - Detecção de Áudio"_s;
    QTest::newRow("link disabled") << u"cosLink"_s << with([](ConfigPlaca &c) { c.cosLink = 2; }) << u"DESATIVADO"_s;
    QTest::newRow("COR past the list") << u"cosLink"_s << with([](ConfigPlaca &c) { c.cosLink = 3; }) << u"3"_s;
    QTest::newRow("flag on") << u"desabilitado"_s << with([](ConfigPlaca &c) { c.desabilitado = true; }) << u"sim"_s;
    QTest::newRow("flag off") << u"beacon"_s << with([](ConfigPlaca &c) { c.beacon = false; }) << u"não"_s;
}

void TestConfigFields::valueText()
{
    QFETCH(QString, name);
    QFETCH(ConfigPlaca, config);
    QTEST(::valueText(field(qPrintable(name)), config), "text");
}

void TestConfigFields::valueInRange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ConfigPlaca>("config");
    QTest::addColumn<bool>("inRange");

    QTest::newRow("defaults") << u"cooler"_s << ConfigPlaca{} << true;
    // Limits are inclusive. With 3 to 30 for the interval, 3 passes while 2 and 31 fail.
    QTest::newRow("interval at its minimum") << u"beaconIntervalo"_s
                                             << with([](ConfigPlaca &c) { c.beaconIntervalo = 3; }) << true;
    QTest::newRow("interval below") << u"beaconIntervalo"_s << with([](ConfigPlaca &c) { c.beaconIntervalo = 2; })
                                    << false;
    QTest::newRow("interval above") << u"beaconIntervalo"_s << with([](ConfigPlaca &c) { c.beaconIntervalo = 31; })
                                    << false;
    QTest::newRow("cooler 999") << u"cooler"_s << with([](ConfigPlaca &c) { c.cooler = 999; }) << true;
    QTest::newRow("cooler 1000") << u"cooler"_s << with([](ConfigPlaca &c) { c.cooler = 1000; }) << false;
    QTest::newRow("beep 20") << u"beep"_s << with([](ConfigPlaca &c) { c.beep = 20; }) << true;
    QTest::newRow("beep 21") << u"beep"_s << with([](ConfigPlaca &c) { c.beep = 21; }) << false;
    // No selection is a value that can be shown but not one that is in range, as the list starts
    // at 0.
    QTest::newRow("no beep selected") << u"beep"_s << with([](ConfigPlaca &c) { c.beep = -1; }) << false;
    QTest::newRow("COR RX 3") << u"cosRx"_s << with([](ConfigPlaca &c) { c.cosRx = 3; }) << false;
    QTest::newRow("ten-character callsign") << u"indicativo"_s
                                            << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("PY2ABC/QRP"); }) << true;
    QTest::newRow("eleven characters") << u"indicativo"_s
                                       << with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("PY2ABC/QRPX"); }) << false;
    // The minimum length of text and digits is 0, so empty values pass.
    QTest::newRow("empty callsign") << u"indicativo"_s << with([](ConfigPlaca &c) { c.indicativo.clear(); }) << true;
    QTest::newRow("empty password") << u"senha"_s << with([](ConfigPlaca &c) { c.senha.clear(); }) << true;
    // Four characters are within the length, but each must be a digit. The sign in "-5" fails in
    // the same way.
    QTest::newRow("letters in the password") << u"senha"_s << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("ab12"); }) << false;
    QTest::newRow("five-digit password") << u"senha"_s << with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("12345"); }) << false;
    QTest::newRow("tolerance with a sign") << u"tolerancia"_s << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("-5"); })
                                           << false;
    QTest::newRow("tolerance 9999") << u"tolerancia"_s << with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("9999"); }) << true;
}

void TestConfigFields::valueInRange()
{
    QFETCH(QString, name);
    QFETCH(ConfigPlaca, config);
    QTEST(::valueInRange(field(qPrintable(name)), config), "inRange");
}

QTEST_APPLESS_MAIN(TestConfigFields)
#include "tst_configfields.moc"
