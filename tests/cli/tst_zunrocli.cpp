// SPDX-License-Identifier: GPL-3.0-or-later
// The built zunro-cli as a process, against simulated boards on
// pseudo-terminals: what a script or a sysop sees, exit status included.
// The tables are mostly text: Qt 6 reads the literals as UTF-8.
#undef QT_NO_CAST_FROM_ASCII
#include "config/configplaca.h"
#include "config/configstring.h"
#include "tests/support/filebytes.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ser2netserver.h"
#include "tests/cli/clirun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The result describes the link itself when the path is a symbolic link, since lstat does not
// follow it. A path that cannot be read gives inode 0, so comparing the inode before and after a
// command shows both a target that vanished and one that was replaced by a new file under the same
// name. The word struct is needed because the C function stat hides the type of the same name.
struct stat nodeOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_ino = 0;
    return info;
}

// The site's configuration string with this callsign field.
QByteArray withCallsignField(const QByteArray &field);

// The reference configuration for most of the tests. Its callsign, beep and password differ from
// those in the simulator's default dump (N0CALL, beep 1, 8351), so a value that was not carried
// over shows up in a comparison. The tolerance has leading zeros on purpose: the JSON test expects
// them gone. Fields left out here keep the defaults of ConfigPlaca, and several expectations rely
// on that, such as a maximum TX time of 3 and the beacon switched on.
ConfigPlaca siteConfig()
{
    ConfigPlaca c;
    c.indicativo = QByteArrayLiteral("PY2ABC");
    c.beaconIntervalo = 15;
    c.beep = 7;
    c.cosRx = 2;
    c.tolerancia = QByteArrayLiteral("0050");
    c.cooler = 120;
    c.senha = QByteArrayLiteral("1234");
    c.beepRotativo = true;
    return c;
}

// Pads the field with blanks to 10 bytes and takes the remaining 22 from the normal string, so raw
// bytes reach the callsign without passing through buildConfigString. The field must have at most
// 10 bytes: leftJustified does not cut a longer one here, and the result would then exceed 32
// bytes and shift the other settings.
QByteArray withCallsignField(const QByteArray &field)
{
    return field.leftJustified(10, ' ') + buildConfigString(siteConfig()).mid(10);
}

// A callsign holding the sequence that clears a terminal's screen.
const QByteArray kClearScreen = withCallsignField("A\x1b[2J" "B");

} // namespace

// Each test starts the real program and judges it by exit status, its two output streams, the
// files it leaves and what the simulated board saw. The statuses checked are 0 for success, 1 when
// configurations differ or a board did not keep a write, 2 for bad input, 3 when a port or board
// cannot be reached, and 4 when a write was sent but could not be checked. The simulator's count
// of openings is what proves that a refusal came before the port was touched.
class TestZunroCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void helpAndUsage_data();
    void helpAndUsage();
    void ler_data();
    void ler();
    void lerFromPortThatDoesNotOpen();
    void gravar_data();
    void gravar();
    void gravarRefusesBadFiles_data();
    void gravarRefusesBadFiles();
    void tocar_data();
    void tocar();
    void mostrarJsonOnFile();
    void mostrarTextFromBoard();
    void comparar_data();
    void comparar();
    void alterarRefuses_data();
    void alterarRefuses();
    void alterarWritesFile();
    void callsignThatCwCannotSend_data();
    void callsignThatCwCannotSend();
    void backupOfTwentyBoardsOneSilent();
    void throughSer2net_data();
    void throughSer2net();

    void callsignBytesBackedUpAndWrittenBack_data();
    void callsignBytesBackedUpAndWrittenBack();
    void textOutputSendsNoEscape_data();
    void textOutputSendsNoEscape();
    void lerToStandardOutputGivesTheBytes();
    void fileTargetsAreNeverReplaced_data();
    void fileTargetsAreNeverReplaced();
    void nodesAreRefusedAtOnce_data();
    void nodesAreRefusedAtOnce();
    void linkToAPortIsAPortForEveryCommand_data();
    void linkToAPortIsAPortForEveryCommand();
    void backupNeverFollowsAPlantedLink();
    void replacedFileKeepsItsMode();
    void shortFiles_data();
    void shortFiles();
    void optionsEndAtDoubleDash();
    void writeSentButNotCheckedIsExitFour();
    void schemeInAnyCaseIsAnAddress();
    void argumentBytesReachTheFileSystemOrAreRefused_data();
    void argumentBytesReachTheFileSystemOrAreRefused();
    void parallelStaysWithinTheOpenFileLimit();
    void backupListWithAByteOrderMark();

private:
    // The time limit is in milliseconds. Tests that wait for a silent board or for many boards
    // pass a longer one, and the tests for a blocked open pass a shorter one.
    Run cli(const QStringList &args, int timeoutMs = 30000);
    Run shell(const QString &script, int timeoutMs = 30000);
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Replaced before each data row, so no row can see files or backup copies left by another.
    // Names given to path() are relative to this folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function, and again for each row of its data. The assignment
// destroys the previous QTemporaryDir, which removes its folder with all the contents.
void TestZunroCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

Run TestZunroCli::cli(const QStringList &args, int timeoutMs)
{
    return runCli(args, m_dir->path(), timeoutMs);
}

// The rows with status 0 leave errHas empty. As any string contains the empty string, the test
// puts no condition on standard error for them; for the failures the text names the cause or the
// help to consult.
void TestZunroCli::helpAndUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("outStarts"); // standard output's first words
    QTest::addColumn<QString>("errHas");

    QTest::newRow("program --help") << QStringList{"--help"} << 0 << "Uso: zunro-cli COMANDO" << "";
    // The command serves as the row's name, as the argument and as the end of the expected first
    // words, so a new command needs only its name added to this list.
    for (const char *c : {"portas", "ler", "gravar", "tocar", "mostrar", "comparar", "alterar", "backup",
                          "certificado", "confiar", "esquecer"})
        QTest::newRow(c) << QStringList{QString::fromLatin1(c), QStringLiteral("--help")} << 0
                         << QStringLiteral("Uso: zunro-cli ") + QString::fromLatin1(c) << "";
    QTest::newRow("no command") << QStringList{} << 2 << "" << "Falta o comando";
    QTest::newRow("unknown command") << QStringList{"apagar"} << 2 << "" << "Comando desconhecido";
    QTest::newRow("missing argument") << QStringList{"gravar", "/dev/null"} << 2 << "" << "gravar --help";
}

void TestZunroCli::helpAndUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, outStarts);
    QFETCH(QString, errHas);
    const Run r = cli(args);
    QTEST(r.code, "code");
    // An empty expectation means that nothing at all may be printed there. This has to be a branch
    // of its own, because startsWith would accept any output when given an empty string.
    if (outStarts.isEmpty())
        QVERIFY2(r.out.isEmpty(), r.out.constData()); // a failure prints no result
    else
        QVERIFY2(QString::fromUtf8(r.out).startsWith(outStarts), r.out.constData());
    QVERIFY2(QString::fromUtf8(r.err).contains(errHas), r.err.constData());
}

// The last row changes both the line ending and the pacing, so the program has to put the
// configuration together from several short reads and still find its end with a bare line feed.
void TestZunroCli::ler_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<int>("pieceSize");
    QTest::newRow("stdout") << false << QByteArray("\r\n") << 0;
    QTest::newRow("file") << true << QByteArray("\r\n") << 0;
    QTest::newRow("file, LF and pieces of 5") << true << QByteArray("\n") << 5;
}

