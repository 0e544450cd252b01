// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli's exit codes against simulated boards: output that does not
// reach its file, few descriptors, simulated changes, records and files that
// are not exactly a configuration, empty arguments, refusals by a rule, and
// invisible characters in JSON. Each case checks what the board holds, the
// code and the words.
#undef QT_NO_CAST_FROM_ASCII
#include "config/configstring.h"
#include "tests/cli/clirun.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/filebytes.h"
#include "tests/support/smallfilesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray configWith(int beep, const QByteArray &callsign = "PY2ABC")
{
    ConfigPlaca c;
    c.indicativo = callsign;
    c.senha = "8351";
    c.beep = beep;
    return buildConfigString(c);
}

// The status and the messages, for a failed check to show.
QByteArray told(const Run &r)
{
    return "code " + QByteArray::number(r.code) + ": " + r.err;
}

// Where the program's standard output goes.
enum class Sink { Pipe, DevFull, FullDisk, Closed };

// A few records of serra's history, oldest first; the board holds the last.
const QString kOlderRead = "2026-01-01-000000-leitura";
const QString kBadCallsignRead = "2026-01-01-000030-leitura";
const QString kLastWrite = "2026-01-01-000100-gravacao";

} // namespace

Q_DECLARE_METATYPE(Sink)

