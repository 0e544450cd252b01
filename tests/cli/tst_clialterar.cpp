// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli alterar on boards and restaurar: a change made on several sites
// at once, with its preview, its one question, its check and its way back.
#undef QT_NO_CAST_FROM_ASCII
#include "config/configstring.h"
#include "tests/cli/clirun.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <pty.h>
#include <unistd.h>

namespace {

// The tests tell boards apart by beep: alterar with "senha=4821" must leave it alone, so a board
// that began as ("8351", 3) is expected to end as ("4821", 3). The other fields keep ConfigPlaca's
// defaults.
ConfigPlaca withPassword(const char *password, int beep = 1)
{
    ConfigPlaca c;
    c.senha = password;
    c.beep = beep;
    return c;
}

// With keepsWrites set, dump() after a run can be compared with the configuration the run should
// have left on the board.
BoardSimulator::Options keeping(const ConfigPlaca &config)
{
    BoardSimulator::Options o;
    o.dump = buildConfigString(config);
    o.keepsWrites = true;
    return o;
}

} // namespace

// Each test runs zunro-cli as a separate process against simulated boards, then checks four
// things: exit code, printed words, board contents and history files. The slots share one object,
// so init() renews the folder, and fourSites() must be called by a test before it uses the member
// boards.
class TestCliAlterar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void simulateWritesNothing();
    void everySiteAtOnce();
    void noTerminalAndNoYesWritesNothing();
    void oneQuestionOnATerminal_data();
    void oneQuestionOnATerminal();
    void aLineThatIsNoConfigurationIsNeverWritten();
    void aDeviceIsAPortNotAFile();
    void restoreTheBoardAsItWas_data();
    void restoreTheBoardAsItWas();
    void badUsage_data();
    void badUsage();