void TestZunroCli::ler()
{
    QFETCH(bool, toFile);
    QFETCH(QByteArray, lineEnd);
    QFETCH(int, pieceSize);
    BoardSimulator::Options o;
    // The dump is 35 bytes long: the 32 of the configuration and three more on the same line. The
    // program is expected to accept that line and drop XYZ. A file with surplus bytes is treated
    // differently and refused, as the 33-byte row for gravar shows.
    o.dump = buildConfigString(siteConfig()) + "XYZ"; // taken whole; only 32 bytes kept
    o.lineEnd = lineEnd;
    o.pieceSize = pieceSize;
    o.pieceDelayMs = pieceSize ? 2 : 0;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));

    QStringList args{"ler", board.portPath()};
    if (toFile)
        args << "-o" << path("lido.ro");
    const Run r = cli(args);
    QCOMPARE(r.code, 0);
    const QByteArray expected = buildConfigString(siteConfig());
    if (toFile) {
        QVERIFY(r.out.isEmpty());
        QCOMPARE(fileBytes(path("lido.ro")), expected);
    } else {
        // Without -o the configuration is printed as a line of text, hence the added line feed.
        // With -o and a file name the 32 bytes stand alone, and standard output stays empty so
        // that a script can rely on it.
        QCOMPARE(r.out, expected + '\n');
    }
    QCOMPARE(board.openCount(), 1);
    QVERIFY(board.received().isEmpty()); // reading sends nothing
}

// A port that cannot be opened gives status 3, not the 2 of bad input, and the message carries
// both the general text and the path. The output file must not appear, not even empty, or a script
// could take it for a successful read.
void TestZunroCli::lerFromPortThatDoesNotOpen()
{
    const Run r = cli({"ler", "/dev/zunro-no-such-port", "-o", path("x.ro")});
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("Erro: Porta Serial não acessível!"), r.err.constData());
    QVERIFY(r.err.contains("/dev/zunro-no-such-port"));
    QVERIFY(!QFile::exists(path("x.ro")));
}

// In the first two rows the copy, the write and the check together take two openings of the port;
// the write alone takes one. The last row uses a board that drops what it is sent and still
// expects status 0: without verification the program has no way to notice.
void TestZunroCli::gravar_data()
{
    QTest::addColumn<bool>("keepsWrites");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("opens");
    QTest::addColumn<bool>("copy");
    QTest::newRow("verified") << true << true << 0 << 2 << true;
    QTest::newRow("board keeps its old value") << false << true << 1 << 2 << true;
    QTest::newRow("without verification or copy") << false << false << 0 << 1 << false;
}

void TestZunroCli::gravar()
{
    QFETCH(bool, keepsWrites);
    QFETCH(bool, verify);
    BoardSimulator::Options o;
    o.keepsWrites = keepsWrites;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const QByteArray config = buildConfigString(siteConfig());
    writeBytes(path("sitio.ro"), config);

    QFETCH(bool, copy);
    QStringList args{"gravar", board.portPath(), path("sitio.ro")};
    if (!verify)
        args << "--sem-conferir";
    if (!copy)
        args << "--sem-copia";
    const Run r = cli(args);
    QFETCH(int, code);
    QCOMPARE(r.code, code);
    // The program's exit does not mean that the simulator has already read the line, as it does so
    // in its own thread. Comparing without this wait could find only part of the 32 bytes.
    board.waitForReceived(config.size());
    QCOMPARE(board.received(), config); // exactly the 32 bytes, nothing around them
    QTEST(board.openCount(), "opens");
    // The board kept its default dump, so each line shows the written value on the left and the
    // default on the right, for instance beep 7 against beep 1. A setting that is equal on both
    // sides is left out, which the maximum TX time proves.
    if (code == 1) {
        // The differing settings, with the written and the stored value.
        const QString out = QString::fromUtf8(r.out);
        QVERIFY2(out.contains("Indicativo: \"PY2ABC\" → \"N0CALL\""), r.out.constData());
        QVERIFY2(out.contains("Beep Cortesia: Beep 7 → Beep 1"), r.out.constData());
        QVERIFY2(out.contains("Senha Controle Remoto: \"1234\" → \"8351\""), r.out.constData());
        QVERIFY(!out.contains("Tempo MAX de TX")); // the same on both sides
        QVERIFY2(r.err.contains("não guardou"), r.err.constData());
    } else {
        QVERIFY(r.out.isEmpty());
    }

    // The board's dump from before the write, in the copy folder that the
    // window shares.
    const QDir copies(path("data/zunro-programmer/copias"));
    const QStringList files = copies.entryList(QDir::Files);
    // The copy must equal the dump from before the write. In the first row the board stores the
    // new configuration, so a copy read after the write would fail here. Without a copy the folder
    // may not exist at all; entryList then returns an empty list, which is the expected result.
    if (copy) {
        QCOMPARE(files.size(), 1);
        QCOMPARE(fileBytes(copies.filePath(files.first())), BoardSimulator::defaultDump());
    } else {
        QVERIFY(files.isEmpty());
    }
}

// The rows separate the checks that a file passes through: its length, its decoding, and the range
// of each value. Messages that begin with a quotation mark are matched from the closing quote of
// the file name onward, so the temporary path need not be known.
void TestZunroCli::gravarRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    ConfigPlaca shortPassword = siteConfig();
    shortPassword.senha = QByteArrayLiteral("123");
    const QByteArray whole = buildConfigString(siteConfig());
    // A password of three digits is built without padding, which makes the string 31 bytes long
    // instead of 32. Every setting after it would sit one place too early.
    QTest::newRow("31 bytes") << buildConfigString(shortPassword)
                              << "Erro na formulação da String de Configuração:";
    // Decodes, its flags read as off: refused, not guessed at.
    QTest::newRow("28 bytes") << whole.left(28) << "\" tem 28 bytes; são precisos 32)";
    QTest::newRow("33 bytes") << whole + "1" << "\" tem 33 bytes; são precisos 32)";
    ConfigPlaca outOfRange = siteConfig();
    outOfRange.beaconIntervalo = 45;
    // Two digits fit the field, so this file has the right length and decodes; only the range
    // check for the interval, 3 to 30, can stop it.
    QTest::newRow("interval 45") << buildConfigString(outOfRange) << "de 3 a 30";
    // This text is exactly 32 bytes long, so the length check lets it pass and the refusal has to
    // come from decoding. The next row holds other nonsense of 5 bytes and is refused for its
    // length first.
    QTest::newRow("not a configuration") << QByteArray("nada de configuracao por aqui...")
                                         << "não contém uma configuração válida";
    QTest::newRow("short, not a configuration") << QByteArray("hello") << "\" tem 5 bytes; são precisos 32)";
}

void TestZunroCli::gravarRefusesBadFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    writeBytes(path("ruim.ro"), file);
    const Run r = cli({"gravar", board.portPath(), path("ruim.ro")});
    QCOMPARE(r.code, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
    QCOMPARE(board.openCount(), 0); // refused before the port
    QVERIFY(board.received().isEmpty());
}

