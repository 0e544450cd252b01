// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's logic as plain functions: arguments, setting values,
// JSON and the backup list. No process and no port.
// The tables are mostly text: Qt 6 reads the literals as UTF-8.
#undef QT_NO_CAST_FROM_ASCII
#include "cli/arguments.h"
#include "cli/backuplist.h"
#include "cli/exitcode.h"
#include "cli/jsontext.h"
#include "cli/settingvalues.h"
#include "config/configstring.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Calls the parsing, validation and formatting functions behind zunro-cli directly, and compares
// what they return or the CliError they throw. Most checks come in pairs: a slot ending in _data
// declares typed columns and adds rows, and Qt Test runs the slot of the same name once for each
// row. The two halves meet only through column names and types, so a change to a column must be
// made in both. The refusal tables want the code UsoInvalido and a fragment of the Portuguese
// message, so rewording a message can break a row. No state is shared between slots: each builds
// its own configurations, and their order does not matter.
class TestCliLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesCommands_data();
    void parsesCommands();
    void refusesBadUsage_data();
    void refusesBadUsage();

    void appliesAssignments_data();
    void appliesAssignments();
    void refusesAssignments_data();
    void refusesAssignments();
    void checksLimitsOfDecodedStrings_data();
    void checksLimitsOfDecodedStrings();
    void jsonHasFieldNamesAndTypes();
    void jsonEscapesWhatActs_data();
    void jsonEscapesWhatActs();
    void textShowsLabelsAndItems();
    void differencesListOnlyWhatDiffers();
    void differencesTellBytesApart();

    void parsesBackupList();
    void refusesBadBackupLists_data();
    void refusesBadBackupLists();
    void namesBackupFiles();
    void backupTableLinesUp();
};

// Each row gives the words typed after the program's name and the parts parseArguments should sort
// them into. Flags and options are expected under their long names without dashes, whichever form
// was typed: "-o a.ro" must arrive as the value "a.ro" under "saida".
void TestCliLogic::parsesCommands_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("positional");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("help");

    // The trailing defaults let a row name only what it uses: with no flags given, the test
    // expects the flag set to be empty, and with no value name it skips the check of values.
    const auto row = [](const char *name, QStringList args, QString command, QStringList pos,
                        QStringList flags = {}, QString valueName = {}, QString value = {}, bool help = false) {
        QTest::newRow(name) << args << command << pos << flags << valueName << value << help;
    };
    row("ler to stdout", {"ler", "/dev/ttyUSB0"}, "ler", {"/dev/ttyUSB0"});
    row("ler -o", {"ler", "/dev/ttyUSB0", "-o", "a.ro"}, "ler", {"/dev/ttyUSB0"}, {}, "saida", "a.ro");
    // The value may be joined by an equals sign, and options may come before the port: "COM3" is
    // still the only positional argument.
    row("ler --saida=", {"ler", "--saida=b.ro", "COM3"}, "ler", {"COM3"}, {}, "saida", "b.ro");
    row("gravar flags", {"gravar", "p", "f.ro", "--sem-conferir", "--sem-copia"}, "gravar", {"p", "f.ro"},
        {"sem-conferir", "sem-copia"});
    row("mostrar json", {"mostrar", "--json", "f.ro"}, "mostrar", {"f.ro"}, {"json"});
    // Assignments are not split at this stage. "beep=3" and "senha=1234" stay positional words in
    // the order typed, after the file; applyAssignment takes one such word at a time.
    row("alterar many", {"alterar", "f.ro", "beep=3", "senha=1234", "--novo"}, "alterar",
        {"f.ro", "beep=3", "senha=1234"}, {"novo"});
    // After a bare "--" a word that begins with dashes is an ordinary argument, and the "--"
    // itself is dropped: the positional list is "f.ro" and "--odd".
    row("alterar value after --", {"alterar", "f.ro", "--", "--odd"}, "alterar", {"f.ro", "--odd"});
    row("backup", {"backup", "l.txt", "--pasta", "d", "--paralelo", "4"}, "backup", {"l.txt"}, {}, "pasta", "d");
    // Help for the whole program is told by an empty command together with help set.
    row("program help", {"--help"}, "", {}, {}, {}, {}, true);
    // "ajuda" does not come out as the command: the result is the same as for "tocar --help", so
    // code that reads an Invocation has one form of help request to handle.
    row("ajuda for a command", {"ajuda", "tocar"}, "tocar", {}, {}, {}, {}, true);
    // A list is normally needed here, but a request for help must succeed without the arguments
    // the command requires.
    row("command help skips checks", {"backup", "--help"}, "backup", {}, {}, {}, {}, true);
    row("-h", {"gravar", "-h"}, "gravar", {}, {}, {}, {}, true);
    // The separator outranks help: after it "-h" is a file's name, and help stays false.
    row("-h after -- is a file", {"mostrar", "--", "-h"}, "mostrar", {"-h"});
    row("--help after -- is a file", {"mostrar", "--json", "--", "--help"}, "mostrar", {"--help"}, {"json"});
}

