// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli against the serial servers that sites run in front of a board:
// ser2net with a banner, ser2net holding the port for another client, socat
// as a bridge, a slow link, and a trusted TLS address whose port has become
// plain. For each, ler, gravar (with its check) and backup end with the
// board holding exactly what was written or what it held before, and say
// which.
#undef QT_NO_CAST_FROM_ASCII
#include "config/configstring.h"
#include "link/fingerprint.h"
#include "link/serverpins.h"
#include "tests/cli/clirun.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/filebytes.h"
#include "tests/support/hostileserver.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/slowlink.h"
#include "tests/support/socatbridge.h"

#include <QDir>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

enum class Peer {
    DebianBanner,    // ser2net (RFC 2217) with Debian's banner and a line naming the site
    LongBanner,      // ser2net (raw) with a banner of three lines of 40 characters
    PortTaken,       // ser2net (raw) whose port another client holds
    Socat,           // socat as a raw bridge, keeping the device for half a second after a client
    SlowLink,        // one byte a segment, 50 ms apart
    PlainPinned,     // a pinned TLS address whose port is plain; the board greets at once
    PlainPinnedLate, // the same, the board greeting 1.5 s after the port opens
};

// A board's dump, and what gravar writes over it.
const QByteArray kBoardDump = QByteArrayLiteral("PY2ABC    1007003050003048210001");
const QByteArray kNewConfig = QByteArrayLiteral("PY2ABC    1503203005012012340100");

QByteArray ser2netLine(const QByteArray &text)
{
    return text + "\\r\\n";
}

// One peer in front of a board on loopback, as the row asks.
class Site
{
public:
    Site(Peer peer, const QString &home)
    {
        BoardSimulator::Options options;
        options.dump = kBoardDump;
        options.keepsWrites = true;
        if (peer == Peer::PlainPinnedLate)
            options.greetingDelayMs = 1500;
        if (peer != Peer::SlowLink)
            m_board = std::make_unique<BoardSimulator>(options);
        switch (peer) {
        case Peer::DebianBanner:
            startSer2net(Ser2netServer::Mode::Rfc2217,
                         Ser2netServer::debianBanner().chopped(4)
                             + ser2netLine("Repetidora PY2ABC - Serra do Mar - 145.310 MHz"));
            break;
        case Peer::LongBanner:
            startSer2net(Ser2netServer::Mode::Raw, ser2netLine(QByteArray(40, 'A')) + ser2netLine(QByteArray(40, 'B'))
                                                      + ser2netLine("0123456789 Serra do Mar, repetidora 145"));
            break;
        case Peer::PortTaken:
            startSer2net(Ser2netServer::Mode::Raw, {});
            m_holder.connectToHost(QStringLiteral("127.0.0.1"), m_ser2net->port());
            if (!m_holder.waitForConnected(5000) || !m_board->waitForGreetingsSent(1))
                m_failure = QStringLiteral("the other client did not get the port");
            break;
        case Peer::Socat:
            startSocat();
            break;
        case Peer::SlowLink:
            m_slow = std::make_unique<HostileServer>(HostileServer::Behaviour::Trickles, kBoardDump);
            m_address = m_slow->address();
            break;
        case Peer::PlainPinned:
        case Peer::PlainPinnedLate:
            startSer2net(Ser2netServer::Mode::Raw, {});
            m_address = QStringLiteral("socket+tls://127.0.0.1:%1").arg(m_ser2net->port());
            pin(home);
            break;
        }
    }

    QString failure() const { return m_failure; }
    QString address() const { return m_address; }
    QByteArray boardHolds() const { return m_slow ? m_slow->dump() : m_board->dump(); }
    QByteArray boardReceived() const { return m_slow ? QByteArray() : m_board->received(); }

private:
    void startSer2net(Ser2netServer::Mode mode, const QByteArray &banner)
    {
        m_ser2net = std::make_unique<Ser2netServer>(mode, m_board->portPath());
        m_ser2net->setBanner(banner);
        if (!m_ser2net->start())
            m_failure = m_ser2net->errorString();
        m_address = m_ser2net->address();
    }

    void startSocat()
    {
        m_socat = std::make_unique<SocatBridge>(m_board->portPath());
        if (!m_socat->start())
            m_failure = m_socat->errorString();
        m_address = m_socat->address();
    }

    // Trusted earlier, when the port still spoke TLS.
    void pin(const QString &home)
    {
        const QString file = home + QStringLiteral("/config/zunro-programmer/servidores-confiaveis");
        ServerPins(file).trust(QStringLiteral("127.0.0.1:%1").arg(m_ser2net->port()), QByteArray(32, '\x5a'));
    }

