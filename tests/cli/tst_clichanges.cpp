// SPDX-License-Identifier: GPL-3.0-or-later
// Changes on sites that must never lie: for each case, what the board
// holds, what its history holds, the exit code and the words, as the sysop
// meets them with alterar, restaurar and gravar. The history's disk fills,
// or its folder turns read-only, at the very moment the write's record is
// due; a site's address leads to another repeater's board; one board is
// named twice; two processes write the same sites at once.
#undef QT_NO_CAST_FROM_ASCII
#include "config/configstring.h"
#include "tests/cli/clirun.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/filebytes.h"
#include "tests/support/smallfilesystem.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray config(int beep, const char *callsign = "PY2SER", const char *password = "1111")
{
    ConfigPlaca c;
    c.indicativo = callsign;
    c.beep = beep;
    c.senha = password;
    return buildConfigString(c);
}

BoardSimulator::Options keeping(const QByteArray &dump, int greetedOpenings = -1)
{
    BoardSimulator::Options o;
    o.dump = dump;
    o.keepsWrites = true;
    o.greetedOpenings = greetedOpenings;
    return o;
}

// The kind of each record, oldest first: "leitura", "gravacao", "enviada".
QStringList kindsOf(const QStringList &names)
{
    QStringList kinds;
    for (const QString &name : names)
        kinds << name.section(u'-', -1).chopped(3);
    return kinds;
}

} // namespace

class TestCliChanges : public QObject
{
    Q_OBJECT

public:
    // Mounts are private to this process and its zunro-cli runs.
    static void initMain() { PrivateMounts::enter(); }

private Q_SLOTS:
    void init();
    void changesTellTheTruth_data();
    void changesTellTheTruth();
    void aWriteWaitsForAnotherOnTheSameSite();
    void twoProcessesAtOnce();

private:
    QProcessEnvironment environment() const;
    Run cli(const QStringList &args) { return runCliWithEnvironment(args, environment(), m_dir->path(), 60000); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString bookPath() const { return path("config/zunro-programmer/repetidoras.txt"); }
    QString historyOf(const QString &site) const { return m_data + "/zunro-programmer/repetidoras/" + site; }
    QStringList records(const QString &site) const
    {
        return QDir(historyOf(site)).entryList({"*.ro"}, QDir::Files, QDir::Name);
    }
    QByteArray newestRecord(const QString &site) const
    {
        return fileBytes(QDir(historyOf(site)).filePath(records(site).value(records(site).size() - 1)));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data; // XDG_DATA_HOME: the histories' disk
};

void TestCliChanges::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_data = path("data");
}

QProcessEnvironment TestCliChanges::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_dir->path());
    env.insert("XDG_DATA_HOME", m_data);
    env.insert("XDG_CONFIG_HOME", path("config"));
    return env;
}