// Nothing catches a CliError here, so a row that parseArguments refuses cannot pass.
void TestCliLogic::parsesCommands()
{
    QFETCH(QStringList, args);
    const Invocation inv = parseArguments(args);
    QTEST(inv.command, "command");
    QTEST(inv.arguments, "positional");
    QFETCH(QStringList, flags);
    // Compared as sets, since the order in which flags were typed carries no meaning.
    QCOMPARE(inv.flags, QSet<QString>(flags.begin(), flags.end()));
    QFETCH(QString, valueName);
    // Rows without a value name skip this check; the others look up only the option they name.
    if (!valueName.isEmpty())
        QTEST(inv.values.value(valueName), "value");
    QTEST(inv.help, "help");
}

// Each row is a command line that must be refused as bad usage, with enough of the message to show
// that it was refused for the intended reason and not for another.
void TestCliLogic::refusesBadUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("nothing") << QStringList{} << "Falta o comando";
    QTest::newRow("unknown command") << QStringList{"baixar", "x"} << "Comando desconhecido: \"baixar\"";
    QTest::newRow("unknown program option") << QStringList{"--verbose"} << "Opção desconhecida";
    // "--json" is an option that "mostrar" accepts. Options are checked against the command in
    // use, not against one list for the whole program.
    QTest::newRow("unknown command option") << QStringList{"ler", "p", "--json"} << "\"--json\"";
    QTest::newRow("missing port") << QStringList{"ler"} << "Faltam argumentos";
    QTest::newRow("extra argument") << QStringList{"tocar", "p", "3", "4"} << "Argumento a mais";
    QTest::newRow("option without value") << QStringList{"ler", "p", "-o"} << "Falta o valor";
    QTest::newRow("flag with value") << QStringList{"mostrar", "f", "--json=1"} << "não aceita valor";
    QTest::newRow("backup of two lists") << QStringList{"backup", "a.txt", "b.txt", "--pasta", "d"} << "Argumento a mais";
    QTest::newRow("repetidoras with a name") << QStringList{"repetidoras", "serra"} << "Argumento a mais";
    QTest::newRow("ajuda for unknown") << QStringList{"ajuda", "xyz"} << "Comando desconhecido";
    // An empty script variable: never taken for "none given".
    QTest::newRow("empty argument") << QStringList{"restaurar", "serra", ""} << "Argumento vazio para \"restaurar\"";
    // The separator lets words with dashes through, but not an empty one.
    QTest::newRow("empty argument after --") << QStringList{"ler", "--", ""} << "Argumento vazio";
    // The message names the long form, "--saida", even though "-o" was typed.
    QTest::newRow("empty option value") << QStringList{"ler", "p", "-o", ""} << "\"--saida\" veio com o valor vazio";
    QTest::newRow("empty option value after =") << QStringList{"backup", "l.txt", "--pasta="} << "valor vazio";
}