private:
    // Four sites: two boards that differ, one that holds the values already,
    // and one that cannot be reached.
    void fourSites();
    Run cli(const QStringList &args) { return runCli(args, m_dir->path(), 60000); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // This and historyOf() must agree with runCli(), which sets XDG_CONFIG_HOME to "config" and
    // XDG_DATA_HOME to "data" under the same folder.
    QString bookPath() const { return path("config/zunro-programmer/repetidoras.txt"); }
    QString historyOf(const QString &site) const { return path("data/zunro-programmer/repetidoras/" + site); }
    // Sorted by name, which the tests read as oldest first, since the names begin with date and
    // time. A site without a history folder gives an empty list.
    QStringList records(const QString &site) const
    {
        return QDir(historyOf(site)).entryList({"*.ro"}, QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoardSimulator> m_serra, m_torre, m_sede;
};

// Qt Test calls this before every test function and every data row, so each row starts with no
// book and no history. Replacing the pointer also deletes the previous folder.
void TestCliAlterar::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The starting values matter: "senha=4821" changes serra and torre but not sede, while "beep=12"
// would change any of the three.
void TestCliAlterar::fourSites()
{
    m_serra = std::make_unique<BoardSimulator>(keeping(withPassword("8351", 3)));
    m_torre = std::make_unique<BoardSimulator>(keeping(withPassword("1111", 7)));
    m_sede = std::make_unique<BoardSimulator>(keeping(withPassword("4821", 2)));
    for (const BoardSimulator *b : {m_serra.get(), m_torre.get(), m_sede.get()})
        QVERIFY2(b->isValid(), qPrintable(b->errorString()));
    // The port paths exist once the simulators do, so the book is written last. Its line order,
    // serra, torre, sede, morro, is the order in which everySiteAtOnce() expects the JSON results.
    writeBytes(bookPath(), "serra " + m_serra->portPath().toUtf8() + "\ntorre " + m_torre->portPath().toUtf8()
                               + "\nsede " + m_sede->portPath().toUtf8() + "\nmorro /dev/zunro-no-such-board\n");
}

void TestCliAlterar::simulateWritesNothing()
{
    fourSites();
    const Run r = cli({"alterar", "--todas", "senha=4821", "--simular"});
    // One unreachable site is enough for 3, even though the three others were read well.
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("morro: "), r.err.constData());
    QVERIFY2(r.err.contains("Nada foi gravado (--simular)."), r.err.constData());
    // The preview: comparar's lines, one site after the other.
    QVERIFY2(r.out.contains("serra (" + m_serra->portPath().toUtf8() + "):\n    Senha Controle Remoto: \"8351\" → \"4821\"\n"),
             r.out.constData());
    QVERIFY2(r.out.contains("torre ("), r.out.constData());
    // A site without differences gets no block in the preview, but it still has its line in the
    // summary; the pattern below leaves the column padding free.
    QVERIFY2(!r.out.contains("sede ("), r.out.constData());
    QVERIFY2(QRegularExpression("sede +\\S+ +já estava assim").match(QString::fromUtf8(r.out)).hasMatch(), r.out.constData());
    for (const BoardSimulator *b : {m_serra.get(), m_torre.get(), m_sede.get()})
        QCOMPARE(b->received(), QByteArray());
}

// Only the two boards that differ are written, each read back; the history
// keeps what each held and what was written.
void TestCliAlterar::everySiteAtOnce()
{
    fourSites();
    const Run r = cli({"alterar", "--todas", "senha=4821", "-y", "--json"});
    // Still 3 because of morro, though both writes succeeded: one failing site neither stops the
    // others nor is hidden by them.
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("morro: "), r.err.constData());
    // Beep stays 3 here and 7 on torre, which shows that each board's own configuration is
    // changed, not one configuration copied to all.
    QCOMPARE(m_serra->dump(), buildConfigString(withPassword("4821", 3)));
    QCOMPARE(m_torre->dump(), buildConfigString(withPassword("4821", 7)));
    QCOMPARE(m_serra->openCount(), 3); // read, read again and write, read back
    QCOMPARE(m_sede->received(), QByteArray());
    // The preview's reading is enough for a board that already holds the value; it is not opened
    // again.
    QCOMPARE(m_sede->openCount(), 1);

    for (const char *site : {"serra", "torre"}) {
        const QStringList names = records(site);
        QCOMPARE(names.size(), 2);
        QVERIFY2(names.at(0).endsWith("-leitura.ro") && names.at(1).endsWith("-gravacao.ro"), qPrintable(names.join(u',')));
    }
    QCOMPARE(fileBytes(QDir(historyOf("serra")).filePath(records("serra").at(0))), buildConfigString(withPassword("8351", 3)));

    // Output that is not valid JSON gives an empty array, so the size check catches that as well.
    const QJsonArray sites = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(sites.size(), 4);
    QStringList results;
    for (const QJsonValue &s : sites)
        results << s["nome"].toString() + ": " + s["resultado"].toString();
    // Three results must match exactly. The fourth is checked by its beginning, because the reason
    // for the failure follows it.
    QCOMPARE(results.mid(0, 3), (QStringList{"serra: gravada e conferida", "torre: gravada e conferida",
                                              "sede: já estava assim"}));
    QVERIFY2(results.at(3).startsWith("morro: não foi possível ler"), qPrintable(results.at(3)));
    QCOMPARE(sites.at(0)["diferencas"].toArray().at(0)["campo"].toString(), QStringLiteral("senha"));
    QVERIFY(sites.at(3)["erro"].isString());
}

void TestCliAlterar::noTerminalAndNoYesWritesNothing()
{
    fourSites();
    // QProcess gives the child a pipe as standard input, so the question cannot be asked. Both
    // boards differ from beep=12 (they hold 3 and 7), so there was something to write.
    const Run r = cli({"alterar", "serra", "torre", "beep=12"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("Nada foi gravado: não há um terminal na entrada"), r.err.constData());
    QVERIFY2(r.err.contains("-y"), r.err.constData());
    QCOMPARE(m_serra->received(), QByteArray());
    QCOMPARE(m_torre->received(), QByteArray());
}

void TestCliAlterar::oneQuestionOnATerminal_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errHas");
    QTest::newRow("s") << QByteArray("s\n") << true << 0 << "";
    QTest::newRow("sim") << QByteArray("sim\n") << true << 0 << "";
    // As apt-get: a change declined is no success.
    QTest::newRow("Enter: the default is no") << QByteArray("\n") << false << 6 << "Nada foi gravado.";
    QTest::newRow("n") << QByteArray("n\n") << false << 6 << "Nada foi gravado.";
    // Byte 4 is the terminal's end-of-file character; on an empty line it ends the input without a
    // newline. The expected text therefore has a line break between the question and the message.
    QTest::newRow("Ctrl-D: standard input closed") << QByteArray("\x04") << false << 6
                                                   << "[s/N] \nNada foi gravado: a entrada foi fechada sem resposta.";
}