void TestCliChanges::changesTellTheTruth_data()
{
    // The book: "serra" on its own board (PY2SER, beep 1), or on the board
    // of another repeater (PY2TOR), or with "serra2" naming its address too.
    QTest::addColumn<QString>("book");
    // serra's history before: its records, oldest first, as kind and beep
    // ("r1": a read of beep 1, "w4": a write of beep 4).
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QList<QStringList>>("before"); // runs that come first
    QTest::addColumn<QStringList>("args");
    // What befalls serra's history when the write's read-back is due: "full"
    // disk, "read-only" folder, or nothing.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("boardAfter");
    QTest::addColumn<QStringList>("kindsAfter"); // serra's history after
    QTest::addColumn<QByteArray>("newestAfter"); // the bytes of its newest record
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("words");  // on standard output or error
    QTest::addColumn<QStringList>("absent"); // on neither

    const QList<QStringList> none;
    const QStringList nothing;

    QTest::newRow("restaurar after two changes in a row: the first change")
        << "serra" << QStringList{"r1"}
        << QList<QStringList>{{"alterar", "serra", "beep=5", "-y"}, {"alterar", "serra", "senha=1234", "-y"}}
        << QStringList{"restaurar", "serra", "-y"} << "" << config(5)
        << QStringList{"leitura", "gravacao", "gravacao", "gravacao"} << config(5) << 0
        << QStringList{"Senha Controle Remoto: \"1234\" → \"1111\"", "gravada e conferida"}
        << QStringList{"Beep Cortesia"};
    QTest::newRow("restaurar with only a write: refused, with why")
        << "serra" << QStringList{"w1"} << none << QStringList{"restaurar", "serra", "-y"} << "" << config(1)
        << QStringList{"gravacao"} << config(1) << 2
        << QStringList{"O histórico de serra não tem registro do que a placa tinha antes da última gravação"}
        << nothing;
    QTest::newRow("restaurar with no write at all: refused, with why")
        << "serra" << QStringList{"r1"} << none << QStringList{"restaurar", "serra", "-y"} << "" << config(1)
        << QStringList{"leitura"} << config(1) << 2
        << QStringList{"O histórico de serra não tem gravação registrada"} << nothing;

    QTest::newRow("the history's disk full at the write's record")
        << "serra" << QStringList{"r1"} << none << QStringList{"alterar", "serra", "beep=5", "-y", "--json"}
        << "full" << config(5) << QStringList{"leitura"} << config(1) << 5
        << QStringList{"\"resultado\": \"gravada e conferida, sem histórico\"", "\"historicoAusente\": \"",
                       "serra: o histórico não pôde ser registrado: ", "No space left on device"}
        << QStringList{"\"historicoAusente\": null"};
    QTest::newRow("the history's folder read-only at the write's record")
        << "serra" << QStringList{"r1"} << none << QStringList{"alterar", "serra", "beep=5", "-y"} << "read-only"
        << config(5) << QStringList{"leitura"} << config(1) << 5
        << QStringList{"gravada e conferida, sem histórico", "Read-only file system"} << nothing;
    QTest::newRow("gravar with the history's disk full at the write's record")
        << "serra" << QStringList{"r1"} << none << QStringList{"gravar", "serra", "FILE"} << "full" << config(6)
        << QStringList{"leitura"} << config(1) << 5
        << QStringList{"Configuração gravada e conferida", "A gravação não ficou registrada no histórico."}
        << nothing;
    QTest::newRow("a history that keeps the record: exit 0")
        << "serra" << QStringList{"r1"} << none << QStringList{"alterar", "serra", "beep=5", "-y", "--json"} << ""
        << config(5) << QStringList{"leitura", "gravacao"} << config(5) << 0
        << QStringList{"\"historicoAusente\": null", "\"resultado\": \"gravada e conferida\""} << nothing;

    QTest::newRow("alterar on another repeater's board: not written")
        << "serra on torre's board" << QStringList{"r1"} << none << QStringList{"alterar", "serra", "beep=5", "-y"}
        << "" << config(2, "PY2TOR") << QStringList{"leitura"} << config(1) << 3
        << QStringList{"a placa lida tem o indicativo \"PY2TOR\", mas o histórico de serra espera \"PY2SER\"",
                       "--outra-placa", "outra placa"}
        << QStringList{"gravada"};
    QTest::newRow("restaurar on another repeater's board: not written")
        << "serra on torre's board" << QStringList{"r1", "w4"} << none << QStringList{"restaurar", "serra", "-y"}
        << "" << config(2, "PY2TOR") << QStringList{"leitura", "gravacao"} << config(4) << 3
        << QStringList{"tem o indicativo \"PY2TOR\"", "espera \"PY2SER\""} << QStringList{"gravada"};
    QTest::newRow("another repeater's board, on purpose")
        << "serra on torre's board" << QStringList{"r1"} << none
        << QStringList{"alterar", "serra", "beep=5", "-y", "--outra-placa"} << "" << config(5, "PY2TOR")
        << QStringList{"leitura", "leitura", "gravacao"} << config(5, "PY2TOR") << 0
        << QStringList{"gravada e conferida"} << nothing;

    QTest::newRow("one site named twice: written once")
        << "serra" << QStringList{"r1"} << none << QStringList{"alterar", "serra", "serra", "beep=5", "-y"} << ""
        << config(5) << QStringList{"leitura", "gravacao"} << config(5) << 0 << QStringList{"gravada e conferida"}
        << QStringList{"mudou desde a leitura"};
    QTest::newRow("two sites on one address: written once, as the first")
        << "serra and serra2" << QStringList{"r1"} << none << QStringList{"alterar", "--todas", "beep=5", "-y"}
        << "" << config(5) << QStringList{"leitura", "gravacao"} << config(5) << 0
        << QStringList{"serra2: o mesmo endereço de serra", "gravada e conferida"}
        << QStringList{"mudou desde a leitura"};

    QTest::newRow("a write the board does not keep: sent, never a write")
        << "serra that keeps nothing" << QStringList{"r1"} << none << QStringList{"alterar", "serra", "beep=5", "-y"}
        << "" << config(1) << QStringList{"leitura", "enviada", "leitura"} << config(1) << 3
        << QStringList{"a placa guardou outra coisa"} << nothing;
    QTest::newRow("after a write that did not land, no drift alarm")
        << "serra that keeps nothing" << QStringList{"r1"}
        << QList<QStringList>{{"alterar", "serra", "beep=5", "-y"}} << QStringList{"verificar", "serra"} << ""
        << config(1) << QStringList{"leitura", "enviada", "leitura"} << config(1) << 1
        << QStringList{"sem gravação registrada"} << QStringList{"mudou"};
}