    std::unique_ptr<BoardSimulator> m_board;
    std::unique_ptr<Ser2netServer> m_ser2net;
    std::unique_ptr<HostileServer> m_slow;
    std::unique_ptr<SocatBridge> m_socat;
    QTcpSocket m_holder;
    QString m_address;
    QString m_failure;
};

// The lines of standard error that are Qt's own, not the program's:
// warnings of its classes ("QSocketNotifier: ...", "QIODevice::read ...").
QStringList qtLines(const QByteArray &err)
{
    static const QRegularExpression qtClass(QStringLiteral("^Q[A-Z][A-Za-z]+(::|:| \\()"));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(err).split(u'\n')) {
        if (qtClass.match(line).hasMatch())
            lines << line;
    }
    return lines;
}

// How a server drops the program's connection.
enum class Drop {
    NewerClient,  // ser2net (kickolduser) lets another client in while the program waits for the board
    AfterTheDump, // a server closes as soon as the dump is sent
    Stopped,      // ser2net stops while the program waits for the board
};

} // namespace

Q_DECLARE_METATYPE(Peer)
Q_DECLARE_METATYPE(Drop)

class TestCliServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void eachCommandThroughEachServer_data();
    void eachCommandThroughEachServer();
    void undecodableThirdLine_data();
    void undecodableThirdLine();
    void droppedConnectionLeavesOnlyOurWords_data();
    void droppedConnectionLeavesOnlyOurWords();
    void writesReachTheBoardOverASlowLink_data();
    void writesReachTheBoardOverASlowLink();
    void aSiteBoundOpensASlowLink_data();
    void aSiteBoundOpensASlowLink();

private:
    Run cli(const QStringList &args) { return runCli(args, m_dir->path(), 60000); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliServers::initTestCase()
{
    if (!Ser2netServer::isInstalled())
        QFAIL("ser2net is not installed: scripts/setup.sh installs it (Debian package ser2net)");
    if (!SocatBridge::isInstalled())
        QFAIL("socat is not installed: scripts/test.sh installs it (Debian package socat)");
}

void TestCliServers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCliServers::eachCommandThroughEachServer_data()
{
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errHas"); // what the message names; empty: nothing in particular

    const QString warning = QStringLiteral("ATENÇÃO: o servidor 127.0.0.1:");
    const struct
    {
        const char *name;
        Peer peer;
        int code;
        QString errHas;
    } peers[] = {
        {"Debian's banner", Peer::DebianBanner, 0, {}},
        {"three long banner lines", Peer::LongBanner, 0, {}},
        {"port taken", Peer::PortTaken, 3, QStringLiteral("Port already in use")},
        {"socat", Peer::Socat, 0, {}},
        {"slow link", Peer::SlowLink, 0, {}},
        {"pinned, now plain", Peer::PlainPinned, 3, warning},
        {"pinned, now plain, late board", Peer::PlainPinnedLate, 3, warning},
    };
    for (const auto &p : peers) {
        for (const char *command : {"ler", "gravar", "backup"})
            QTest::addRow("%s, %s", p.name, command) << p.peer << QString::fromLatin1(command) << p.code << p.errHas;
    }
}

void TestCliServers::eachCommandThroughEachServer()
{
    QFETCH(Peer, peer);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, errHas);
    Site site(peer, m_dir->path());
    QVERIFY2(site.failure().isEmpty(), qPrintable(site.failure()));

    // socat lets go of the device half a second after a client leaves: the
    // command comes while it still holds it.
    if (peer == Peer::Socat) {
        const Run first = cli({"ler", site.address()});
        QCOMPARE(first.code, 0);
        QTest::qWait(300);
    }

    Run r;
    if (command == u"ler") {
        r = cli({"ler", site.address(), "-o", path("lida.ro")});
    } else if (command == u"gravar") {
        writeBytes(path("nova.ro"), kNewConfig);
        r = cli({"gravar", site.address(), path("nova.ro")});
    } else {
        writeBytes(path("placas.txt"), "serra " + site.address().toUtf8() + "\n");
        r = cli({"backup", path("placas.txt"), "--pasta", path("copias")});
    }
    QVERIFY2(r.code == code, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(QString::fromUtf8(r.err))));
    QVERIFY2(r.err.contains(errHas.toUtf8()), r.err.constData());
    QVERIFY2(qtLines(r.err).isEmpty(), r.err.constData());

    const bool written = command == u"gravar" && code == 0;
    QCOMPARE(site.boardHolds(), written ? kNewConfig : kBoardDump);
    if (peer == Peer::PlainPinned || peer == Peer::PortTaken)
        QCOMPARE(site.boardReceived(), QByteArray()); // nothing at all reached the board
    if (command == u"ler")
        QCOMPARE(QFile::exists(path("lida.ro")), code == 0);
    if (command == u"ler" && code == 0)
        QCOMPARE(fileBytes(path("lida.ro")), kBoardDump);
    if (command == u"gravar" && code == 0)
        QVERIFY2(r.err.contains("Configuração gravada e conferida"), r.err.constData());
    if (command == u"backup") {
        const QStringList files = QDir(path("copias")).entryList(QDir::Files);
        QCOMPARE(files.size(), code == 0 ? 1 : 0);
        if (code == 0)
            QCOMPARE(fileBytes(QDir(path("copias")).filePath(files.at(0))), kBoardDump);
    }
}