void TestCliLogic::refusesBadUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, messagePart);
    try {
        parseArguments(args);
        // QFAIL records the failure and returns from the slot; it does not throw, so the handler
        // below cannot mistake it for the expected refusal.
        QFAIL("accepted");
    } catch (const CliError &e) {
        QCOMPARE(e.code(), UsoInvalido);
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
}

// Expected results are not written out as bytes. Each is built by changing one field of a default
// configuration directly and passing it through buildConfigString, so a row says which field an
// assignment must change, and that the others stay at their defaults.
void TestCliLogic::appliesAssignments_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QByteArray>("expected"); // the string built afterwards

    // Takes any callable, since every lambda has a type of its own, and applies it to a fresh
    // ConfigPlaca so that no row inherits another's change.
    const auto with = [](auto change) {
        ConfigPlaca c;
        change(c);
        return buildConfigString(c);
    };
    QTest::newRow("callsign") << "indicativo=py2abc" << with([](ConfigPlaca &c) { c.indicativo = "py2abc"; });
    // Exactly ten bytes, the longest callsign accepted; the table of refusals has the eleven-byte
    // case.
    QTest::newRow("callsign of 10") << "indicativo=PY2ABC/MM1" << with([](ConfigPlaca &c) { c.indicativo = "PY2ABC/MM1"; });
    QTest::newRow("empty callsign") << "indicativo=" << with([](ConfigPlaca &c) { c.indicativo.clear(); });
    // This row and the next are the two ends of the accepted range, 3 to 30. The refusals take 2
    // and 31, so a limit moved by one in either direction fails a row.
    QTest::newRow("interval 3") << "beaconIntervalo=3" << with([](ConfigPlaca &c) { c.beaconIntervalo = 3; });
    QTest::newRow("interval 30") << "beaconIntervalo=30" << with([](ConfigPlaca &c) { c.beaconIntervalo = 30; });
    QTest::newRow("beep 0") << "beep=0" << with([](ConfigPlaca &c) { c.beep = 0; });
    QTest::newRow("beep 20") << "beep=20" << with([](ConfigPlaca &c) { c.beep = 20; });
    QTest::newRow("cosRx 2") << "cosRx=2" << with([](ConfigPlaca &c) { c.cosRx = 2; });
    QTest::newRow("cosLink 1") << "cosLink=1" << with([](ConfigPlaca &c) { c.cosLink = 1; });
    QTest::newRow("tx 9") << "tempoMaxTx=9" << with([](ConfigPlaca &c) { c.tempoMaxTx = 9; });
    // An empty tolerance is a valid setting, as an empty callsign is, whereas an empty number such
    // as "beep=" is refused.
    QTest::newRow("tolerance empty") << "tolerancia=" << with([](ConfigPlaca &c) { c.tolerancia.clear(); });
    QTest::newRow("tolerance 0050") << "tolerancia=0050" << with([](ConfigPlaca &c) { c.tolerancia = "0050"; });
    QTest::newRow("cooler 999") << "cooler=999" << with([](ConfigPlaca &c) { c.cooler = 999; });
    QTest::newRow("cooler 0") << "cooler=0" << with([](ConfigPlaca &c) { c.cooler = 0; });
    // The password is text of four digits, not a number: read as a number, "0123" would lose its
    // zero.
    QTest::newRow("password with zero") << "senha=0123" << with([](ConfigPlaca &c) { c.senha = "0123"; });
    QTest::newRow("flag sim") << "beepNoLink=sim" << with([](ConfigPlaca &c) { c.beepNoLink = true; });
    QTest::newRow("flag 1") << "desabilitado=1" << with([](ConfigPlaca &c) { c.desabilitado = true; });
    // The beacon is on by default, so only turning it off shows that the assignment had an effect.
    QTest::newRow("flag não") << "beacon=não" << with([](ConfigPlaca &c) { c.beacon = false; });
    QTest::newRow("flag 0") << "beacon=0" << with([](ConfigPlaca &c) { c.beacon = false; });
}