class TestCliExitCodes : public QObject
{
    Q_OBJECT

public:
    // The full disks are mounted in the test's own namespace, which the
    // program inherits.
    static void initMain() { PrivateMounts::enter(); }

private Q_SLOTS:
    void init();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void fewDescriptorsStillWriteEveryBoard();
    void simulateSaysWhetherAnythingWouldChange_data();
    void simulateSaysWhetherAnythingWouldChange();
    void notExactlyAConfigurationIsRefused_data();
    void notExactlyAConfigurationIsRefused();
    void emptyArgumentsAreRefused_data();
    void emptyArgumentsAreRefused();
    void callsignRuleRefusesAlikeEverywhere_data();
    void callsignRuleRefusesAlikeEverywhere();
    void jsonEscapesInvisibleCharacters_data();
    void jsonEscapesInvisibleCharacters();

private:
    // serra, a board that keeps writes, with a history of three records;
    // morro, a site whose board is not there.
    void serraWithHistory();
    Run cli(const QStringList &args, const PrepareRun &prepare = {}, int timeoutMs = 60000)
    {
        return runCli(args, m_dir->path(), timeoutMs, prepare);
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString bookPath() const { return path("config/zunro-programmer/repetidoras.txt"); }
    QString recordPath(const QString &record) const
    {
        return path("data/zunro-programmer/repetidoras/serra/" + record + ".ro");
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardSimulator> m_serra;
};

void TestCliExitCodes::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCliExitCodes::serraWithHistory()
{
    m_serra = std::make_unique<BoardSimulator>(BoardSimulator::keepingWrites(configWith(3)));
    QVERIFY2(m_serra->isValid(), qPrintable(m_serra->errorString()));
    writeBytes(bookPath(), "serra " + m_serra->portPath().toUtf8() + "\nmorro /dev/zunro-no-such-board\n");
    writeBytes(recordPath(kOlderRead), configWith(7));
    writeBytes(recordPath(kBadCallsignRead), configWith(3, "PY2#X"));
    writeBytes(recordPath(kLastWrite), configWith(3));
}

void TestCliExitCodes::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Sink>("sink");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("beepAfter");
    QTest::addColumn<QString>("errHas");

    const QString lost = "não foi possível escrever na saída padrão";
    QTest::newRow("ler -o - to /dev/full") << QStringList{"ler", "serra", "-o", "-"} << Sink::DevFull << 7 << 3 << lost;
    QTest::newRow("ler -o - into a file on a full disk")
        << QStringList{"ler", "serra", "-o", "-"} << Sink::FullDisk << 7 << 3 << lost;
    QTest::newRow("ler -o - with standard output closed")
        << QStringList{"ler", "serra", "-o", "-"} << Sink::Closed << 7 << 3 << lost;
    QTest::newRow("ler -o a file on a full disk")
        << QStringList{"ler", "serra", "-o", "@full/serra.ro"} << Sink::Pipe << 7 << 3 << "serra.ro";
    QTest::newRow("mostrar --json to /dev/full")
        << QStringList{"mostrar", "serra", "--json"} << Sink::DevFull << 7 << 3 << lost;
    QTest::newRow("repetidoras --json to /dev/full")
        << QStringList{"repetidoras", "--json"} << Sink::DevFull << 7 << 3 << lost;
    QTest::newRow("comparar's differences to /dev/full")
        << QStringList{"comparar", "serra", "./mais.ro"} << Sink::DevFull << 7 << 3 << lost;
    // The board was written: the status says the table was lost.
    QTest::newRow("alterar -y --json to /dev/full")
        << QStringList{"alterar", "serra", "beep=9", "-y", "--json"} << Sink::DevFull << 7 << 9 << lost;
    // A failed board keeps its own status; the lost output is told all the same.
    QTest::newRow("a failed board outranks the lost table")
        << QStringList{"alterar", "serra", "morro", "beep=9", "-y"} << Sink::DevFull << 3 << 9 << lost;
}

// As the core utilities do at exit: output that did not reach its file is
// never a success, and standard error says so.
void TestCliExitCodes::outputThatCannotBeWritten()
{
    QFETCH(QStringList, args);
    QFETCH(Sink, sink);
    QFETCH(int, code);
    QFETCH(int, beepAfter);
    QFETCH(QString, errHas);
    if (sink == Sink::DevFull && !QFileInfo(QStringLiteral("/dev/full")).isWritable())
        QSKIP("this system has no /dev/full");
    serraWithHistory();
    writeBytes(path("mais.ro"), configWith(12));

    std::optional<SmallFilesystem> disk;
    if (sink == Sink::FullDisk || args.filter("@full").size() > 0) {
        if (const QString why = PrivateMounts::unavailableReason(); !why.isEmpty())
            QSKIP(qPrintable("a small file system cannot be mounted here: " + why));
        disk.emplace(64 * 1024);
        QVERIFY2(disk->isValid(), qPrintable(disk->errorString()));
        QVERIFY2(disk->fill(), qPrintable(disk->errorString()));
        args.replaceInStrings("@full", disk->path());
    }
    const QString backup = disk ? disk->filePath("backup.ro") : QString();

    const Run r = cli(args, [&](QProcess &p) {
        switch (sink) {
        case Sink::Pipe:
            break;
        case Sink::DevFull:
            p.setStandardOutputFile("/dev/full");
            break;
        case Sink::FullDisk:
            p.setStandardOutputFile(backup);
            break;
        case Sink::Closed:
            p.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
            break;
        }
    });
    QVERIFY2(r.code == code, told(r).constData());
    QVERIFY2(QString::fromUtf8(r.err).contains(errHas), r.err.constData());
    QCOMPARE(m_serra->dump(), configWith(beepAfter));
    if (sink == Sink::FullDisk)
        QCOMPARE(QFileInfo(backup).size(), 0);
}

// 40 sites under "ulimit -n 64": every board is read, previewed and written,
// the writes within the same budget of descriptors as the reads, and no
// board is blamed for the program's own limit.
void TestCliExitCodes::fewDescriptorsStillWriteEveryBoard()
{
    std::vector<std::unique_ptr<BoardSimulator>> boards;
    QByteArray book;
    for (int i = 0; i < 40; ++i) {
        boards.push_back(std::make_unique<BoardSimulator>(BoardSimulator::keepingWrites(configWith(3))));
        QVERIFY2(boards.back()->isValid(), qPrintable(boards.back()->errorString()));
        book += QStringLiteral("sitio%1 %2\n").arg(i, 2, 10, QLatin1Char('0')).arg(boards.back()->portPath()).toUtf8();
    }
    writeBytes(bookPath(), book);

    const Run r = cli({"alterar", "--todas", "beep=5", "-y"}, [](QProcess &p) {
        p.setChildProcessModifier([] {
            rlimit limit {};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = 64;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    }, 240000);
    QVERIFY2(r.code == 0, told(r).constData());
    for (const char *blame : {"em uso por outro programa", "Too many open files", "descritores"})
        QVERIFY2(!r.err.contains(blame), r.err.constData());
    const QStringList rows = QString::fromUtf8(r.out).split(u'\n').filter(QRegularExpression("^sitio\\d\\d +/"));
    QCOMPARE(rows.size(), 40);
    QCOMPARE(rows.filter(QRegularExpression(" gravada e conferida$")).size(), 40);
    for (const auto &board : boards)
        QCOMPARE(board->dump(), configWith(5));
}

void TestCliExitCodes::simulateSaysWhetherAnythingWouldChange_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("outHas");

    QTest::newRow("alterar: a board would change")
        << QStringList{"alterar", "serra", "beep=5", "--simular"} << 1 << "serra +\\S+ +seria gravada";
    QTest::newRow("alterar: the board holds it already")
        << QStringList{"alterar", "serra", "beep=3", "--simular"} << 0 << "serra +\\S+ +já estava assim";
    QTest::newRow("restaurar: the board would change")
        << QStringList{"restaurar", "serra", kOlderRead, "--simular"} << 1 << "serra +\\S+ +seria gravada";
    QTest::newRow("restaurar: the board holds the record")
        << QStringList{"restaurar", "serra", kLastWrite, "--simular"} << 0 << "serra +\\S+ +já estava assim";
    QTest::newRow("a board that failed outranks")
        << QStringList{"alterar", "serra", "morro", "beep=5", "--simular"} << 3 << "morro +\\S+ +não foi possível ler";
}

// As diff and verificar: 1 when something would change, 0 when nothing
// would; nothing is written either way.
void TestCliExitCodes::simulateSaysWhetherAnythingWouldChange()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, outHas);
    serraWithHistory();
    const Run r = cli(args);
    QVERIFY2(r.code == code, told(r).constData());
    QVERIFY2(QRegularExpression(outHas).match(QString::fromUtf8(r.out)).hasMatch(), r.out.constData());
    QCOMPARE(m_serra->received(), QByteArray());
    QCOMPARE(m_serra->dump(), configWith(3));
}

