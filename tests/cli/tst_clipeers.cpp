// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli against serial servers that misbehave, boards whose line never
// drains, long backup lists and many network boards at once: each run ends,
// with the status and the message a script can act on, in bounded time and
// memory.
#undef QT_NO_CAST_FROM_ASCII
#include "link/boardsession.h"
#include "tests/support/filebytes.h"
#include "tests/cli/clirun.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/hostileserver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using Behaviour = HostileServer::Behaviour;
// Lets QTest carry an optional Behaviour as a column type, so that a row with no value can mean
// the pseudo-terminal board instead of a server.
Q_DECLARE_METATYPE(std::optional<Behaviour>)

namespace {

// The limits come from BoardSession, so the bounds in the rows follow when those are changed.
// count() drops the unit: the sums below are right only while both timeouts are kept in
// milliseconds.
constexpr qint64 kOpenMs = BoardSession::OpenTimeout.count();
constexpr qint64 kWriteMs = BoardSession::WriteTimeout.count();
// Added to every withinMs for what the program's own limits do not cover, such as starting the
// process on a busy machine.
constexpr qint64 kSlackMs = 10000;
// A peer can make zunro-cli keep a few megabytes at most; without the caps
// it grew to hundreds within the time limit. Generous: the process itself,
// Qt and, in a checked build, the sanitizers' own share.
constexpr qint64 kMemoryBoundKb = 160 * 1024;

} // namespace

class TestCliPeers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void hostilePeers_data();
    void hostilePeers();
    void malformedAddressIsBadInput_data();
    void malformedAddressIsBadInput();
    void openingBoundFromTheCommandLine_data();
    void openingBoundFromTheCommandLine();
    void longBackupListFinishes();
    void silentNetworkBoardsSideBySide();

private:
    // Usable only once init() has run, because m_dir is null until then.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QtTest calls this before each data row, not once per function. Replacing m_dir destroys the
// previous QTemporaryDir, which deletes its files, so a row that counts copies never sees those of
// an earlier one.
void TestCliPeers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each withinMs adds up the stages that the peer can hold up: kOpenMs where the opening may run
// out, kWriteMs where output may stay unsent, both where the server accepts the opening and then
// stops the data.
void TestCliPeers::hostilePeers_data()
{
    QTest::addColumn<std::optional<Behaviour>>("server"); // none: the board on a stalled pseudo-terminal
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errHas"); // a pattern
    // The values must be qint64, as the constants are; QTest rejects a row whose value has another
    // type than its column, so a plain int literal would not do.
    QTest::addColumn<qint64>("withinMs");

    QTest::newRow("never negotiates") << std::optional(Behaviour::Silent) << "ler" << 3 << "tempo esgotado"
                                      << kOpenMs + kSlackMs;
    // Refused when the answers it does not read fill the cap, or at the
    // deadline when a slow machine answers too slowly to fill it.
    QTest::newRow("floods negotiation") << std::optional(Behaviour::FloodsNegotiation) << "ler" << 3
                                        << "não está recebendo|tempo esgotado" << kOpenMs + kSlackMs;
    QTest::newRow("sends data before negotiating") << std::optional(Behaviour::DataBeforeNegotiation) << "ler" << 3
                                                   << "dados demais" << kOpenMs + kSlackMs;
    QTest::newRow("FLOWCONTROL-SUSPEND, then close, tocar") << std::optional(Behaviour::SuspendsThenCloses)
                                                            << "tocar" << 3 << "não chegaram a sair"
                                                            << kOpenMs + kWriteMs + kSlackMs;
    QTest::newRow("FLOWCONTROL-SUSPEND, then close, gravar --sem-conferir")
        << std::optional(Behaviour::SuspendsThenCloses) << "gravar" << 3 << "não chegaram a sair"
        << kOpenMs + kWriteMs + kSlackMs;
    // No server here, hence no negotiation to wait for: the bound has kWriteMs but not kOpenMs.
    QTest::newRow("an output that never drains, tocar") << std::optional<Behaviour>() << "tocar" << 3
                                                        << "ficaram parados" << kWriteMs + kSlackMs;
    QTest::newRow("an output that never drains, gravar") << std::optional<Behaviour>() << "gravar" << 3
                                                         << "ficaram parados" << kWriteMs + kSlackMs;
    // An empty pattern matches any standard error, so this row rests on the exit code, the time
    // and the memory.
    QTest::newRow("the dump, then silence") << std::optional(Behaviour::DumpThenSilence) << "ler" << 0 << ""
                                            << kSlackMs;
    QTest::newRow("the dump, then silence, tocar") << std::optional(Behaviour::DumpThenSilence) << "tocar" << 0
                                                   << "" << kSlackMs;
    QTest::newRow("a close in the middle of the dump") << std::optional(Behaviour::ClosesMidDump) << "ler" << 3
                                                       << "o servidor encerrou a conexão" << kSlackMs;
}