// Beeps 0 and 20 are the ends of the accepted range, with 21 and -1 just outside. The number is
// sent with two digits, so 7 becomes tocarbeep07, and nothing follows it on the line. An empty
// value in the last column marks a refusal, from which the test also derives that the port stays
// closed.
void TestZunroCli::tocar_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("0") << "0" << 0 << QByteArray("tocarbeep00");
    QTest::newRow("7") << "7" << 0 << QByteArray("tocarbeep07");
    QTest::newRow("20") << "20" << 0 << QByteArray("tocarbeep20");
    QTest::newRow("21") << "21" << 2 << QByteArray();
    QTest::newRow("-1") << "-1" << 2 << QByteArray();
    QTest::newRow("letters") << "sete" << 2 << QByteArray();
}

void TestZunroCli::tocar()
{
    QFETCH(QString, n);
    QFETCH(QByteArray, sent);
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    // "--" lets "-1" through as the number it is meant to be.
    const Run r = cli({"tocar", board.portPath(), "--", n});
    QTEST(r.code, "code");
    // The process has ended, so all it wrote is on the line; the board's
    // thread may not have read it yet.
    board.waitForReceived(sent.size());
    QCOMPARE(board.received(), sent);
    QCOMPARE(board.openCount(), sent.isEmpty() ? 0 : 1);
}

// Comparing whole objects makes an extra key fail as well as a missing one. Scripts depend on the
// types too: the password stays a string, which preserves leading zeros, while the tolerance, also
// a string, loses its own, so 0050 comes out as 50. The settings that siteConfig() does not assign
// appear with their defaults.
void TestZunroCli::mostrarJsonOnFile()
{
    writeBytes(path("sitio.ro"), buildConfigString(siteConfig()));
    const Run r = cli({"mostrar", path("sitio.ro"), "--json"});
    QCOMPARE(r.code, 0);
    QJsonParseError error;
    // A failed parse yields an empty object and no exception, so the parse error is compared
    // first. Otherwise broken output would be reported as a mere difference between objects.
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject expected{
        {"indicativo", "PY2ABC"}, {"beaconIntervalo", 15}, {"beep", 7},        {"cosRx", 2},
        {"cosLink", 0},           {"tempoMaxTx", 3},       {"tolerancia", "50"}, {"cooler", 120},
        {"senha", "1234"},        {"beepNoLink", false},   {"beepRotativo", true},
        {"desabilitado", false},  {"beacon", true},
    };
    QCOMPARE(o, expected);
}

void TestZunroCli::mostrarTextFromBoard()
{
    BoardSimulator::Options o;
    o.dump = buildConfigString(siteConfig());
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const Run r = cli({"mostrar", board.portPath()});
    QCOMPARE(r.code, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    // One line for each of the 13 settings, the same number as the keys in the JSON form. A
    // setting added to the text output changes this count, and also the one in shortFiles().
    QCOMPARE(lines.size(), 13);
    QVERIFY(lines.contains("COR do Rádio RX da Repetidora: VOX - Detecção de Áudio"));
    QVERIFY(lines.contains("Indicativo: \"PY2ABC\""));
}

void TestZunroCli::comparar_data()
{
    QTest::addColumn<bool>("secondIsBoard");
    QTest::addColumn<bool>("differ");
    QTest::newRow("files, equal") << false << false;
    QTest::newRow("files, different") << false << true;
    QTest::newRow("file and board, equal") << true << false;
    QTest::newRow("file and board, different") << true << true;
}

// The status follows the habit of diff: 0 for equal, 1 for different. The first operand stands on
// the left of the arrow and the second on the right, whether that one is a file or a board, so the
// same two lines are expected in both cases.
void TestZunroCli::comparar()
{
    QFETCH(bool, secondIsBoard);
    QFETCH(bool, differ);
    ConfigPlaca b = siteConfig();
    if (differ) {
        b.cooler = 0;
        b.desabilitado = true;
    }
    writeBytes(path("a.ro"), buildConfigString(siteConfig()));
    writeBytes(path("b.ro"), buildConfigString(b));
    BoardSimulator::Options o;
    o.dump = buildConfigString(b);
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));

    const Run r = cli({"comparar", path("a.ro"), secondIsBoard ? board.portPath() : path("b.ro")});
    QCOMPARE(r.code, differ ? 1 : 0);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    if (differ) {
        // The whole list is compared, so both the order of the lines and the absence of other
        // settings are part of the expectation. The flag is shown as a word, not as the digit that
        // is stored.
        QCOMPARE(lines, (QStringList{"Cooler: 120 → 0", "Repetidor Desabilitado: não → sim"}));
    } else {
        QVERIFY(lines.isEmpty());
    }
}

// Most rows lie one step beyond a limit: an interval of 2 or 31 against 3 to 30, a TX time of 0 or
// 10 against a single nonzero digit, a callsign of 11 letters against a field of 10. The last row
// puts a good assignment before a bad one, to show that the assignments are applied together or
// not at all.
void TestZunroCli::alterarRefuses_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::newRow("unknown field") << QStringList{"potencia=5"};
    QTest::newRow("interval 2") << QStringList{"beaconIntervalo=2"};
    QTest::newRow("interval 31") << QStringList{"beaconIntervalo=31"};
    QTest::newRow("beep 21") << QStringList{"beep=21"};
    QTest::newRow("cosRx 3") << QStringList{"cosRx=3"};
    QTest::newRow("cosLink 3") << QStringList{"cosLink=3"};
    QTest::newRow("TX time 0") << QStringList{"tempoMaxTx=0"};
    QTest::newRow("TX time 10") << QStringList{"tempoMaxTx=10"};
    QTest::newRow("tolerance of 5 digits") << QStringList{"tolerancia=10000"};
    QTest::newRow("cooler 1000") << QStringList{"cooler=1000"};
    QTest::newRow("password of 3") << QStringList{"senha=123"};
    QTest::newRow("password with a letter") << QStringList{"senha=12a4"};
    QTest::newRow("callsign of 11") << QStringList{"indicativo=PY2ABCDEFGH"};
    QTest::newRow("flag talvez") << QStringList{"beacon=talvez"};
    QTest::newRow("good then bad") << QStringList{"beep=3", "cooler=-1"};
}

void TestZunroCli::alterarRefuses()
{
    QFETCH(QStringList, assignments);
    const QByteArray before = buildConfigString(siteConfig());
    writeBytes(path("sitio.ro"), before);
    const Run r = cli(QStringList{"alterar", path("sitio.ro")} + assignments);
    QCOMPARE(r.code, 2);
    QVERIFY(!r.err.isEmpty());
    // An unchanged file alone would not prove a clean refusal, so the folder is listed as well: a
    // temporary file left beside the target would show up there.
    QCOMPARE(fileBytes(path("sitio.ro")), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"sitio.ro"}); // no leftovers
}

// Three cases: changing an existing file, starting from the defaults with --novo, and naming a
// file that is not there. The last is refused with status 2 and creates nothing, so a mistyped
// name does not quietly become a new configuration.
void TestZunroCli::alterarWritesFile()
{
    writeBytes(path("sitio.ro"), buildConfigString(siteConfig()));
    Run r = cli({"alterar", path("sitio.ro"), "beep=3", "desabilitado=sim", "indicativo=py2xyz"});
    QCOMPARE(r.code, 0);
    ConfigPlaca expected = siteConfig();
    expected.beep = 3;
    expected.desabilitado = true;
    expected.indicativo = QByteArrayLiteral("py2xyz");
    QCOMPARE(fileBytes(path("sitio.ro")), buildConfigString(expected));

    r = cli({"alterar", path("novo.ro"), "--novo", "senha=0000"});
    QCOMPARE(r.code, 0);
    ConfigPlaca fresh;
    // Zeros only, to show that the password is handled as text: taken as a number it would shrink
    // to one digit and shorten the string.
    fresh.senha = QByteArrayLiteral("0000");
    QCOMPARE(fileBytes(path("novo.ro")), buildConfigString(fresh));

    r = cli({"alterar", path("nao-existe.ro"), "beep=3"});
    QCOMPARE(r.code, 2);
    QVERIFY(!QFile::exists(path("nao-existe.ro")));
}