void TestCliExitCodes::notExactlyAConfigurationIsRefused_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("errHas");

    const QByteArray good = configWith(7);
    const QByteArray huge = good + QByteArray(10 * 1024 * 1024, 'x');
    const QByteArray trailing = good + "\x1b[2J texto depois";
    QTest::newRow("gravar: 10 MB") << false << huge << "tem 10485792 bytes; são precisos 32";
    QTest::newRow("gravar: an escape and text after") << false << trailing << "tem 49 bytes; são precisos 32";
    QTest::newRow("gravar: one byte short") << false << good.chopped(1) << "tem 31 bytes; são precisos 32";
    QTest::newRow("restaurar: 10 MB") << true << huge << "tem 10485792 bytes; são precisos 32";
    QTest::newRow("restaurar: an escape and text after") << true << trailing << "tem 49 bytes; são precisos 32";
    QTest::newRow("restaurar: one byte short") << true << good.chopped(1) << "tem 31 bytes; são precisos 32";
}

// One rule for a file that goes to a board, whether gravar sends it or
// restaurar puts a record back: exactly the bytes of one configuration,
// never its first 32 bytes.
void TestCliExitCodes::notExactlyAConfigurationIsRefused()
{
    QFETCH(bool, restore);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, errHas);
    serraWithHistory();
    writeBytes(restore ? recordPath(kOlderRead) : path("serra.ro"), bytes);

    const Run r = restore ? cli({"restaurar", "serra", kOlderRead, "-y"}) : cli({"gravar", "serra", "./serra.ro"});
    QVERIFY2(r.code == 2, told(r).constData());
    QVERIFY2(QString::fromUtf8(r.err).contains(errHas), r.err.constData());
    QCOMPARE(m_serra->openCount(), 0);
    QCOMPARE(m_serra->received(), QByteArray());
    QCOMPARE(m_serra->dump(), configWith(3));
}

void TestCliExitCodes::emptyArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("errHas");

    QTest::newRow("restaurar serra \"\" is no record") << QStringList{"restaurar", "serra", "", "-y"} << "Argumento vazio";
    QTest::newRow("restaurar \"\"") << QStringList{"restaurar", "", "-y"} << "Argumento vazio";
    QTest::newRow("gravar serra \"\"") << QStringList{"gravar", "serra", ""} << "Argumento vazio";
    QTest::newRow("ler serra -o \"\" would print instead") << QStringList{"ler", "serra", "-o", ""} << "valor vazio";
    QTest::newRow("alterar \"\" among sites") << QStringList{"alterar", "serra", "", "beep=5", "-y"} << "Argumento vazio";
}

