// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli with the site book: names where ports go, each site's history
// as boards are read and written, the book's listing and the morning check,
// against simulated boards that keep what is written to them, one of them
// behind a real ser2net.
#undef QT_NO_CAST_FROM_ASCII
#include "config/configplaca.h"
#include "config/configstring.h"
#include "tests/support/filebytes.h"
#include "tests/cli/clirun.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ser2netserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

QByteArray configWithBeep(int beep, const char *callsign = "PY2ABC")
{
    ConfigPlaca c;
    c.indicativo = callsign;
    c.beep = beep;
    return buildConfigString(c);
}

BoardSimulator::Options keeping(const QByteArray &dump)
{
    BoardSimulator::Options o;
    o.dump = dump;
    o.keepsWrites = true;
    return o;
}

} // namespace

class TestCliSites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void siteNamesWherePortsGo();
    void wordsTellPortsSitesAndFiles();
    void backupWithoutListFillsTheHistories();
    void checkAndListTheSites();
    void aBadBookStopsOnlyWhatNeedsIt_data();
    void aBadBookStopsOnlyWhatNeedsIt();
    void historyNeverFollowsPlantedLinks();

private:
    Run cli(const QStringList &args, int timeoutMs = 30000) { return runCli(args, m_dir->path(), timeoutMs); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString bookPath() const { return path("config/zunro-programmer/repetidoras.txt"); }
    QString historyOf(const QString &site) const { return path("data/zunro-programmer/repetidoras/" + site); }
    // Record file names of a site, oldest first, without their time.
    QStringList recordKinds(const QString &site) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliSites::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QStringList TestCliSites::recordKinds(const QString &site) const
{
    static const QRegularExpression record(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d-\\d{6}(\\.\\d{3})?-(leitura|gravacao)\\.ro$"));
    QStringList kinds;
    for (const QString &name : QDir(historyOf(site)).entryList({"*.ro"}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = record.match(name);
        kinds << (m.hasMatch() ? m.captured(2) : "other: " + name);
    }
    return kinds;
}

// Read, write, a change behind the program's back, and the drift it tells.
void TestCliSites::siteNamesWherePortsGo()
{
    BoardSimulator board(keeping(configWithBeep(1)));
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    writeBytes(bookPath(), "# o banco\nserra   " + board.portPath().toUtf8() + "  # no alto\n");

    Run r = cli({"ler", "serra", "-o", path("lida.ro")});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(fileBytes(path("lida.ro")), configWithBeep(1));
    QCOMPARE(recordKinds("serra"), QStringList{"leitura"});
    QVERIFY(board.waitForToolClosed());

    // The copy before the write is the site's read record, not a copy in
    // the copies' folder; the write is recorded as sent.
    writeBytes(path("nova.ro"), configWithBeep(7));
    r = cli({"gravar", "serra", path("nova.ro")});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(board.dump(), configWithBeep(7));
    QCOMPARE(recordKinds("serra"), (QStringList{"leitura", "gravacao"}));
    QVERIFY(QDir(path("data/zunro-programmer/copias")).entryList(QDir::Files).isEmpty());
    const QStringList files = QDir(historyOf("serra")).entryList({"*.ro"}, QDir::Files, QDir::Name);
    QCOMPARE(fileBytes(QDir(historyOf("serra")).filePath(files.at(1))), configWithBeep(7));
    QVERIFY(board.waitForToolClosed());

    r = cli({"comparar", "serra", path("nova.ro")});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY2(!r.err.contains("mudou"), r.err.constData());
    QCOMPARE(recordKinds("serra").size(), 2); // the same bytes: no new record
    QVERIFY(board.waitForToolClosed());

    // Someone writes the board by its port: the program's history does not
    // know, until the board is read by its name.
    writeBytes(path("outra.ro"), configWithBeep(3, "PY2XYZ"));
    r = cli({"gravar", board.portPath(), path("outra.ro"), "--sem-copia"});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(recordKinds("serra").size(), 2);
    QVERIFY(board.waitForToolClosed());

    r = cli({"mostrar", "serra"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QString err = QString::fromUtf8(r.err);
    static const QRegularExpression heading(
        QStringLiteral("^serra: a placa mudou desde a última gravação \\(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\):$"),
        QRegularExpression::MultilineOption);
    QVERIFY2(heading.match(err).hasMatch(), r.err.constData());
    QVERIFY2(err.contains("    Indicativo: gravado \"PY2ABC\", placa \"PY2XYZ\"\n"), r.err.constData());
    QVERIFY2(err.contains("    Beep Cortesia: gravado Beep 7, placa Beep 3"), r.err.constData());
    QVERIFY(!err.contains("Cooler"));
    QCOMPARE(recordKinds("serra"), (QStringList{"leitura", "gravacao", "leitura"}));
    QVERIFY(board.waitForToolClosed());

    // tocar reads the board too.
    r = cli({"tocar", "serra", "5"});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY2(r.err.contains("serra: a placa mudou"), r.err.constData());
    // The process has ended, so all it wrote is on the line; the board's
    // thread may not have read it yet.
    QTRY_VERIFY_WITH_TIMEOUT(board.received().endsWith("tocarbeep05"), 10000);
}

void TestCliSites::wordsTellPortsSitesAndFiles()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    writeBytes(bookPath(), "serra " + board.portPath().toUtf8() + "\n");
    // A file named like the site, in the folder where zunro-cli runs.
    writeBytes(path("serra"), configWithBeep(9));

    // The site's name is the site; ./NOME is the file.
    Run r = cli({"comparar", "serra", path("serra")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains("Beep Cortesia: Beep 1 → Beep 9"), r.out.constData());
    QVERIFY(board.waitForToolClosed());
    r = cli({"mostrar", "--json", path("serra")});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(QJsonDocument::fromJson(r.out).object().value("beep").toInt(), 9);

    // A word that is no site is taken as given: a port that does not open,
    // or a file that is not there.
    r = cli({"ler", "nenhuma"});
    QCOMPARE(r.code, 3);
    r = cli({"mostrar", "nenhuma"});
    QCOMPARE(r.code, 2);

    // A book with a bad line stops every name, with the line, but not a port.
    writeBytes(bookPath(), "serra " + board.portPath().toUtf8() + "\nserra COM9\n");
    r = cli({"ler", "serra"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("repetidoras.txt\", linha 2: o nome \"serra\" já foi usado"), r.err.constData());
    r = cli({"ler", board.portPath()});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(r.out, BoardSimulator::defaultDump() + "\n");
}

void TestCliSites::backupWithoutListFillsTheHistories()
{
    if (!Ser2netServer::isInstalled())
        QSKIP("ser2net is not installed (scripts/install-packages.sh installs it)");
    BoardSimulator serra(keeping(configWithBeep(2, "PY2SER")));
    BoardSimulator torre(keeping(configWithBeep(4, "PY2TOR")));
    BoardSimulator::Options silent;
    silent.placement = BoardSimulator::DumpPlacement::Silent;
    BoardSimulator muda(silent);
    for (const BoardSimulator *b : {&serra, &torre, &muda})
        QVERIFY2(b->isValid(), qPrintable(b->errorString()));
    Ser2netServer server(Ser2netServer::Mode::Raw, torre.portPath());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    writeBytes(bookPath(), QStringLiteral("serra %1\ntorre %2\nmuda %3\n")
                               .arg(serra.portPath(), server.address(), muda.portPath())
                               .toUtf8());

    Run r = cli({"backup"}, 60000);
    QCOMPARE(r.code, 3);
    const QStringList table = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(table.size(), 4);
    static const QRegularExpression serraOk(QStringLiteral("^serra .* ok +PY2SER$"));
    static const QRegularExpression torreOk(QStringLiteral("^torre +socket://.* ok +PY2TOR$"));
    QVERIFY2(serraOk.match(table.at(1)).hasMatch(), qPrintable(table.at(1)));
    QVERIFY2(torreOk.match(table.at(2)).hasMatch(), qPrintable(table.at(2)));
    QVERIFY2(table.at(3).contains("sem resposta"), qPrintable(table.at(3)));
    QCOMPARE(recordKinds("serra"), QStringList{"leitura"});
    QCOMPARE(recordKinds("torre"), QStringList{"leitura"});
    QVERIFY(recordKinds("muda").isEmpty());
    const QString torreFolder = historyOf("torre");
    QCOMPARE(fileBytes(QDir(torreFolder).filePath(QDir(torreFolder).entryList({"*.ro"}).first())),
             configWithBeep(4, "PY2TOR"));

    // Again, with a folder: the unchanged boards add no record, and the
    // folder gets its copies.
    r = cli({"backup", "--pasta", path("copias")}, 60000);
    QCOMPARE(r.code, 3);
    QCOMPARE(recordKinds("serra").size(), 1);
    QCOMPARE(QDir(path("copias")).entryList(QDir::Files).size(), 2);

    // A list given needs its folder, as before.
    r = cli({"backup", bookPath()});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("--pasta"), r.err.constData());
}

// The morning check: every state, its exit status, the text and the JSON,
// and the book's listing from the histories alone.
void TestCliSites::checkAndListTheSites()
{
    if (!Ser2netServer::isInstalled())
        QSKIP("ser2net is not installed (scripts/install-packages.sh installs it)");
    BoardSimulator igual(keeping(configWithBeep(1, "PY2IGU")));
    BoardSimulator mexida(keeping(configWithBeep(1, "PY2MEX")));
    BoardSimulator nova(keeping(configWithBeep(1, "PY2NOV")));
    for (const BoardSimulator *b : {&igual, &mexida, &nova})
        QVERIFY2(b->isValid(), qPrintable(b->errorString()));
    Ser2netServer server(Ser2netServer::Mode::Rfc2217, mexida.portPath());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    writeBytes(bookPath(), QStringLiteral("igual %1\nmexida %2\nnova %3 prazo=20\n")
                               .arg(igual.portPath(), server.address(), nova.portPath())
                               .toUtf8());

    // Before anything: every site without a read.
    Run r = cli({"repetidoras", "--json"});
    QVERIFY2(r.code == 0, r.err.constData());
    QJsonArray sites = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(sites.size(), 3);
    for (const QJsonValue &site : sites) {
        QCOMPARE(site.toObject().value(QStringLiteral("estado")).toString(), QString("sem leitura"));
        QVERIFY(site.toObject().value(QStringLiteral("ultimaLeitura")).isNull());
        QVERIFY(site.toObject().value(QStringLiteral("indicativo")).isNull());
    }
    QVERIFY(sites[0].toObject().value(QStringLiteral("prazo")).isNull());
    QCOMPARE(sites[2].toObject().value(QStringLiteral("prazo")).toInt(), 20);

    writeBytes(path("igual.ro"), configWithBeep(6, "PY2IGU"));
    writeBytes(path("mexida.ro"), configWithBeep(8, "PY2MEX"));
    QCOMPARE(cli({"gravar", "igual", path("igual.ro")}).code, 0);
    QVERIFY(igual.waitForToolClosed());
    QCOMPARE(cli({"gravar", "mexida", path("mexida.ro")}).code, 0);
    QVERIFY(mexida.waitForToolClosed());

    r = cli({"verificar", "igual", "mexida"});
    QVERIFY2(r.code == 0, r.out.constData());
    QCOMPARE(r.out, QByteArray("igual   igual à última gravação\nmexida  igual à última gravação\n"));
    QVERIFY(mexida.waitForToolClosed());

    // Behind the program's back, through the serial server.
    writeBytes(path("remoto.ro"), configWithBeep(8, "PY2MEX") .replace(28, 3, "111"));
    QCOMPARE(cli({"gravar", server.address(), path("remoto.ro"), "--sem-copia"}).code, 0);
    QVERIFY(mexida.waitForToolClosed());

    r = cli({"verificar"});
    QCOMPARE(r.code, 1);
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), QString("igual   igual à última gravação"));
    static const QRegularExpression changed(
        QStringLiteral("^mexida  mudou desde a última gravação \\(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\)$"));
    QVERIFY2(changed.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
    QCOMPARE(lines.mid(2, 3), (QStringList{"    Beep e CW no Link: gravado não, placa sim",
                                          "    Beep Rotativo: gravado não, placa sim",
                                          "    Repetidor Desabilitado: gravado não, placa sim"}));
    QCOMPARE(lines.at(5), QString("nova    sem gravação registrada"));

    // One that cannot be read goes first in the status.
    server.stop();
    r = cli({"verificar", "igual", "mexida", "--json"});
    QCOMPARE(r.code, 3);
    sites = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(sites.size(), 2);
    QCOMPARE(sites[0].toObject().value(QStringLiteral("estado")).toString(), QString("igual à última gravação"));
    QVERIFY(sites[0].toObject().value(QStringLiteral("diferencas")).toArray().isEmpty());
    QVERIFY(sites[1].toObject().value(QStringLiteral("estado")).isNull());
    QVERIFY2(!sites[1].toObject().value(QStringLiteral("erro")).toString().isEmpty(), r.out.constData());
    QVERIFY2(r.err.contains("mexida: "), r.err.constData());
    QVERIFY(igual.waitForToolClosed());

    r = cli({"verificar", "nenhuma"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("Repetidora desconhecida: \"nenhuma\""), r.err.constData());

    // The listing tells the same from the histories, without reading.
    const int opens = nova.openCount();
    r = cli({"repetidoras"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QStringList table = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(table.size(), 4);
    QVERIFY2(table.at(0).contains(QRegularExpression("^NOME +ENDEREÇO +PRAZO  INDICATIVO")), qPrintable(table.at(0)));
    QVERIFY2(table.at(1).contains("  -  "), qPrintable(table.at(1)));
    QVERIFY2(table.at(3).contains("  20 s   PY2NOV"), qPrintable(table.at(3)));
    QVERIFY2(table.at(1).contains("PY2IGU") && table.at(1).endsWith("igual à última gravação"), qPrintable(table.at(1)));
    QVERIFY2(table.at(2).endsWith("mudou desde a última gravação"), qPrintable(table.at(2)));
    QVERIFY2(table.at(3).contains("PY2NOV") && table.at(3).endsWith("sem gravação registrada"), qPrintable(table.at(3)));
    QVERIFY2(table.at(3).contains(" - "), qPrintable(table.at(3))); // never written
    QCOMPARE(nova.openCount(), opens);

    r = cli({"repetidoras", "--json"});
    sites = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(sites[1].toObject().value(QStringLiteral("estado")).toString(), QString("mudou desde a última gravação"));
    QVERIFY(QDateTime::fromString(sites[1].toObject().value(QStringLiteral("ultimaGravacao")).toString(), Qt::ISODate).isValid());
    QVERIFY(QDateTime::fromString(sites[2].toObject().value(QStringLiteral("ultimaLeitura")).toString(), Qt::ISODate).isValid());
    QVERIFY(sites[2].toObject().value(QStringLiteral("ultimaGravacao")).isNull());
}

void TestCliSites::aBadBookStopsOnlyWhatNeedsIt_data()
{
    QTest::addColumn<QByteArray>("book"); // @port: the board's
    QTest::addColumn<QString>("said");

    QTest::newRow("a line without its port") << QByteArray("serra @port\npico\n") << "linha 2: falta a porta";
    QTest::newRow("a name of 300 characters")
        << QByteArray("serra @port\n" + QByteArray(300, 'n') + " @port\n") << "linha 2: o nome";
    QTest::newRow("names that differ only in case") << QByteArray("serra @port\nSerra @port\n")
                                                    << "linha 2: o nome \"Serra\" só difere de \"serra\"";
    QTest::newRow("a name that is a port") << QByteArray("serra @port\nCOM3 @port\n") << "linha 2: o nome \"COM3\"";
    QTest::newRow("a bound out of range")
        << QByteArray("serra @port\npico @port  prazo=0\n")
        << "linha 2: o prazo \"0\" deve ser um número inteiro de segundos de 1 a 600 (sem \"prazo=\", vale o padrão de 5).";
    QTest::newRow("a FIFO in its place") << QByteArray("@fifo") << "é um FIFO";
    QTest::newRow("a folder in its place") << QByteArray("@folder") << "é uma pasta";
}

// A command that needs the book names its file and line; one that does not
// (mostrar of a file) goes on, with a word about the book. Nothing waits on
// a FIFO.
void TestCliSites::aBadBookStopsOnlyWhatNeedsIt()
{
    QFETCH(QByteArray, book);
    QFETCH(QString, said);
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    QVERIFY(QDir().mkpath(QFileInfo(bookPath()).path()));
    if (book == "@fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(bookPath()).constData(), 0600), 0);
    else if (book == "@folder")
        QVERIFY(QDir().mkdir(bookPath()));
    else
        writeBytes(bookPath(), book.replace("@port", board.portPath().toUtf8()));
    writeBytes(path("x.ro"), configWithBeep(4));

    for (const QStringList &args : {QStringList{"repetidoras"}, QStringList{"ler", "serra"},
                                    QStringList{"mostrar", "nada.ro"}, QStringList{"verificar"}}) {
        const Run r = cli(args, 10000);
        QVERIFY2(r.code == 2, qPrintable(args.join(' ') + ": " + r.err));
        QVERIFY2(r.err.contains(said.toUtf8()) && r.err.contains(bookPath().toUtf8()), r.err.constData());
    }
    const Run shown = cli({"mostrar", "x.ro"}, 10000);
    QVERIFY2(shown.code == 0, shown.err.constData());
    QVERIFY2(shown.out.contains("Beep Cortesia: Beep 4"), shown.out.constData());
    QVERIFY2(shown.err.contains(said.toUtf8()) && shown.err.contains("\"x.ro\" foi tomado como arquivo"),
             shown.err.constData());
    QCOMPARE(board.openCount(), 0);
}

// Links planted in a site's history: nothing is written through them and
// nothing behind them is read; the history's own files are what count.
void TestCliSites::historyNeverFollowsPlantedLinks()
{
    BoardSimulator board(keeping(configWithBeep(1)));
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    writeBytes(bookPath(), "serra " + board.portPath().toUtf8() + "\n");
    QCOMPARE(cli({"ler", "serra"}).code, 0);
    QVERIFY(board.waitForToolClosed());
    const QByteArray secret = "SEGREDO-32-BYTES-DE-OUTRO-ARQUIVO\n";
    writeBytes(path("segredo.txt"), secret);
    const QString history = historyOf("serra");

    // The marker of the latest read and a record planted as links.
    QVERIFY(QFile::remove(history + "/ultima-leitura.txt"));
    QVERIFY(QFile::link(path("segredo.txt"), history + "/ultima-leitura.txt"));
    const QString planted = history + "/2099-01-01-000000-gravacao.ro";
    QVERIFY(QFile::link(path("segredo.txt"), planted));
    Run r = cli({"ler", "serra"});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY(board.waitForToolClosed());
    QCOMPARE(fileBytes(path("segredo.txt")), secret);
    QVERIFY(!QFileInfo(history + "/ultima-leitura.txt").isSymLink());
    QVERIFY2(r.err.contains(("\"" + planted + "\" não é um arquivo comum").toUtf8()), r.err.constData());

    r = cli({"repetidoras"});
    QCOMPARE(r.code, 0);
    QVERIFY2(!r.out.contains("SEGREDO") && r.out.contains("PY2ABC"), r.out.constData());
    QVERIFY2(r.err.contains("não é um arquivo comum"), r.err.constData());
    QVERIFY2(r.out.contains("sem gravação registrada"), r.out.constData());

    // The site's folder itself a link: the read is made, and told not kept.
    QVERIFY(QDir().rename(history, path("outra")));
    QVERIFY(QFile::link(path("outra"), history));
    const QStringList before = QDir(path("outra")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    r = cli({"ler", "serra"});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY2(r.err.contains("é um link"), r.err.constData());
    QCOMPARE(QDir(path("outra")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
}

QTEST_GUILESS_MAIN(TestCliSites)

#include "tst_clisites.moc"