// Both sides are compared as built strings, the form in which a configuration is stored, so a
// difference in any field that reaches the string fails the row.
void TestCliLogic::appliesAssignments()
{
    QFETCH(QString, assignment);
    ConfigPlaca config;
    applyAssignment(config, assignment);
    QTEST(buildConfigString(config), "expected");
}

// Limits are tried one step outside the accepted range, and malformed values separately, because
// the two give different messages: "beep=-1" is a number out of range, while "beep=dois" is no
// number at all.
void TestCliLogic::refusesAssignments_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("unknown field") << "volume=3" << "Campo desconhecido";
    // Field names are case-sensitive: "beep" is a field and "Beep" is not.
    QTest::newRow("field in wrong case") << "Beep=3" << "Campo desconhecido";
    QTest::newRow("no equals sign") << "beep" << "campo=valor";
    QTest::newRow("interval 2") << "beaconIntervalo=2" << "de 3 a 30";
    QTest::newRow("interval 31") << "beaconIntervalo=31" << "de 3 a 30";
    QTest::newRow("beep 21") << "beep=21" << "de 0 a 20";
    QTest::newRow("beep negative") << "beep=-1" << "de 0 a 20";
    QTest::newRow("beep letters") << "beep=dois" << "Valor inválido";
    QTest::newRow("beep empty") << "beep=" << "Valor inválido";
    QTest::newRow("cosRx 3") << "cosRx=3" << "de 0 a 2";
    QTest::newRow("cosLink 3") << "cosLink=3" << "de 0 a 2";
    QTest::newRow("tx 0") << "tempoMaxTx=0" << "de 1 a 9";
    QTest::newRow("tx 10") << "tempoMaxTx=10" << "de 1 a 9";
    QTest::newRow("tolerance 5 digits") << "tolerancia=10000" << "até 4";
    QTest::newRow("tolerance letter") << "tolerancia=5x0" << "só algarismos";
    QTest::newRow("cooler 1000") << "cooler=1000" << "de 0 a 999";
    // Blanks are not trimmed from a number: " 30" is refused although 30 alone is within the
    // range.
    QTest::newRow("cooler blank") << "cooler= 30" << "Valor inválido";
    QTest::newRow("password 3") << "senha=123" << "exatamente 4";
    QTest::newRow("password 5") << "senha=12345" << "exatamente 4";
    QTest::newRow("password letters") << "senha=12a4" << "exatamente 4";
    QTest::newRow("callsign 11") << "indicativo=PY2ABCDEFGH" << "até 10";
    // The limit counts bytes, not characters. This callsign has ten characters, but "Ç" takes two
    // bytes in UTF-8, which makes eleven.
    QTest::newRow("callsign 10 with accent") << "indicativo=PY2ABCDEFÇ" << "mais de 10 bytes";
    QTest::newRow("callsign control") << "indicativo=PY\t2" << "controle";
    QTest::newRow("flag 2") << "beacon=2" << "use 0, 1, sim ou não";
    QTest::newRow("flag true") << "beepRotativo=true" << "use 0, 1, sim ou não";
    // Only the spelling with the tilde is accepted, so "nao" must be typed as "não" or as 0.
    QTest::newRow("flag nao without tilde") << "desabilitado=nao" << "use 0, 1, sim ou não";
}