void TestZunroCli::callsignThatCwCannotSend_data()
{
    QTest::addColumn<QStringList>("args"); // after the command; FILE and PORT stand for the file and the board
    QTest::addColumn<QByteArray>("fileBefore");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("fileAfter");   // alterar: the file then
    QTest::addColumn<QByteArray>("boardAfter");  // gravar: the board's dump then

    ConfigPlaca accented = siteConfig();
    // Seven characters but ten bytes: three of them take two bytes each in UTF-8, and 3 x 2 + 4 =
    // 10. The callsign therefore just fills its field, and only the rule on what can be sent in
    // Morse stands against it.
    accented.indicativo = "Pç2ãB é";
    ConfigPlaca hash = siteConfig();
    hash.indicativo = "PY2#";
    ConfigPlaca otherBeep = accented;
    otherBeep.beep = 3;
    const QByteArray site = buildConfigString(siteConfig());
    const QByteArray unchanged; // gravar: the board keeps its dump
    QTest::newRow("gravar refuses") << QStringList{"gravar", "PORT", "FILE"} << buildConfigString(accented) << 2
                                    << buildConfigString(accented) << unchanged;
    QTest::newRow("gravar with --aceitar-indicativo")
        << QStringList{"gravar", "PORT", "FILE", "--aceitar-indicativo", "--sem-copia"} << buildConfigString(accented)
        << 0 << buildConfigString(accented) << buildConfigString(accented);
    QTest::newRow("alterar refuses") << QStringList{"alterar", "FILE", "indicativo=Pç2ãB é"} << site << 2 << site
                                     << unchanged;
    QTest::newRow("alterar refuses a sign Morse lacks") << QStringList{"alterar", "FILE", "indicativo=PY2#"} << site
                                                        << 2 << site << unchanged;
    QTest::newRow("alterar with --aceitar-indicativo")
        << QStringList{"alterar", "FILE", "--aceitar-indicativo", "indicativo=PY2#"} << site << 0
        << buildConfigString(hash) << unchanged;
    // The callsign is checked only when it is among the assignments. A file that already holds an
    // unsendable one can have its other settings edited, and the refusal comes when gravar is
    // about to put it on a board.
    QTest::newRow("alterar of another field leaves the file's callsign to gravar")
        << QStringList{"alterar", "FILE", "beep=3"} << buildConfigString(accented) << 0 << buildConfigString(otherBeep)
        << unchanged;
    QTest::newRow("lower case, blanks and punctuation are sendable")
        << QStringList{"alterar", "FILE", "indicativo=py2 a/b-?"} << site << 0
        << [] {
               ConfigPlaca c = siteConfig();
               c.indicativo = "py2 a/b-?";
               return buildConfigString(c);
           }()
        << unchanged;
}

// The beacon's callsign is the station's legal identification: a script
// gets no question, so such a callsign is refused unless it says so.
void TestZunroCli::callsignThatCwCannotSend()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, fileBefore);
    QFETCH(int, code);
    QFETCH(QByteArray, fileAfter);
    QFETCH(QByteArray, boardAfter);

    BoardSimulator::Options o;
    o.keepsWrites = true;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const QByteArray dumpBefore = board.dump();
    writeBytes(path("sitio.ro"), fileBefore);
    // The anchors restrict the replacement to arguments that are the placeholder and nothing else,
    // so no text inside a callsign or a path can be changed by accident.
    args.replaceInStrings(QRegularExpression("^FILE$"), path("sitio.ro"));
    args.replaceInStrings(QRegularExpression("^PORT$"), board.portPath());

    const Run r = cli(args);
    QVERIFY2(r.code == code, r.err.constData());
    QCOMPARE(fileBytes(path("sitio.ro")), fileAfter);
    // An empty boardAfter stands for a board that must be as it was, compared with the dump taken
    // before the run. The simulator keeps writes here, so a refused configuration that slipped
    // through would change it.
    QCOMPARE(board.dump(), boardAfter.isEmpty() ? dumpBefore : boardAfter);
    if (code == 2) {
        // For gravar the callsign comes from the file; for alterar it is what follows the 11
        // characters of "indicativo=" in the last argument. The message lists the unsendable
        // characters in the order they occur. It is compared in full because it must also tell the
        // user which option accepts the callsign.
        const QByteArray callsign = args.contains("gravar") ? QByteArray("Pç2ãB é") : args.last().mid(11).toUtf8();
        const QByteArray characters = callsign == "PY2#" ? QByteArray("#") : QByteArray("ç, ã, é");
        QCOMPARE(r.err, "O indicativo \"" + callsign + "\" tem caracteres que o beacon CW não transmite: " + characters
                            + ".\nUse --aceitar-indicativo para aceitá-lo assim mesmo.\n");
        QCOMPARE(board.openCount(), 0); // refused before the port
    }
}