void TestCliServers::droppedConnectionLeavesOnlyOurWords_data()
{
    QTest::addColumn<Drop>("drop");
    QTest::addColumn<int>("code");
    QTest::newRow("ser2net lets a newer client in") << Drop::NewerClient << 0;
    QTest::newRow("a server that closes after the dump") << Drop::AfterTheDump << 0;
    QTest::newRow("ser2net stops") << Drop::Stopped << 3;
}

// However a server ends the connection, standard error (a cron job's mail)
// holds the program's words and nothing of Qt's.
void TestCliServers::droppedConnectionLeavesOnlyOurWords()
{
    QFETCH(Drop, drop);
    QFETCH(int, code);
    if (drop == Drop::AfterTheDump) {
        HostileServer server(HostileServer::Behaviour::DumpThenCloses);
        QVERIFY2(server.isValid(), qPrintable(server.errorString()));
        const Run r = cli({"ler", server.address(), "-o", path("lida.ro")});
        QVERIFY2(r.code == code, r.err.constData());
        QVERIFY2(qtLines(r.err).isEmpty(), r.err.constData());
        return;
    }

    // The board greets late: the drop comes while the program waits for it.
    BoardSimulator::Options options;
    options.dump = kBoardDump;
    options.greetingDelayMs = 2500;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    Ser2netServer ser2net(Ser2netServer::Mode::Raw, board.portPath());
    ser2net.setKickOldUser(true);
    QVERIFY2(ser2net.start(), qPrintable(ser2net.errorString()));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir->path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZUNRO_CLI_PATH), {"ler", ser2net.address(), "-o", path("lida.ro")});
    QVERIFY(board.waitForOpenCount(1, 20000));
    QTcpSocket newer;
    if (drop == Drop::NewerClient) {
        newer.connectToHost(QStringLiteral("127.0.0.1"), ser2net.port());
        QVERIFY(newer.waitForConnected(5000));
        // ser2net opens the device again for the newer client; once it
        // has, the newer client leaves, and the program's second try finds
        // the port free.
        QVERIFY(board.waitForOpenCount(2, 20000));
        newer.abort();
    } else {
        ser2net.stop();
    }
    QVERIFY(program.waitForFinished(60000));
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(program.exitCode() == code, err.constData());
    QVERIFY2(qtLines(err).isEmpty(), err.constData());
    if (code == 0)
        QCOMPARE(fileBytes(path("lida.ro")), kBoardDump);
}

void TestCliServers::writesReachTheBoardOverASlowLink_data()
{
    QTest::addColumn<Ser2netServer::Mode>("mode");
    QTest::addColumn<QString>("command");
    for (const char *command : {"gravar", "alterar"}) {
        QTest::addRow("raw, %s", command) << Ser2netServer::Mode::Raw << QString::fromLatin1(command);
        QTest::addRow("rfc2217, %s", command) << Ser2netServer::Mode::Rfc2217 << QString::fromLatin1(command);
    }
}

// ser2net as sites run it (kickolduser) behind a link of 400 ± 100 ms each
// way that now and then holds a segment for a retransmission: every write
// reaches the board and is checked there. Three runs a row, twelve in all,
// to keep the suite within a few minutes on a busy machine.
void TestCliServers::writesReachTheBoardOverASlowLink()
{
    QFETCH(Ser2netServer::Mode, mode);
    QFETCH(QString, command);
    BoardSimulator::Options options;
    options.dump = kBoardDump;
    options.keepsWrites = true;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    Ser2netServer ser2net(mode, board.portPath());
    ser2net.setKickOldUser(true);
    QVERIFY2(ser2net.start(), qPrintable(ser2net.errorString()));
    SlowLink link(ser2net.port(), SlowLink::Profile{});
    QVERIFY2(link.isValid(), qPrintable(link.errorString()));
    const QString address = QStringLiteral("%1://127.0.0.1:%2")
                                .arg(mode == Ser2netServer::Mode::Raw ? QStringLiteral("socket") : QStringLiteral("rfc2217"))
                                .arg(link.port());

    constexpr int kRuns = 3;
    for (int run = 1; run <= kRuns; ++run) {
        ConfigPlaca wanted = parseConfigString(board.dump());
        wanted.beep = 1 + (wanted.beep + run) % 20;
        Run r;
        if (command == u"gravar") {
            writeBytes(path("nova.ro"), buildConfigString(wanted));
            r = cli({"gravar", address, path("nova.ro")});
        } else {
            r = cli({"alterar", address, QStringLiteral("beep=%1").arg(wanted.beep), "-y"});
        }
        QVERIFY2(r.code == 0, qPrintable(QStringLiteral("run %1: exit %2: %3").arg(run).arg(r.code).arg(QString::fromUtf8(r.err))));
        QCOMPARE(board.dump(), buildConfigString(wanted));
        QVERIFY2(qtLines(r.err).isEmpty(), r.err.constData());
    }
}