void TestCliLogic::refusesAssignments()
{
    QFETCH(QString, assignment);
    QFETCH(QString, messagePart);
    ConfigPlaca config;
    // A value other than the default of 30, so that a refusal which reset the configuration to its
    // defaults would also be noticed.
    config.cooler = 77;
    const ConfigPlaca before = config;
    try {
        applyAssignment(config, assignment);
        QFAIL("accepted");
    } catch (const CliError &e) {
        QCOMPARE(e.code(), UsoInvalido);
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
    // A refused assignment must leave the configuration exactly as it was, so the check has to
    // come before the field is stored.
    QCOMPARE(config, before);
}

// These configurations are filled in directly, without applyAssignment, as when the values come
// from a decoded string. checkLimits must then find by itself the values that an assignment would
// have refused.
void TestCliLogic::checksLimitsOfDecodedStrings_data()
{
    QTest::addColumn<ConfigPlaca>("config");
    QTest::addColumn<bool>("ok");
    QTest::newRow("defaults") << ConfigPlaca{} << true;
    ConfigPlaca c;
    c.beaconIntervalo = 45;
    QTest::newRow("interval 45") << c << false;
    // Back to the defaults before each row, so that only one field is out of its limits and a
    // refusal can have only that cause.
    c = {};
    c.beep = -1;
    QTest::newRow("no beep selected") << c << false;
    c = {};
    c.cooler = -5;
    QTest::newRow("negative cooler") << c << false;
    c = {};
    c.senha = "83a1";
    QTest::newRow("letters in password") << c << false;
    // What a board held goes back to it: no control is refused there.
    c = {};
    // The literal is split because a hexadecimal escape takes every hexadecimal digit after it:
    // unsplit, the "CA" of "CALL" would become part of the \xff escape. An assignment refuses a
    // control character in the callsign; checkLimits must not.
    c.indicativo = QByteArray("N0\x1b\xff" "CALL");
    QTest::newRow("escape and 0xFF in the callsign") << c << true;
}

void TestCliLogic::checksLimitsOfDecodedStrings()
{
    QFETCH(ConfigPlaca, config);
    QFETCH(bool, ok);
    bool passed = true;
    try {
        checkLimits(config);
    } catch (const CliError &) {
        // Only CliError counts as a refusal; an exception of another type is not caught here.
        passed = false;
    }
    QCOMPARE(passed, ok);
}

void TestCliLogic::jsonHasFieldNamesAndTypes()
{
    ConfigPlaca c;
    c.tolerancia = "0050";
    c.senha = "0007";
    c.beepRotativo = true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(settingsJson(c), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject o = doc.object();
    const QStringList keys = o.keys();
    const QStringList names = fieldNames();
    // One key for each setting. The number is fixed here and again in textShowsLabelsAndItems, so
    // adding a setting means changing both; the next check compares the names with fieldNames().
    QCOMPARE(keys.size(), 13);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()), QSet<QString>(names.begin(), names.end()));
    QCOMPARE(o.value("indicativo"), QJsonValue("N0CALL"));
    QCOMPARE(o.value("tolerancia"), QJsonValue("0050")); // leading zeros kept: a text
    QCOMPARE(o.value("senha"), QJsonValue("0007"));
    // Not set above: these are the defaults of ConfigPlaca, and changing a default breaks this
    // test. Numbers and flags must be JSON numbers and booleans, since a quoted "10" would not
    // compare equal.
    QCOMPARE(o.value("beaconIntervalo"), QJsonValue(10));
    QCOMPARE(o.value("cooler"), QJsonValue(30));
    QCOMPARE(o.value("beep"), QJsonValue(1));
    QCOMPARE(o.value("beepRotativo"), QJsonValue(true));
    QCOMPARE(o.value("beacon"), QJsonValue(true));
    QCOMPARE(o.value("desabilitado"), QJsonValue(false));
    // In the string's order, not sorted.
    const QByteArray json = settingsJson(c);
    // Order is checked on the raw bytes because QJsonObject sorts its keys when it parses. The
    // closing quote in the search text matters: without it, "beacon" would also match the start of
    // "beaconIntervalo".
    QVERIFY(json.indexOf("\"indicativo\"") < json.indexOf("\"beaconIntervalo\""));
    QVERIFY(json.indexOf("\"desabilitado\"") < json.indexOf("\"beacon\""));
}