// The question comes once for every board that differs, after the preview,
// on a terminal.
void TestCliAlterar::oneQuestionOnATerminal()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, written);
    QFETCH(int, code);
    QFETCH(QString, errHas);
    fourSites();

    // The test types on the master side, and the child reads the slave side as its terminal.
    int master = -1, slave = -1;
    QCOMPARE(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // runCli() returns after the process has ended, but here the answer must be given midway, so
    // the same environment is built by hand.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_dir->path());
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    p.setProcessEnvironment(env);
    // Runs in the child after QProcess has set up its pipes, so it replaces standard input alone;
    // output and errors still reach the test through pipes.
    p.setChildProcessModifier([slave] { ::dup2(slave, STDIN_FILENO); });
    p.start(QStringLiteral(ZUNRO_CLI_PATH), {"alterar", "serra", "torre", "sede", "senha=4821"});
    // The child must have inherited the slave before this process closes its own copy.
    QVERIFY(p.waitForStarted());
    ::close(slave);
    QByteArray err;
    // Each read drains the pipe, so the pieces are gathered in err. Three sites are named but sede
    // already holds 4821, hence 2 in the question. Watching the state ends the wait early if the
    // program exits without asking.
    QVERIFY2(QTest::qWaitFor([&] {
        err += p.readAllStandardError();
        return err.contains("Gravar em 2 placas? [s/N] ") || p.state() != QProcess::Running;
    }, 20000), err.constData());
    QVERIFY2(p.state() == QProcess::Running, err.constData());
    QCOMPARE(::write(master, answer.constData(), size_t(answer.size())), ssize_t(answer.size()));
    QVERIFY(p.waitForFinished(30000));
    ::close(master);
    err += p.readAllStandardError();
    QVERIFY2(QString::fromUtf8(err).contains(errHas), err.constData());
    QCOMPARE(p.exitCode(), code);
    // A declined change must leave the original password; an accepted one changes the password and
    // keeps the beep.
    QCOMPARE(m_serra->dump(), buildConfigString(withPassword(written ? "4821" : "8351", 3)));
    QCOMPARE(m_torre->dump(), buildConfigString(withPassword(written ? "4821" : "1111", 7)));
    QCOMPARE(m_sede->received(), QByteArray());
}

// A board whose third line is no configuration is reported, never written;
// the others go on.
void TestCliAlterar::aLineThatIsNoConfigurationIsNeverWritten()
{
    BoardSimulator::Options o;
    // The text fails at a numeric field: counting from 0, characters 10 and 11 are " P", the very
    // piece that the error message below quotes.
    o.dump = "Repetidora PY2ABC - Serra do Mar - 145.310 MHz";
    o.keepsWrites = true;
    BoardSimulator banner(o);
    BoardSimulator good(keeping(withPassword("8351")));
    QVERIFY2(banner.isValid() && good.isValid(), qPrintable(banner.errorString()));
    writeBytes(bookPath(), "serra " + banner.portPath().toUtf8() + "\ntorre " + good.portPath().toUtf8() + "\n");

    const Run r = cli({"alterar", "serra", "torre", "senha=4821", "-y"});
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("serra: A placa enviou uma configuração que não pôde ser lida: \" P\" is an invalid integer"),
             r.err.constData());
    QCOMPARE(banner.received(), QByteArray());
    QCOMPARE(banner.dump(), o.dump);
    // A line that cannot be decoded is not kept in the history as a reading either.
    QCOMPARE(records("serra"), QStringList());
    QCOMPARE(good.dump(), buildConfigString(withPassword("4821")));
}

// A word under /dev/ names a port, as for mostrar: alterar reads it as a
// board, and a device that is no serial port is reported, never edited.
void TestCliAlterar::aDeviceIsAPortNotAFile()
{
    // No book is written in this test, so the address comes straight from the command line.
    const Run r = cli({"alterar", "/dev/null", "beep=5", "-y"});
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("/dev/null: "), r.err.constData());
    QVERIFY2(!r.err.contains("Não foi possível abrir o arquivo"), r.err.constData());
}