void TestCliPeers::openingBoundFromTheCommandLine_data()
{
    QTest::addColumn<QString>("bound");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errHas"); // a pattern
    // A dot does not match a line break by default, so (.|\n)* lets the stage be named on a later
    // line than the time that ran out.
    QTest::newRow("1 s, a server that never negotiates")
        << "1" << 3 << "tempo esgotado em 1 segundos(.|\\n)*etapa .* foi a negociação RFC 2217";
    // 0 and 601 are the nearest values outside the accepted range of 1 to 600.
    QTest::newRow("0") << "0" << 2 << "--prazo deve ser um número de segundos de 1 a 600";
    QTest::newRow("601") << "601" << 2 << "--prazo deve ser um número de segundos de 1 a 600";
    QTest::newRow("not a number") << "cinco" << 2 << "--prazo deve ser um número de segundos";
}

// --prazo gives each stage of the opening its bound; the stage that ran out
// is named.
void TestCliPeers::openingBoundFromTheCommandLine()
{
    QFETCH(QString, bound);
    QFETCH(int, code);
    QFETCH(QString, errHas);
    HostileServer peer(Behaviour::Silent);
    QVERIFY2(peer.isValid(), qPrintable(peer.errorString()));
    // The limit given to runCli stays the standard one even for the 1 s row; that the shorter
    // bound was used is shown by the message, which must say 1 second.
    const Run r = runCli({"ler", peer.address(), "--prazo", bound}, m_dir->path(), int(kOpenMs + kSlackMs));
    QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(QString::fromUtf8(r.err))));
    QVERIFY2(QString::fromUtf8(r.err).contains(QRegularExpression(errHas)), r.err.constData());
    // Exit 2 means that the option was refused before any connection, so the server must have seen
    // none. The 1 s row must connect exactly once: a second try after the timeout would fail here.
    QCOMPARE(peer.connections(), code == 2 ? 0 : 1);
}

void TestCliPeers::hostilePeers()
{
    QFETCH(std::optional<Behaviour>, server);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, errHas);
    QFETCH(qint64, withinMs);

    // Just one of the two is filled. Both live until the end of the function, so the peer outlasts
    // the run and can still be asked what it received.
    std::unique_ptr<HostileServer> peer;
    std::unique_ptr<BoardSimulator> board;
    QString port;
    if (server) {
        peer = std::make_unique<HostileServer>(*server);
        QVERIFY2(peer->isValid(), qPrintable(peer->errorString()));
        port = peer->address();
    } else {
        BoardSimulator::Options o;
        o.stallsToolOutput = true;
        board = std::make_unique<BoardSimulator>(o);
        QVERIFY2(board->isValid(), qPrintable(board->errorString()));
        port = board->portPath();
    }
    // The same bytes are searched for in what the server received, further down. Written for every
    // command, though only gravar is given the file.
    writeBytes(path("sitio.ro"), BoardSimulator::defaultDump());
    QStringList args{command, port};
    if (command == "tocar")
        args << "7";
    else if (command == "gravar")
        args << path("sitio.ro") << "--sem-conferir" << "--sem-copia";

    // withinMs is used twice: as the limit passed to runCli and as the bound on the measured time
    // below.
    const Run r = runCli(args, m_dir->path(), int(withinMs));
    QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(QString::fromUtf8(r.err))));
    QVERIFY2(QString::fromUtf8(r.err).contains(QRegularExpression(errHas)), r.err.constData());
    QVERIFY2(r.elapsedMs < withinMs, qPrintable(QString::number(r.elapsedMs)));
    // A failed run must not also claim success, or a script that searches the text would be
    // misled.
    if (code != 0)
        QVERIFY2(!r.err.contains("sucesso"), r.err.constData());
    // Zero is refused because a missing measurement would otherwise pass as a small one.
    QVERIFY2(r.peakKb > 0 && r.peakKb < kMemoryBoundKb, qPrintable(QStringLiteral("%1 kB").arg(r.peakKb)));
    // An empty optional never equals a value, so peer is not null inside this block. The first
    // check matters for tocar, the second for gravar.
    if (server == Behaviour::SuspendsThenCloses) {
        QVERIFY2(!peer->received().contains("tocarbeep"), "the held beep reached the server");
        QVERIFY2(!peer->received().contains(BoardSimulator::defaultDump()), "the held string reached the server");
    }
}