// One failing board must not cost the others their copies: 19 files are expected, yet the status
// is 3 so that a script notices the gap. Each board has its own callsign, which lets the test tell
// whether a copy was stored under the wrong name.
void TestZunroCli::backupOfTwentyBoardsOneSilent()
{
    std::vector<std::unique_ptr<BoardSimulator>> boards;
    QByteArray list = "# vinte placas\n";
    for (int i = 0; i < 20; ++i) {
        BoardSimulator::Options o;
        ConfigPlaca c;
        c.indicativo = QStringLiteral("PY2R%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        o.dump = buildConfigString(c);
        // Board 13 opens normally but sends nothing, so it is reported as giving no answer and not
        // as a port that failed to open. The long time limit of the run allows for the wait this
        // causes.
        if (i == 13)
            o.placement = BoardSimulator::DumpPlacement::Silent;
        boards.push_back(std::make_unique<BoardSimulator>(o));
        QVERIFY2(boards.back()->isValid(), qPrintable(boards.back()->errorString()));
        list += QStringLiteral("rep%1   %2\n").arg(i, 2, 10, QLatin1Char('0')).arg(boards.back()->portPath()).toUtf8();
    }
    writeBytes(path("placas.txt"), list);

    const Run r = cli({"backup", path("placas.txt"), "--pasta", path("copias")}, 60000);
    QCOMPARE(r.code, 3);

    const QStringList files = QDir(path("copias")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 19);
    static const QRegularExpression name(QStringLiteral("^rep(\\d\\d)-\\d{8}-\\d{6}\\.ro$"));
    for (const QString &f : files) {
        const QRegularExpressionMatch m = name.match(f);
        QVERIFY2(m.hasMatch(), qPrintable(f));
        const int i = m.captured(1).toInt();
        QVERIFY(i != 13);
        // The two digits in the file name select the board whose dump must be inside. If
        // simultaneous reads got their results crossed, the callsigns would differ here.
        QCOMPARE(fileBytes(QDir(path("copias")).filePath(f)), boards[size_t(i)]->dump());
    }

    const QStringList table = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    // One heading and 20 rows in the order of the list, which puts board 13 at index 14. A
    // successful row ends with the callsign that was read, so the table also shows which station
    // answered.
    QCOMPARE(table.size(), 21);
    QVERIFY(table.at(0).startsWith("NOME"));
    QVERIFY2(table.at(14).startsWith("rep13") && table.at(14).contains("sem resposta"), qPrintable(table.at(14)));
    QVERIFY2(table.at(1).contains("ok") && table.at(1).endsWith("PY2R00"), qPrintable(table.at(1)));
    QVERIFY2(r.err.contains("rep13: Sem comunicação com a controladora"), r.err.constData());
}

void TestZunroCli::throughSer2net_data()
{
    QTest::addColumn<Ser2netServer::Mode>("mode");
    QTest::newRow("socket://") << Ser2netServer::Mode::Raw;
    QTest::newRow("rfc2217://") << Ser2netServer::Mode::Rfc2217;
}

// The same commands with a board behind a serial server on loopback: read
// it, write it with verification, and back it up beside a local board.
void TestZunroCli::throughSer2net()
{
    QFETCH(Ser2netServer::Mode, mode);
    BoardSimulator::Options o;
    o.keepsWrites = true;
    o.dump = buildConfigString(siteConfig());
    BoardSimulator remote(o);
    BoardSimulator local;
    QVERIFY2(remote.isValid() && local.isValid(), qPrintable(remote.errorString()));
    Ser2netServer server(mode, remote.portPath());
    QVERIFY2(server.start(), qPrintable(server.errorString()));

    Run r = cli({"ler", server.address(), "-o", path("rede.ro")});
    QCOMPARE(r.code, 0);
    QCOMPARE(fileBytes(path("rede.ro")), buildConfigString(siteConfig()));
    // The program's exit does not by itself show that the server has let go of the board's port.
    // Waiting for the close keeps the next command from meeting the previous session.
    QVERIFY(remote.waitForToolClosed());

    ConfigPlaca changed = siteConfig();
    changed.beep = 3;
    // A changed flag as well as a changed number, so that the end of the string is exercised too
    // on its way through the server.
    changed.beacon = false;
    writeBytes(path("novo.ro"), buildConfigString(changed));
    r = cli({"gravar", server.address(), path("novo.ro"), "--sem-copia"});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(remote.dump(), buildConfigString(changed));
    QVERIFY(remote.waitForToolClosed());

    writeBytes(path("placas.txt"), QStringLiteral("torre %1\nsede %2\n").arg(server.address(), local.portPath()).toUtf8());
    r = cli({"backup", path("placas.txt"), "--pasta", path("copias")});
    QVERIFY2(r.code == 0, r.err.constData());
    const QStringList files = QDir(path("copias")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    // The files are sorted by name and "sede" comes before "torre", so the second is the board
    // behind the server. It must hold the configuration written a moment ago, not the first one.
    QVERIFY(files.at(1).startsWith("torre-"));
    QCOMPARE(fileBytes(QDir(path("copias")).filePath(files.at(1))), buildConfigString(changed));
}

// The two columns differ in the last row only: rebuilding the string raises the ASCII letters to
// upper case and leaves the byte 0xFF between them alone. The string literals are split where a
// letter such as C or a follows a hexadecimal escape, as the compiler would otherwise read it as a
// further digit.
void TestZunroCli::callsignBytesBackedUpAndWrittenBack_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("back"); // the field as building writes it

    QTest::newRow("0xFF") << QByteArray("N0\xff" "CALL") << QByteArray("N0\xff" "CALL");
    QTest::newRow("0xE7 0xE3") << QByteArray("PY\xe7\xe3" "O") << QByteArray("PY\xe7\xe3" "O");
    QTest::newRow("lone continuation byte") << QByteArray("\x80" "N0") << QByteArray("\x80" "N0");
    QTest::newRow("escape sequence") << QByteArray("A\x1b[2J" "B") << QByteArray("A\x1b[2J" "B");
    // The length is given explicitly because the constructor would stop at the NUL and keep only
    // N0. The eight bytes are N, 0, NUL, DEL and the four letters of CALL.
    QTest::newRow("NUL and DEL inside") << QByteArray("N0\0\x7f" "CALL", 8) << QByteArray("N0\0\x7f" "CALL", 8);
    QTest::newRow("UTF-8 accented letters") << QByteArray("PY\xc3\x87\xc3\x83" "O") << QByteArray("PY\xc3\x87\xc3\x83" "O");
    QTest::newRow("lower case around 0xFF") << QByteArray("py\xff" "abc") << QByteArray("PY\xff" "ABC");
}

// A board's bytes, backed up, changed in a file and written back to a board,
// arrive byte for byte; the copy and that board compare equal.
void TestZunroCli::callsignBytesBackedUpAndWrittenBack()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, back);
    BoardSimulator::Options o;
    o.dump = withCallsignField(field);
    BoardSimulator source(o);
    BoardSimulator::Options t;
    t.keepsWrites = true;
    BoardSimulator target(t);
    QVERIFY2(source.isValid() && target.isValid(), qPrintable(source.errorString()));

    writeBytes(path("placas.txt"), "serra " + source.portPath().toUtf8() + "\n");
    Run r = cli({"backup", path("placas.txt"), "--pasta", path("copias")});
    QVERIFY2(r.code == 0, r.err.constData());
    const QStringList copies = QDir(path("copias")).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = QDir(path("copias")).filePath(copies.first());
    // The copy holds the field exactly as the board sent it, lower case included. The letters
    // change only when alterar rebuilds the string in the next step.
    QCOMPARE(fileBytes(copy), o.dump);

    r = cli({"alterar", copy, "beep=5"});
    QVERIFY2(r.code == 0, r.err.constData());
    QByteArray changed = o.dump;
    // The expected result is patched together by hand, not built with buildConfigString, so the
    // test does not depend on that function for its answer. The callsign occupies bytes 0 to 9 and
    // the beep bytes 12 and 13; all others must be as the source board sent them.
    changed.replace(0, 10, back.leftJustified(10, ' '));
    changed.replace(12, 2, "05");
    QCOMPARE(fileBytes(copy), changed);

    // Bytes that the beacon cannot send go back on purpose.
    r = cli({"gravar", target.portPath(), copy, "--sem-copia", "--aceitar-indicativo"});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(target.dump(), changed);
    QVERIFY(target.waitForToolClosed());

    r = cli({"comparar", copy, target.portPath()});
    QVERIFY2(r.code == 0, r.out.constData());
}

// Each row brings the escape sequence into the output by another way: the callsign of a file or a
// board, a list entry, a field that should be a number, or an argument. The backup row gives
// status 3 because the second address in its list cannot be opened.
void TestZunroCli::textOutputSendsNoEscape_data()
{
    QTest::addColumn<QStringList>("args"); // @board, @file, @other, @list, @dir stand for the fixture's
    QTest::addColumn<int>("code");

    QTest::newRow("mostrar a file") << QStringList{"mostrar", "@file"} << 0;
    QTest::newRow("mostrar a board") << QStringList{"mostrar", "@board"} << 0;
    QTest::newRow("comparar") << QStringList{"comparar", "@other", "@board"} << 1;
    QTest::newRow("ler") << QStringList{"ler", "@board"} << 0;
    QTest::newRow("backup table") << QStringList{"backup", "@list", "--pasta", "@dir"} << 3;
    QTest::newRow("gravar that the board does not keep") << QStringList{"gravar", "@board", "@other", "--sem-copia"} << 1;
    QTest::newRow("gravar refusing a short file") << QStringList{"gravar", "@board", "@short"} << 2;
    QTest::newRow("a field that is no number") << QStringList{"mostrar", "@bad"} << 2;
    QTest::newRow("alterar quoting the value it refuses") << QStringList{"alterar", "@file", "senha=\x1b[2J"} << 2;
}