void TestCliLogic::jsonEscapesWhatActs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("right-to-left override") << QStringLiteral("PY2\u202eCBA") << QByteArray("PY2\\u202eCBA");
    QTest::newRow("zero-width space") << QStringLiteral("a\u200bb") << QByteArray("a\\u200bb");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QByteArray("a\\u2028b");
    QTest::newRow("byte-order mark") << QStringLiteral("\ufeffa") << QByteArray("\\ufeffa");
    QTest::newRow("C1 control") << QStringLiteral("a\u009bb") << QByteArray("a\\u009bb");
    QTest::newRow("DEL") << QStringLiteral("a\u007fb") << QByteArray("a\\u007fb");
    // Qt's JSON writer already escapes this control, so withActingCharactersEscaped must leave it
    // alone and not escape its backslash again.
    QTest::newRow("escape, as the writer gives it") << QStringLiteral("a\u001bb") << QByteArray("a\\u001bb");
    // JSON escapes are 16 bits wide, so U+E0041 needs a surrogate pair. Less 0x10000 it is
    // 0xD0041; the upper ten bits, 0x340, added to 0xD800 give db40, and the lower ten, 0x041,
    // added to 0xDC00 give dc41.
    QTest::newRow("past U+FFFF: a pair of escapes") << QString::fromUcs4(U"tag\U000E0041") << QByteArray("tag\\udb40\\udc41");
    QTest::newRow("letters of any language stay") << QStringLiteral("São Paulo ñ 日本") << QStringLiteral("São Paulo ñ 日本").toUtf8();
}

// What the text outputs escape, the JSON escapes too, and a JSON reader gets
// the same text back.
void TestCliLogic::jsonEscapesWhatActs()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    // The function works on JSON text already written, not on the string itself, so the test first
    // runs Qt's own writer, which leaves characters such as U+202E as plain UTF-8.
    const QByteArray json = QJsonDocument(QJsonObject{{"endereco", text}}).toJson(QJsonDocument::Indented);
    const QByteArray shown = withActingCharactersEscaped(json);
    // The whole document is compared, so the pass may change nothing but the characters it
    // escapes: indentation, quotes and the final line break stay.
    QCOMPARE(shown, "{\n    \"endereco\": \"" + escaped + "\"\n}\n");
    QCOMPARE(QJsonDocument::fromJson(shown).object().value("endereco").toString(), text);
}

// One line for each setting, as label, colon and value. QStringList::contains compares whole
// lines, so both the label and the item's text must match exactly.
void TestCliLogic::textShowsLabelsAndItems()
{
    ConfigPlaca c;
    c.cosRx = 2;
    c.beep = 0;
    c.cosLink = 7; // out of the list: shown as the number it is
    const QStringList lines = settingsText(c).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 13);
    QVERIFY(lines.contains("COR do Rádio RX da Repetidora: VOX - Detecção de Áudio"));
    QVERIFY(lines.contains("COR do Rádio LINK: 7"));
    QVERIFY(lines.contains("Beep Cortesia: Sem Beep"));
    QVERIFY(lines.contains("Ativar Beacon: sim"));
    QVERIFY(lines.contains("Repetidor Desabilitado: não"));
}

void TestCliLogic::differencesListOnlyWhatDiffers()
{
    ConfigPlaca a;
    ConfigPlaca b;
    // Equal configurations give an empty text, not a message saying that they are equal.
    QCOMPARE(differencesText(a, b), QString());
    b.beep = 7;
    b.beacon = false;
    const QStringList lines = differencesText(a, b).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).contains("Beep 1") && lines.at(0).contains("Beep 7"), qPrintable(lines.at(0)));
    // The first argument's value comes before the second's, so swapping the arguments reverses
    // what the reader sees as old and new.
    QVERIFY(lines.at(0).indexOf("Beep 1") < lines.at(0).indexOf("Beep 7"));
    QVERIFY2(lines.at(1).startsWith("Ativar Beacon: sim"), qPrintable(lines.at(1)));
}

// Two callsigns that differ in a byte that is no UTF-8 differ, each shown
// with its own byte.
void TestCliLogic::differencesTellBytesApart()
{
    ConfigPlaca a;
    ConfigPlaca b;
    // Neither byte is valid in UTF-8. Decoding both callsigns would put the same replacement
    // character in each and make them look equal, so the bytes have to be shown as \xFE and \xFF.
    a.indicativo = QByteArray("N0\xfe" "CALL");
    b.indicativo = QByteArray("N0\xff" "CALL");
    QCOMPARE(differencesText(a, b), QString("Indicativo: \"N0\\xFECALL\" → \"N0\\xFFCALL\"\n"));
}