void TestCliPeers::malformedAddressIsBadInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("errHas");
    QTest::newRow("ler, port out of range") << QStringList{"ler", "socket://host:99999"} << "malformado";
    QTest::newRow("tocar, unclosed IPv6") << QStringList{"tocar", "rfc2217://[::1:2217", "3"} << "malformado";
    QTest::newRow("comparar, a path after the port") << QStringList{"comparar", "socket://h:1/x", "socket://h:2"}
                                                     << "malformado";
    // @list and @dir stand for paths that are not known yet: QtTest calls this function before
    // init() has made the row's directory.
    QTest::newRow("backup, a malformed address on line 2") << QStringList{"backup", "@list", "--pasta", "@dir"}
                                                           << "linha 2";
}

// Refused before anything is opened: exit 2, as for any bad input.
void TestCliPeers::malformedAddressIsBadInput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, errHas);
    writeBytes(path("lista.txt"), "um /dev/zunro-no-such-port\ndois socket://exemplo:0\n");
    // replaceInStrings changes the list in place and returns it, which allows the chain; rows
    // without the placeholders pass unchanged.
    args.replaceInStrings("@list", path("lista.txt")).replaceInStrings("@dir", path("copias"));
    const Run r = runCli(args, m_dir->path());
    QCOMPARE(r.code, 2);
    QVERIFY2(QString::fromUtf8(r.err).contains(errHas), r.err.constData());
    // A folder that was created but left empty is accepted; a file in it is not.
    QVERIFY(!QDir(path("copias")).exists() || QDir(path("copias")).isEmpty());
}

// Thousands of boards, half of them missing devices that fail at once and
// half network boards that answer: the run ends, in bounded stack and
// memory, with every network board saved.
void TestCliPeers::longBackupListFinishes()
{
    HostileServer server(Behaviour::DumpThenSilence);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    constexpr int kPairs = 2000;
    QByteArray list;
    for (int i = 0; i < kPairs; ++i) {
        // The number keeps the names distinct although all these boards share one address, so each
        // copy can be counted as a file of its own.
        list += QStringLiteral("rede%1 %2\n").arg(i).arg(server.address()).toUtf8();
        list += QStringLiteral("falta%1 /dev/zunro-no-such-port-%1\n").arg(i).toUtf8();
    }
    writeBytes(path("placas.txt"), list);
    const Run r = runCli({"backup", path("placas.txt"), "--pasta", path("copias")}, m_dir->path(), 300000);
    // Half of the boards are saved, yet the missing devices still make the whole run end with 3.
    QCOMPARE(r.code, 3);
    QCOMPARE(QDir(path("copias")).entryList(QDir::Files).size(), kPairs);
    QCOMPARE(server.connections(), kPairs);
    const QList<QByteArray> table = r.out.split('\n');
    QCOMPARE(table.count(QByteArray()), 1); // the final line break
    // For 2000 pairs this is 4002 pieces: 4000 board rows, one further line, and the empty piece
    // after the final line break.
    QCOMPARE(table.size(), 2 * kPairs + 2);
    QCOMPARE(r.out.count("porta não abre"), kPairs);
    QVERIFY2(r.peakKb > 0 && r.peakKb < kMemoryBoundKb, qPrintable(QStringLiteral("%1 kB").arg(r.peakKb)));
}

// Twenty network boards that never answer cost one time limit, not twenty.
void TestCliPeers::silentNetworkBoardsSideBySide()
{
    HostileServer silent(Behaviour::Silent);
    QVERIFY2(silent.isValid(), qPrintable(silent.errorString()));
    QByteArray list;
    for (int i = 0; i < 20; ++i)
        list += QStringLiteral("torre%1 %2\n").arg(i).arg(silent.address()).toUtf8();
    writeBytes(path("placas.txt"), list);
    const Run r = runCli({"backup", path("placas.txt"), "--pasta", path("copias")}, m_dir->path(), 60000);
    QCOMPARE(r.code, 3);
    QCOMPARE(silent.connections(), 20);
    QCOMPARE(r.out.count("porta não abre"), 20);
    // Waiting for the boards one after another would take about 20 times kOpenMs; 3 times leaves
    // room for a slow machine and still tells the two apart.
    QVERIFY2(r.elapsedMs < 3 * kOpenMs, qPrintable(QString::number(r.elapsedMs)));
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCliPeers)
#include "tst_clipeers.moc"