// Every text a board or a file hands over is printed with its control bytes
// shown, never sent raw to the terminal.
void TestZunroCli::textOutputSendsNoEscape()
{
    QFETCH(QStringList, args);
    BoardSimulator::Options o;
    o.dump = kClearScreen;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    writeBytes(path("tela.ro"), kClearScreen);
    writeBytes(path("outro.ro"), buildConfigString(siteConfig()));
    writeBytes(path("curto.ro"), kClearScreen.left(30));
    QByteArray bad = kClearScreen;
    // The sequence has four bytes, ESC, [, 2 and J, and replaces the four digits of the tolerance.
    // The file keeps its 32 bytes, so it is not turned away for its length and the error has to
    // quote the field.
    bad.replace(17, 4, "\x1b[2J");
    writeBytes(path("ruim.ro"), bad);
    // The second board's port, as a list may spell it, opens nothing.
    writeBytes(path("placas.txt"), "serra " + board.portPath().toUtf8() + "\npico /dev/\x1b[2Jnada\n");
    const QHash<QString, QString> stand{{"@board", board.portPath()}, {"@file", path("tela.ro")},
                                        {"@other", path("outro.ro")}, {"@short", path("curto.ro")},
                                        {"@bad", path("ruim.ro")}, {"@list", path("placas.txt")},
                                        {"@dir", path("copias")}};
    for (QString &a : args)
        a = stand.value(a, a);

    const Run r = cli(args);
    QTEST(r.code, "code");
    // On failure the output is printed in hexadecimal, so that the test's own log does not send
    // the sequence to a terminal.
    QVERIFY2(!r.out.contains('\x1b'), r.out.toHex(' ').constData());
    QVERIFY2(!r.err.contains('\x1b'), r.err.toHex(' ').constData());
    // The bytes were shown, not dropped.
    QVERIFY2((r.out + r.err).contains("\\x1B[2J"), (r.out + r.err).constData());
}

// The explicit "-o -" asks for the data and not for text: the control byte is passed raw and no
// line feed is added, so a pipe receives the exact 32 bytes. The last check makes sure that "-"
// was not taken for a file name.
void TestZunroCli::lerToStandardOutputGivesTheBytes()
{
    BoardSimulator::Options o;
    o.dump = withCallsignField("N0\xff\x1b" "CALL");
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const Run r = cli({"ler", board.portPath(), "-o", "-"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, o.dump);
    QVERIFY(!QFileInfo::exists(path("-")));
}

enum class Node { Fifo, Device, Folder };

// The same three kinds of node are tried as the output of ler and as the target of alterar --novo.
// Replacing a file by renaming another over it would turn a FIFO or a device into an ordinary
// file, so the refusal must name what stands there.
void TestZunroCli::fileTargetsAreNeverReplaced_data()
{
    QTest::addColumn<Node>("node");
    QTest::addColumn<bool>("alterar"); // else ler -o
    QTest::addColumn<QString>("reason");

    for (const bool alterar : {false, true}) {
        const char *command = alterar ? "alterar --novo" : "ler -o";
        QTest::addRow("%s FIFO", command) << Node::Fifo << alterar << "é um FIFO (pipe com nome), não um arquivo comum";
        // A device is a port for every command: alterar takes it for a board,
        // which --novo cannot start from.
        QTest::addRow("%s device", command) << Node::Device << alterar
                                            << (alterar ? "--novo vale só para um arquivo"
                                                        : "é um dispositivo, não um arquivo comum");
        QTest::addRow("%s folder", command) << Node::Folder << alterar << "é uma pasta, não um arquivo comum";
    }
}

void TestZunroCli::fileTargetsAreNeverReplaced()
{
    QFETCH(Node, node);
    QFETCH(bool, alterar);
    QFETCH(QString, reason);
    const QString target = path("alvo.ro");
    const QByteArray name = QFile::encodeName(target);
    switch (node) {
    case Node::Fifo:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        break;
    case Node::Device:
        // /dev/null's device under a name of the test's own.
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable(QStringLiteral("a device node cannot be made here: ") + qt_error_string(errno)));
        break;
    case Node::Folder:
        QVERIFY(QDir().mkdir(target));
        break;
    }
    const struct stat before = nodeOf(target);
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));

    const Run r = alterar ? cli({"alterar", target, "--novo", "beep=3"}) : cli({"ler", board.portPath(), "-o", target});
    QCOMPARE(r.code, 2);
    // Refused before the board was read.
    QCOMPARE(board.openCount(), 0);
    QVERIFY2(QString::fromUtf8(r.err).contains(reason), r.err.constData());
    const struct stat after = nodeOf(target);
    // A target that was deleted and made again would have another inode, and a changed type or
    // permission would show in the mode. Together they show that the node itself was left in
    // place.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    // QDir leaves out FIFOs and device nodes unless QDir::System is given, so without it the
    // target itself would be missing from the list. The exact match also excludes temporary files.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{"alvo.ro"});
}

void TestZunroCli::nodesAreRefusedAtOnce_data()
{
    QTest::addColumn<QStringList>("args"); // @node stands for the node, @port for a board

    QTest::newRow("mostrar FIFO") << QStringList{"mostrar", "@fifo"};
    QTest::newRow("comparar FIFO") << QStringList{"comparar", "@fifo", "@fifo"};
    QTest::newRow("alterar FIFO") << QStringList{"alterar", "@fifo", "beep=5"};
    QTest::newRow("gravar FIFO") << QStringList{"gravar", "@port", "@fifo"};
    QTest::newRow("alterar a folder") << QStringList{"alterar", "@dir", "beep=5"};
}

// A FIFO with no writer would hold the command for ever; it is refused
// without waiting, and a board is never opened for it.
void TestZunroCli::nodesAreRefusedAtOnce()
{
    QFETCH(QStringList, args);
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo.ro")).constData(), 0600), 0);
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    for (QString &a : args) {
        if (a == "@fifo")
            a = path("fifo.ro");
        else if (a == "@port")
            a = board.portPath();
        else if (a == "@dir")
            a = m_dir->path();
    }
    // The shorter limit of 10 seconds keeps a command that blocks while opening the FIFO from
    // holding up the whole run; it then fails on the exit status.
    const Run r = cli(args, 10000);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("Não foi possível abrir o arquivo") && r.err.contains("não um arquivo de configuração"),
             r.err.constData());
    QCOMPARE(board.openCount(), 0);
    QVERIFY(QFileInfo(path("fifo.ro")).exists() && !QFileInfo(path("fifo.ro")).isFile());
}

void TestZunroCli::linkToAPortIsAPortForEveryCommand_data()
{
    QTest::addColumn<QStringList>("args"); // @link stands for a link to the board's port
    QTest::newRow("ler") << QStringList{"ler", "@link", "-o", "lida.ro"};
    QTest::newRow("mostrar") << QStringList{"mostrar", "@link"};
    QTest::newRow("comparar") << QStringList{"comparar", "@link", "placa.ro"};
    QTest::newRow("alterar") << QStringList{"alterar", "@link", "beep=5", "-y"};
}