void TestCliChanges::changesTellTheTruth()
{
    QFETCH(QString, book);
    QFETCH(QStringList, history);
    QFETCH(QList<QStringList>, before);
    QFETCH(QStringList, args);
    QFETCH(QString, fault);

    std::unique_ptr<SmallFilesystem> disk;
    if (fault == "full") {
        disk = std::make_unique<SmallFilesystem>(256 * 1024);
        if (!disk->isValid())
            QSKIP(qPrintable("a small file system for the history cannot be mounted here: " + disk->errorString()));
        m_data = disk->path();
    } else if (fault == "read-only" && !PrivateMounts::unavailableReason().isEmpty()) {
        QSKIP(qPrintable("a folder cannot be made read-only for root here: " + PrivateMounts::unavailableReason()));
    }

    // The fault comes as the board is opened to be read back (after the
    // preview's reading and the write's), an opening that gets its greeting
    // only once the fault is in place.
    const int readBack = args.first() == "gravar" ? 2 : 3;
    const int greeted = fault.isEmpty() ? -1 : readBack - 1;
    BoardSimulator::Options own = keeping(config(1), greeted);
    own.keepsWrites = book != "serra that keeps nothing";
    BoardSimulator serra(own);
    BoardSimulator torre(keeping(config(2, "PY2TOR"), greeted));
    QVERIFY2(serra.isValid() && torre.isValid(), qPrintable(serra.errorString()));
    BoardSimulator &board = book == "serra on torre's board" ? torre : serra;
    QByteArray lines = "serra " + board.portPath().toUtf8() + "\n";
    if (book == "serra and serra2")
        lines += "serra2 " + board.portPath().toUtf8() + "\n";
    writeBytes(bookPath(), lines);
    for (int i = 0; i < history.size(); ++i) {
        const QString kind = history.at(i).startsWith(u'w') ? "gravacao" : "leitura";
        writeBytes(historyOf("serra") + QString("/2026-12-01-0800%1-%2.ro").arg(i, 2, 10, QChar('0')).arg(kind),
                   config(history.at(i).mid(1).toInt()));
    }
    for (const QStringList &run : before) {
        const Run r = cli(run);
        QVERIFY2(r.code >= 0, r.err.constData());
    }
    writeBytes(path("seis.ro"), config(6));
    args.replaceInStrings(QRegularExpression("^FILE$"), path("seis.ro"));

    Run r;
    if (fault.isEmpty()) {
        r = cli(args);
    } else {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setWorkingDirectory(m_dir->path());
        p.start(QStringLiteral(ZUNRO_CLI_PATH), args);
        QVERIFY(p.waitForStarted());
        QVERIFY2(board.waitForOpenCount(readBack, 60000), p.readAllStandardError().constData());
        if (fault == "full") {
            QVERIFY2(disk->fill(), qPrintable(disk->errorString()));
        } else {
            const QString why = PrivateMounts::makeReadOnly(historyOf("serra"));
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        // Whatever comes of the run, the folder can be removed after it.
        const auto undo = qScopeGuard([&] {
            if (fault == "read-only")
                PrivateMounts::unmount(historyOf("serra"));
        });
        board.send(board.greeting());
        QVERIFY(p.waitForFinished(60000));
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
    }
    const QString said = QString::fromUtf8(r.out + r.err);
    QTEST(r.code, "code");
    QTEST(board.dump(), "boardAfter");
    QTEST(kindsOf(records("serra")), "kindsAfter");
    QTEST(newestRecord("serra"), "newestAfter");
    QFETCH(QStringList, words);
    for (const QString &w : words)
        QVERIFY2(said.contains(w), qPrintable(w + " not in:\n" + said));
    QFETCH(QStringList, absent);
    for (const QString &w : absent)
        QVERIFY2(!said.contains(w), qPrintable(w + " in:\n" + said));
    if (book == "serra and serra2")
        QCOMPARE(records("serra2"), QStringList());
}

// A write to a site waits while another process holds the site's history,
// and goes on once it is free; nothing reaches the board before.
void TestCliChanges::aWriteWaitsForAnotherOnTheSameSite()
{
    BoardSimulator serra(keeping(config(1)));
    QVERIFY2(serra.isValid(), qPrintable(serra.errorString()));
    writeBytes(bookPath(), "serra " + serra.portPath().toUtf8() + "\n");
    QVERIFY(QDir().mkpath(historyOf("serra")));
    QLockFile other(historyOf("serra") + "/gravacao.lock");
    QVERIFY(other.tryLock(0));

    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(m_dir->path());
    p.start(QStringLiteral(ZUNRO_CLI_PATH), {"alterar", "serra", "beep=5", "-y"});
    QVERIFY(p.waitForStarted());
    QByteArray err;
    QVERIFY2(QTest::qWaitFor([&] {
        err += p.readAllStandardError();
        return err.contains("serra: aguardando o histórico, em uso por outro processo (PID "
                            + QByteArray::number(QCoreApplication::applicationPid()) + ")...")
            || p.state() != QProcess::Running;
    }, 60000), err.constData());
    QVERIFY2(p.state() == QProcess::Running, err.constData());
    QCOMPARE(serra.openCount(), 1); // read for the preview; not opened to be written
    QCOMPARE(serra.received(), QByteArray());

    other.unlock();
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, (err + p.readAllStandardError()).constData());
    QCOMPARE(serra.dump(), config(5));
    QCOMPARE(kindsOf(records("serra")), (QStringList{"leitura", "gravacao"}));
}