void TestCliAlterar::restoreTheBoardAsItWas_data()
{
    QTest::addColumn<bool>("byDate");
    QTest::newRow("before the last write") << false;
    QTest::newRow("the record of a date") << true;
}

// A write, then restaurar: the board holds the earlier bytes exactly, as the
// history kept them, and the history keeps the restoring write too.
void TestCliAlterar::restoreTheBoardAsItWas()
{
    QFETCH(bool, byDate);
    // Bytes that decode alike but are the board's own: they come back as
    // they were, not as the builder would write them. Lower case is no
    // callsign the beacon is known to send, so the runs accept it.
    QByteArray earlier = buildConfigString(withPassword("8351", 3));
    // Six characters replace six, so the fields after the callsign keep their positions.
    earlier.replace(0, 6, "py2abc");
    BoardSimulator::Options o;
    o.dump = earlier;
    o.keepsWrites = true;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    writeBytes(bookPath(), "serra " + board.portPath().toUtf8() + "\n");

    Run r = cli({"alterar", "serra", "senha=4821", "beep=9", "-y", "--aceitar-indicativo"});
    QCOMPARE(r.code, 0);
    // Without a real change first, the comparison after restaurar would prove nothing.
    QVERIFY(board.dump() != earlier);
    // Taken before restaurar runs, while the oldest record is the reading made ahead of the write.
    const QString read = records("serra").at(0);
    QVERIFY(read.endsWith("-leitura.ro"));

    QStringList args{"restaurar", "serra"};
    if (byDate)
        args << read.chopped(3); // "2026-12-16-143005-leitura": the write came in the same second
    r = cli(args + QStringList{"-y", "--aceitar-indicativo"});
    QVERIFY2(r.code == 0, r.err.constData());
    // The preview goes from what the board holds now to what the record holds.
    QVERIFY2(r.out.contains("Senha Controle Remoto: \"4821\" → \"8351\""), r.out.constData());
    QCOMPARE(board.dump(), earlier);
    QVERIFY(records("serra").last().endsWith("-gravacao.ro"));
    QCOMPARE(fileBytes(QDir(historyOf("serra")).filePath(records("serra").last())), earlier);
}

// Each row must be refused with code 2 before a port is opened. The history is empty here, so the
// last two rows name a known site and fail for want of a record.
void TestCliAlterar::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("errHas");
    QTest::newRow("--todas with names") << QStringList{"alterar", "--todas", "serra", "beep=2"} << "Com --todas";
    QTest::newRow("no field") << QStringList{"alterar", "serra", "torre"} << "Falta ao menos um campo=valor";
    QTest::newRow("a bad value, before any board is read")
        << QStringList{"alterar", "--todas", "beep=30"} << "beep";
    QTest::newRow("a callsign CW cannot send") << QStringList{"alterar", "--todas", "indicativo=PY2#X"} << "--aceitar-indicativo";
    QTest::newRow("a file among boards") << QStringList{"alterar", "serra", "./x.ro", "beep=2"} << "não é uma repetidora";
    QTest::newRow("restaurar a site not in the book") << QStringList{"restaurar", "longe"} << "não é uma repetidora";
    QTest::newRow("restaurar with no write recorded") << QStringList{"restaurar", "serra"} << "não tem gravação registrada";
    QTest::newRow("restaurar a date of no record") << QStringList{"restaurar", "serra", "2001-01-01"} << "não tem registro";
}

void TestCliAlterar::badUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, errHas);
    // Working boards are set up on purpose: an open count of 0 then means the arguments were
    // refused first, not that there was nothing to open.
    fourSites();
    const Run r = cli(args);
    QCOMPARE(r.code, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(errHas), r.err.constData());
    for (const BoardSimulator *b : {m_serra.get(), m_torre.get(), m_sede.get()}) {
        QCOMPARE(b->openCount(), 0);
        QCOMPARE(b->received(), QByteArray());
    }
}

// Starts a QCoreApplication, which needs no display but still provides the event loop that
// QTest::qWaitFor() runs.
QTEST_GUILESS_MAIN(TestCliAlterar)
#include "tst_clialterar.moc"