// A link outside /dev that leads to a port (made by a udev rule, or by hand
// under /tmp) is the port for every command, as /dev/serial/by-id/ is.
void TestZunroCli::linkToAPortIsAPortForEveryCommand()
{
    QFETCH(QStringList, args);
    BoardSimulator::Options options;
    options.keepsWrites = true;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    QVERIFY(QFile::link(board.portPath(), path("placa")));
    writeBytes(path("placa.ro"), BoardSimulator::defaultDump());
    for (QString &a : args) {
        if (a == "@link")
            a = path("placa");
        else if (a.endsWith(".ro"))
            a = path(a);
    }
    const Run r = cli(args, 30000);
    QVERIFY2(r.code == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(QString::fromUtf8(r.err))));
    // Only the minimum is fixed, as the number of openings depends on the command: a plain read
    // needs fewer than a write that is checked afterwards. The next check rules out the message
    // that refuses a device as a file.
    QVERIFY(board.openCount() >= 1);
    QVERIFY2(!r.err.contains("dispositivo"), r.err.constData());
}

// Someone with write access to a shared folder leaves links under the
// names the next copies will take. The copy stays in the folder, under a
// name of its own, and nothing outside it is written.
void TestZunroCli::backupNeverFollowsAPlantedLink()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    writeBytes(path("placas.txt"), "serra " + board.portPath().toUtf8() + "\n");
    QVERIFY(QDir().mkdir(path("copias")));
    QVERIFY(QDir().mkdir(path("fora")));
    writeBytes(path("fora/alvo"), "de fora");
    // Every name of the next minute: the copy takes one of them.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 60; ++s) {
        const QString name = QStringLiteral("copias/serra-%1.ro").arg(now.addSecs(s).toString("yyyyMMdd-HHmmss"));
        // Odd seconds point to a file that exists, even ones to a name that does not. The first
        // kind would reveal writing through a link, as the contents of alvo would change. The
        // second would reveal a test for existence that follows links: it would find the name
        // free, and a new file would appear in the outside folder.
        const QString outside = s % 2 ? path("fora/alvo") : path(QStringLiteral("fora/novo-%1").arg(s));
        QVERIFY(QFile::link(outside, path(name)));
    }

    // The default limit of 30 seconds ends the command well within the 60 seconds that the planted
    // names cover, so the time stamp of the copy meets one of them.
    const Run r = cli({"backup", path("placas.txt"), "--pasta", path("copias")});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(QDir(path("fora")).entryList(QDir::Files), QStringList{"alvo"});
    QCOMPARE(fileBytes(path("fora/alvo")), QByteArray("de fora"));
    const QFileInfoList entries = QDir(path("copias")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // The 60 links are still there and one real file has joined them. QDir::System is needed for
    // the count, because links that lead nowhere are otherwise not listed.
    QCOMPARE(entries.size(), 61);
    QFileInfoList files;
    for (const QFileInfo &e : entries) {
        if (!e.isSymLink())
            files.append(e);
    }
    QCOMPARE(files.size(), 1);
    // The name with the plain time stamp is taken by a link, so the program moves on to the same
    // name with a number added, beginning at 2.
    QVERIFY2(files.first().fileName().endsWith("-2.ro"), qPrintable(files.first().fileName()));
    QCOMPARE(fileBytes(files.first().filePath()), BoardSimulator::defaultDump());
}

// The narrow mode 0600 is set first because a configuration contains the remote control password:
// an edit must not make the file readable by others. If the contents are put in place through a
// new file, that file has to take over the old mode.
void TestZunroCli::replacedFileKeepsItsMode()
{
    writeBytes(path("sitio.ro"), buildConfigString(siteConfig()));
    QVERIFY(QFile::setPermissions(path("sitio.ro"), QFile::ReadOwner | QFile::WriteOwner));
    const Run r = cli({"alterar", path("sitio.ro"), "beep=3"});
    QVERIFY2(r.code == 0, r.err.constData());
    ConfigPlaca expected = siteConfig();
    expected.beep = 3;
    QCOMPARE(fileBytes(path("sitio.ro")), buildConfigString(expected));
    // The mask removes the file type from st_mode and keeps the permission bits along with
    // set-user-ID, set-group-ID and sticky.
    QCOMPARE(nodeOf(path("sitio.ro")).st_mode & 07777, mode_t(0600));
}

// The sign @ in a message stands for the path of the file. Showing a short file harms nothing, so
// mostrar succeeds with a warning; alterar would have to write the missing flags and therefore
// refuses, even when the assignment is for one of those flags.
void TestZunroCli::shortFiles_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("mostrar shows it and says so")
        << QStringList{"mostrar"} << 0 << "Atenção: o arquivo \"@\" está incompleto: tem 28 bytes; são precisos 32.";
    QTest::newRow("alterar refuses it")
        << QStringList{"alterar", "beacon=sim"} << 2 << "O arquivo \"@\" está incompleto: tem 28 bytes; são precisos 32. Nada foi alterado.";
}

// A file that ends before the flags: the flags would read as off, and
// written back they would turn the beacon off.
void TestZunroCli::shortFiles()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QByteArray whole = buildConfigString(siteConfig());
    writeBytes(path("curto.ro"), whole.left(28));
    // Position 1 is directly after the command, where the file name belongs, ahead of any
    // assignments in the row.
    args.insert(1, path("curto.ro"));

    const Run r = cli(args);
    QTEST(r.code, "code");
    QVERIFY2(QString::fromUtf8(r.err).contains(message.replace("@", path("curto.ro"))), r.err.constData());
    QCOMPARE(fileBytes(path("curto.ro")), whole.left(28));
    // Even a file of 28 bytes gives all 13 lines, so the warning on standard error is the only
    // sign that the four flags were not read from it.
    if (r.code == 0)
        QCOMPARE(QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts).size(), 13);
}