// Two "alterar --todas -y" at once: every record has a name of its own, one
// write per site is recorded, and each process says truthfully how each
// site ended.
void TestCliChanges::twoProcessesAtOnce()
{
    std::vector<std::unique_ptr<BoardSimulator>> boards;
    QByteArray lines;
    for (int i = 0; i < 4; ++i) {
        boards.push_back(std::make_unique<BoardSimulator>(keeping(config(1))));
        QVERIFY2(boards.back()->isValid(), qPrintable(boards.back()->errorString()));
        lines += "site" + QByteArray::number(i) + ' ' + boards.back()->portPath().toUtf8() + '\n';
    }
    writeBytes(bookPath(), lines);

    QProcess first, second;
    for (QProcess *p : {&first, &second}) {
        p->setProcessEnvironment(environment());
        p->setWorkingDirectory(m_dir->path());
        p->start(QStringLiteral(ZUNRO_CLI_PATH), {"alterar", "--todas", "beep=5", "-y"});
    }
    QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
    const QByteArray words = first.readAll() + first.readAllStandardError() + second.readAll()
        + second.readAllStandardError();
    QVERIFY2(!words.contains("já existe"), words.constData());
    // A site is written by one of the two; the other finds it written
    // already, or changed since its own read, and writes nothing.
    for (const QProcess *p : {&first, &second})
        QVERIFY2(p->exitCode() == 0 || p->exitCode() == 3, words.constData());
    for (int i = 0; i < 4; ++i) {
        const QString site = "site" + QString::number(i);
        QCOMPARE(boards.at(size_t(i))->dump(), config(5));
        const QStringList kinds = kindsOf(records(site));
        QVERIFY2(kinds.count("gravacao") == 1 && kinds.first() == "leitura", qPrintable(kinds.join(u',')));
        QCOMPARE(newestRecord(site), config(5));
    }
    QCOMPARE(words.count("gravada e conferida"), 4);
}

QTEST_GUILESS_MAIN(TestCliChanges)
#include "tst_clichanges.moc"