// An empty script variable never stands for a default: nothing is opened.
void TestCliExitCodes::emptyArgumentsAreRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, errHas);
    serraWithHistory();
    const Run r = cli(args);
    QVERIFY2(r.code == 2, told(r).constData());
    QVERIFY2(QString::fromUtf8(r.err).contains(errHas), r.err.constData());
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(m_serra->openCount(), 0);
    QCOMPARE(m_serra->dump(), configWith(3));
}

void TestCliExitCodes::callsignRuleRefusesAlikeEverywhere_data()
{
    QTest::addColumn<QStringList>("args"); // PORT: the board's port, not its site
    QTest::addColumn<QByteArray>("board"); // the board's own callsign
    QTest::addColumn<bool>("opened");      // the board is read before the refusal
    QTest::newRow("gravar") << QStringList{"gravar", "serra", "./cw.ro"} << QByteArray("PY2ABC") << false;
    QTest::newRow("alterar") << QStringList{"alterar", "serra", "indicativo=PY2#X", "-y"} << QByteArray("PY2ABC")
                             << false;
    QTest::newRow("restaurar") << QStringList{"restaurar", "serra", kBadCallsignRead, "-y"} << QByteArray("PY2ABC")
                               << false;
    QTest::newRow("gravar of the board's own callsign")
        << QStringList{"gravar", "PORT", "./cw.ro"} << QByteArray("PY2#X") << false;
    QTest::newRow("alterar of another setting keeps the board's own")
        << QStringList{"alterar", "PORT", "beep=5", "-y"} << QByteArray("PY2#X") << true;
}

// A callsign the CW beacon cannot send is a refusal by the program's rule,
// whoever set it, the board's own included: bad input, the same status
// whichever command met it, and nothing written.
void TestCliExitCodes::callsignRuleRefusesAlikeEverywhere()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, board);
    QFETCH(bool, opened);
    serraWithHistory();
    m_serra->setDump(configWith(3, board));
    writeBytes(path("cw.ro"), configWith(3, "PY2#X"));
    args.replaceInStrings(QRegularExpression("^PORT$"), m_serra->portPath());
    const Run r = cli(args);
    QVERIFY2(r.code == 2, told(r).constData());
    QVERIFY2(r.err.contains("que o beacon CW não transmite") && r.err.contains("--aceitar-indicativo"),
             r.err.constData());
    QCOMPARE(m_serra->received(), QByteArray());
    QCOMPARE(m_serra->dump(), configWith(3, board));
    QCOMPARE(m_serra->openCount() > 0, opened);
}

void TestCliExitCodes::jsonEscapesInvisibleCharacters_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("escape");
    QTest::addColumn<int>("code");

    const QString turned = QString("/dev/zunro-%1oculta").arg(QChar(0x202e));
    const QString zeroWidth = QString("/dev/zunro-%1oculta").arg(QChar(0x200b));
    QTest::newRow("repetidoras: right-to-left override")
        << QStringList{"repetidoras", "--json"} << turned << QByteArray("\\u202e") << 0;
    QTest::newRow("repetidoras: zero-width space")
        << QStringList{"repetidoras", "--json"} << zeroWidth << QByteArray("\\u200b") << 0;
    QTest::newRow("verificar") << QStringList{"verificar", "--json"} << turned << QByteArray("\\u202e") << 3;
    QTest::newRow("alterar --simular")
        << QStringList{"alterar", "--todas", "beep=5", "--simular", "--json"} << turned << QByteArray("\\u202e") << 3;
}

// JSON shows what the text outputs show: a character that acts instead of
// showing comes as its escape, and a JSON reader still gets the address as
// it is in the book.
void TestCliExitCodes::jsonEscapesInvisibleCharacters()
{
    QFETCH(QStringList, args);
    QFETCH(QString, address);
    QFETCH(QByteArray, escape);
    QFETCH(int, code);
    writeBytes(bookPath(), "longe " + address.toUtf8() + "\n");

    const Run r = cli(args);
    QVERIFY2(r.code == code, told(r).constData());
    QVERIFY2(r.out.contains("longe") && r.out.contains(escape), r.out.constData());
    QVERIFY2(!r.out.contains(address.mid(11, 1).toUtf8()), r.out.constData());
    QJsonParseError error;
    const QJsonArray sites = QJsonDocument::fromJson(r.out, &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(sites.size(), 1);
    QCOMPARE(sites.at(0)["endereco"].toString(), address);
}

QTEST_GUILESS_MAIN(TestCliExitCodes)
#include "tst_cliexitcodes.moc"