void TestCliServers::aSiteBoundOpensASlowLink_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("ler") << "ler";            // one board, on its own session
    QTest::newRow("verificar") << "verificar"; // a batch of boards
}

// RFC 2217 behind a link of 3.5 s each way: the server's first answer comes
// 7 s after the connection, well past the standard 5 s of silence, so a
// site without a bound of its own cannot open, whatever the machine's load.
// The same site with "prazo=20" opens and is read. A bound given with
// --prazo wins over the site's.
void TestCliServers::aSiteBoundOpensASlowLink()
{
    QFETCH(QString, command);
    BoardSimulator::Options options;
    options.dump = kBoardDump;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    Ser2netServer ser2net(Ser2netServer::Mode::Rfc2217, board.portPath());
    QVERIFY2(ser2net.start(), qPrintable(ser2net.errorString()));
    SlowLink::Profile profile;
    profile.delayMs = 3500;
    profile.jitterMs = 0;
    profile.stallChance = 0;
    SlowLink link(ser2net.port(), profile);
    QVERIFY2(link.isValid(), qPrintable(link.errorString()));
    const QByteArray address = QStringLiteral("rfc2217://127.0.0.1:%1").arg(link.port()).toUtf8();
    writeBytes(path("config/zunro-programmer/repetidoras.txt"),
               "padrao  " + address + "\nlento   " + address + "  prazo=20  # enlace de rádio\n");

    Run r = cli({command, "padrao"});
    QVERIFY2(r.code == 3, r.err.constData());
    QVERIFY2(r.err.contains("tempo esgotado em 5 segundos"), r.err.constData());
    QVERIFY2(r.err.contains("negociação RFC 2217"), r.err.constData());

    r = cli({command, "lento", "--prazo", "1"});
    QVERIFY2(r.code == 3, r.err.constData());
    QVERIFY2(r.err.contains("tempo esgotado em 1 segundos"), r.err.constData());

    r = cli({command, "lento"});
    QVERIFY2(r.code == (command == u"ler" ? 0 : 1), r.err.constData()); // verificar: no write recorded yet
    QVERIFY2(r.out.contains(command == u"ler" ? kBoardDump : QByteArray("lento  sem gravação registrada")),
             r.out.constData());
    QCOMPARE(link.connections(), 3);
}

void TestCliServers::undecodableThirdLine_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"ler", "gravar", "backup"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// A board whose third line is not a configuration is never read: no copy,
// no backup file, nothing written, the board as it was.
void TestCliServers::undecodableThirdLine()
{
    QFETCH(QString, command);
    const QByteArray line = "Repetidora PY2ABC - Serra do Mar - 145.310 MHz";
    BoardSimulator::Options options;
    options.dump = line;
    options.keepsWrites = true;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));

    Run r;
    if (command == u"ler") {
        r = cli({"ler", board.portPath(), "-o", path("lida.ro")});
    } else if (command == u"gravar") {
        writeBytes(path("nova.ro"), kNewConfig);
        r = cli({"gravar", board.portPath(), path("nova.ro")});
    } else {
        writeBytes(path("placas.txt"), "serra " + board.portPath().toUtf8() + "\n");
        r = cli({"backup", path("placas.txt"), "--pasta", path("copias")});
    }
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("A placa enviou uma configuração que não pôde ser lida: \" P\" is an invalid integer"),
             r.err.constData());
    QVERIFY(board.waitForToolClosed());
    QCOMPARE(board.received(), QByteArray());
    QCOMPARE(board.dump(), line);
    QVERIFY(!QFile::exists(path("lida.ro")));
    QCOMPARE(QDir(path("copias")).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(path("data/zunro-programmer/copias")).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestCliServers)
#include "tst_cliservers.moc"