// The file is given by its bare name, which works because the program runs in the temporary
// folder. Without the double dash, -h would be read as an option and not as the file to show.
void TestZunroCli::optionsEndAtDoubleDash()
{
    writeBytes(path("-h"), buildConfigString(siteConfig()));
    const Run r = cli({"mostrar", "--", "-h"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains("Indicativo: \"PY2ABC\""), r.out.constData());
}

// Taken for the board address it is, malformed here (bad input), not for a
// file's name.
void TestZunroCli::schemeInAnyCaseIsAnAddress()
{
    // The scheme is in upper case and the port number is missing. Were the argument taken for a
    // file name, the complaint would be about opening a file; the status is 2 because the address
    // is wrong in itself and no connection is attempted.
    const Run r = cli({"mostrar", "SOCKET://serra"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("endereço de rede malformado: falta a porta"), r.err.constData());
}

// Runs zunro-cli through the shell, so that a test can give it arguments
// that are not UTF-8 and a lower open-file limit: `script` is run with the
// program's path in "$Z" and the folder as the current one.
Run TestZunroCli::shell(const QString &script, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The home, data and configuration folders all lie within the temporary folder, so the program
    // neither reads the user's own settings nor leaves copies among the user's files.
    env.insert("HOME", m_dir->path());
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("Z", ZUNRO_CLI_PATH);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_dir->path());
    p.start("/bin/sh", {"-c", script});
    Run run;
    // On a time-out the process is killed and then waited for, so that it is not still running
    // when the QProcess object is destroyed. The Run is returned as constructed, without the
    // output collected so far.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // exitCode() has no meaning after a crash, so -1 stands in for it, a value that no test
    // expects.
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

void TestZunroCli::argumentBytesReachTheFileSystemOrAreRefused_data()
{
    QTest::addColumn<QString>("script"); // printf's escapes make the bytes; @port is the board
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("file"); // made with exactly these bytes, or none when empty
    QTest::addColumn<QString>("shown");

    // The escapes are octal and are turned into bytes by the shell's printf: 377 is 0xFF and 351
    // is 0xE9. The backslashes are doubled so that the C++ compiler passes them on unread. The
    // message is expected to show such a byte as \xFF, in plain characters.
    QTest::newRow("ler -o, a byte that is not UTF-8")
        << "\"$Z\" ler @port -o \"$(printf 'bad\\377.ro')\"" << 2 << QByteArray() << "bad\\xFF.ro";
    QTest::newRow("ler -o, Latin-1") << "\"$Z\" ler @port -o \"$(printf 'lat\\351.ro')\"" << 2 << QByteArray()
                                     << "lat\\xE9.ro";
    QTest::newRow("mostrar, Latin-1") << "\"$Z\" mostrar \"$(printf './lat\\351.ro')\"" << 2 << QByteArray()
                                      << "./lat\\xE9.ro";
    QTest::newRow("alterar, a callsign that is not UTF-8")
        << "\"$Z\" alterar x.ro --novo \"$(printf 'indicativo=PY\\3772')\"" << 2 << QByteArray() << "PY\\xFF2";
    QTest::newRow("ler -o, UTF-8 as it is") << "\"$Z\" ler @port -o \"$(printf 'l\\303\\241t\\303\\243o.ro')\"" << 0
                                            << QByteArray("l\xc3\xa1t\xc3\xa3o.ro") << "";
}

// The file system gets the name's bytes, or nothing at all: a name is never
// changed into another (two such names would be one file).
void TestZunroCli::argumentBytesReachTheFileSystemOrAreRefused()
{
    QFETCH(QString, script);
    QFETCH(int, code);
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    script.replace("@port", board.portPath());

    const Run r = shell(script);
    QVERIFY2(r.code == code, r.err.constData());
    // The refused names leave the board unopened, so a long read is not wasted on a file that
    // cannot be written. The accepted one needs a single opening.
    QCOMPARE(board.openCount(), code == 0 ? 1 : 0);
    const QDir folder(m_dir->path());
    const QStringList made = folder.entryList(QDir::Files);
    if (file.isEmpty()) {
        QCOMPARE(made, QStringList());
        QVERIFY2(QString::fromUtf8(r.err).contains(shown), r.err.constData());
        return;
    }
    QCOMPARE(made.size(), 1);
    // Encoding the listed name back to bytes compares what is really in the folder, so a name that
    // was altered, for example by replacing characters, would be noticed.
    QCOMPARE(QFile::encodeName(made.first()), file);
    QCOMPARE(fileBytes(path(QFile::decodeName(file))), board.dump());
}

// 150 boards under "ulimit -n 64", asked for far more side by side than the
// limit allows: the boards wait for descriptors, never fail for the lack of
// them, and the one board that answers is read.
void TestZunroCli::parallelStaysWithinTheOpenFileLimit()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const quint16 closed = freeLoopbackPort();
    QByteArray list;
    for (int i = 0; i < 150; ++i) {
        // The board that answers stands in the middle, after 75 others, so it is reached only if
        // the descriptors of earlier attempts are given back. The rest point to a loopback port
        // where nobody listens and fail quickly, which keeps 150 boards affordable.
        const QString port = i == 75 ? board.portPath() : QStringLiteral("socket://127.0.0.1:%1").arg(closed);
        list += QStringLiteral("placa%1 %2\n").arg(i, 3, 10, QLatin1Char('0')).arg(port).toUtf8();
    }
    writeBytes(path("placas.txt"), list);

    // The limit applies to this shell and what it starts, not to the test itself. With exec the
    // program takes the place of the shell, so a kill on time-out reaches the program directly.
    const Run r = shell("ulimit -n 64 && exec \"$Z\" backup placas.txt --pasta copias --paralelo 100000", 120000);
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("--paralelo 100000 passa do que o limite de arquivos abertos"), r.err.constData());
    const QStringList copies = QDir(path("copias")).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies.first().startsWith("placa075-"));
    // Every other board failed for what it is: nobody listens there.
    const QStringList messages = QString::fromUtf8(r.err).split(u'\n').filter(QRegularExpression("^placa\\d{3}: "));
    QCOMPARE(messages.size(), 149);
    // 149 refused connections account for all boards but the one that was copied. A board that
    // failed for want of a descriptor would carry another message and lower this count.
    QCOMPARE(QString::fromUtf8(r.err).count("conexão recusada"), 149);
    const QStringList rows = QString::fromUtf8(r.out).split(u'\n').filter(QRegularExpression("^placa\\d{3} "));
    QCOMPARE(rows.size(), 150);
    QCOMPARE(rows.filter(QRegularExpression(" porta não abre$")).size(), 149);
}

// Editors on some systems begin a text file with a byte-order mark.
void TestZunroCli::backupListWithAByteOrderMark()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    // The line also ends in CR LF, as such editors write it. A mark left in place would become
    // part of the name and break the check on "serra-"; a carriage return left in place would
    // belong to the port's path, which would then not open.
    writeBytes(path("placas.txt"), "\xef\xbb\xbfserra " + board.portPath().toUtf8() + "\r\n");
    const Run r = cli({"backup", path("placas.txt"), "--pasta", path("copias")});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(QDir(path("copias")).entryList(QDir::Files).size(), 1);
    QVERIFY(QDir(path("copias")).entryList(QDir::Files).first().startsWith("serra-"));
}

// The board takes the write and then never sends its configuration again:
// the write happened, only its check did not.
void TestZunroCli::writeSentButNotCheckedIsExitFour()
{
    BoardSimulator::Options o;
    // With this placement the simulator sends no dump of its own on an opening, so the text queued
    // below is the only one the program can receive. The first opening finds it and goes on to
    // write; the opening for the check finds nothing and runs into its time-out.
    o.placement = BoardSimulator::DumpPlacement::None;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    board.send("NORVEK\r\nPronto\r\n" + BoardSimulator::defaultDump() + "\r\n"); // the first opening only
    ConfigPlaca changed;
    changed.beep = 9;
    writeBytes(path("nova.ro"), buildConfigString(changed));

    const Run r = cli({"gravar", board.portPath(), path("nova.ro"), "--sem-copia"}, 60000);
    // A status of its own lets a script tell this case from a failure before the write, where the
    // board still has its old settings and a plain retry is enough. The bytes received confirm
    // that the complete configuration reached the board.
    QCOMPARE(r.code, 4);
    QVERIFY2(r.err.contains("A configuração foi enviada à placa, mas não foi possível conferi-la"), r.err.constData());
    QVERIFY2(r.err.contains("Sem comunicação com a controladora"), r.err.constData());
    QVERIFY(board.waitForReceived(TamanhoStringConfig));
    QCOMPARE(board.received(), buildConfigString(changed));
}

// Creates a QCoreApplication without a graphical part, so the tests run on machines that have no
// display.
QTEST_GUILESS_MAIN(TestZunroCli)

#include "tst_zunrocli.moc"