// The list mixes what the format allows: runs of blanks, a tab between the words, indentation,
// comments on their own line or after a port, a CRLF ending, and a last line with no line break.
void TestCliLogic::parsesBackupList()
{
    const QByteArray list = "# repetidoras\n"
                            "serra-145   /dev/ttyUSB0\n"
                            "\n"
                            "  pico_439\tsocket://127.0.0.1:4001   # na torre\r\n"
                            "   # só comentário\n"
                            "Vale.2 COM3";
    const QList<Site> boards = parseBackupList(list);
    const QList<Site> expected = {
        {"serra-145", "/dev/ttyUSB0", 2},
        {"pico_439", "socket://127.0.0.1:4001", 4},
        {"Vale.2", "COM3", 6},
    };
    QCOMPARE(boards, expected);
}

void TestCliLogic::refusesBadBackupLists_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("messagePart");
    // A list that yields no site is an error, whether it has no bytes or only comments and blank
    // lines; it does not count as a backup with nothing to do.
    QTest::newRow("empty") << QByteArray() << "vazia";
    QTest::newRow("comments only") << QByteArray("# nada\n\n") << "vazia";
    QTest::newRow("name without port") << QByteArray("a /dev/x\nserra\n") << "linha 2: falta a porta";
    QTest::newRow("three words") << QByteArray("serra /dev/x extra\n") << "texto a mais";
    // The site's name becomes the start of a file name in backupFileName, so a slash is refused,
    // and so is a leading dot or dash. Inside the name both are fine, as "Vale.2" and "serra-145"
    // show.
    QTest::newRow("slash in name") << QByteArray("../etc /dev/x\n") << "só pode ter";
    QTest::newRow("name begins with dot") << QByteArray(".oculto /dev/x\n") << "só pode ter";
    QTest::newRow("name begins with dash") << QByteArray("-x /dev/x\n") << "só pode ter";
    QTest::newRow("same name twice") << QByteArray("a /dev/x\na /dev/y\n") << "linha 2: o nome \"a\" já foi usado";
    QTest::newRow("malformed network address")
        << QByteArray("a /dev/x\n\nb socket://[::1\n") << "linha 3: porta socket://[::1:";
}

void TestCliLogic::refusesBadBackupLists()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, messagePart);
    try {
        parseBackupList(list);
        QFAIL("accepted");
    } catch (const CliError &e) {
        QCOMPARE(e.code(), UsoInvalido);
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
}

// Month, day, hour, minute and second are padded to two digits: 7 March at 9:05:04 becomes
// "20260307-090504". With a fixed width, one site's files sort by name in order of time.
void TestCliLogic::namesBackupFiles()
{
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    QCOMPARE(backupFileName("serra-145", when), QString("serra-145-20260307-090504.ro"));
}

void TestCliLogic::backupTableLinesUp()
{
    // The second name is longer than the first and than its heading, so it sets the width of the
    // first column. Its last cell is empty, which tests the end of a line.
    const QString table = backupTable({{"serra", "/dev/ttyUSB0", "ok", "PY2ABC"},
                                       {"pico-longo", "COM3", "sem resposta", ""}});
    const QStringList lines = table.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith("NOME"));
    // The heading gives the position that both rows must share; padding worked out line by line
    // would put "COM3" further right than "/dev/ttyUSB0".
    const qsizetype col = lines.at(0).indexOf("PORTA");
    QCOMPARE(lines.at(1).indexOf("/dev/ttyUSB0"), col);
    QCOMPARE(lines.at(2).indexOf("COM3"), col);
    QCOMPARE(lines.at(1).indexOf("ok"), lines.at(0).indexOf("RESULTADO"));
    // Padding must not be left after the last visible cell, even when the cells that follow it are
    // empty.
    QVERIFY(!lines.at(2).endsWith(u' '));
}

QTEST_GUILESS_MAIN(TestCliLogic)
#include "tst_clilogic.moc"
