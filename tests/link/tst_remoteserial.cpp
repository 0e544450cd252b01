// SPDX-License-Identifier: GPL-3.0-or-later
// TLazSerial on network addresses: through a real ser2net in front of the
// simulated board, raw and RFC 2217, and against loopback servers that
// refuse or never answer.
#include "config/configstring.h"
#include "link/boardcommands.h"
#include "link/lazserial.h"
#include "link/seriallog.h"
#include "words/linewords.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ser2netserver.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using Reason = TLazSerial::StatusReason;
using Mode = Ser2netServer::Mode;

Q_DECLARE_METATYPE(Ser2netServer::Mode)

namespace {

// What ser2net does in front of the board (starting, taking a connection,
// opening the device) can take seconds on a loaded machine; the bound only
// ends a test that would otherwise hang.
constexpr int kServerWaitMs = 20000;

struct Status
{
    Reason reason;
    bool activeWhenEmitted;
    LineFault value;
};

// The program's side, wired as the main window wires it.
class Tool
{
public:
    Tool()
    {
        QObject::connect(&serial, &TLazSerial::rxData, &serial, [this] {
            const QByteArray piece = serial.readAll();
            rx += piece;
            log.append(piece);
        });
        QObject::connect(&serial, &TLazSerial::status, &serial, [this](Reason reason, const LineFault &value) {
            statuses.append({reason, serial.isActive(), value});
        });
    }

    // The error's text, or an empty text once the line is open: a network
    // line opens from the event loop.
    QString open(const QString &address)
    {
        serial.setDevice(address);
        QSignalSpy opened(&serial, &TLazSerial::opened);
        QSignalSpy failed(&serial, &TLazSerial::openFailed);
        try {
            serial.open();
        } catch (const SerialPortError &e) {
            return LineWords::portReason(e.fault());
        }
        if (!QTest::qWaitFor([&] { return !opened.isEmpty() || !failed.isEmpty(); }, 10000))
            return QStringLiteral("still opening");
        return failed.isEmpty() ? QString() : LineWords::portReason(failed.first().first().value<LineFault>());
    }

    int countOf(Reason reason) const
    {
        return int(std::count_if(statuses.cbegin(), statuses.cend(),
                                 [reason](const Status &s) { return s.reason == reason; }));
    }

    TLazSerial serial;
    QByteArray rx;
    SerialLog log;
    QList<Status> statuses;
};

// ser2net's own default for the line, unlike the board's: with RFC 2217 the
// board's line can only come from the client.
const QByteArray kServerDefaults = "115200n82";

struct Bench
{
    std::unique_ptr<BoardSimulator> board;
    std::unique_ptr<Ser2netServer> server;
};

} // namespace

class TestRemoteSerial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void connectsAndTakesTheDump_data();
    void connectsAndTakesTheDump();
    void rfc2217SetsTheBoardLine();
    void writesExactlyTheConfigurationAndTheBeep_data();
    void writesExactlyTheConfigurationAndTheBeep();
    void byte255PassesBothWays_data();
    void byte255PassesBothWays();
    void serverStoppedIsALostBoard_data();
    void serverStoppedIsALostBoard();
    void opensAgainAfterClose_data();
    void opensAgainAfterClose();
    void writeThenCloseAtOnceReachesTheBoard_data();
    void writeThenCloseAtOnceReachesTheBoard();
    void reachesTheServerByNameAndByIPv6_data();
    void reachesTheServerByNameAndByIPv6();
    void refusedConnection_data();
    void refusedConnection();
    void malformedAddressOpensNothing();

private:
    Bench startBench(Mode mode, const BoardSimulator::Options &options = {});
};

void TestRemoteSerial::initTestCase()
{
    if (!Ser2netServer::isInstalled())
        QFAIL("ser2net is not installed: scripts/setup.sh installs it (Debian package ser2net)");
}

Bench TestRemoteSerial::startBench(Mode mode, const BoardSimulator::Options &options)
{
    Bench bench;
    bench.board = std::make_unique<BoardSimulator>(options);
    if (!bench.board->isValid())
        qFatal("no pseudo-terminal: %s", qPrintable(bench.board->errorString()));
    bench.server = std::make_unique<Ser2netServer>(mode, bench.board->portPath(), kServerDefaults);
    if (!bench.server->start())
        qFatal("%s", qPrintable(bench.server->errorString()));
    return bench;
}

void TestRemoteSerial::connectsAndTakesTheDump_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("raw") << Mode::Raw;
    QTest::newRow("rfc2217") << Mode::Rfc2217;
}

// The board's greeting arrives whole, through rxData() and readAll() as from
// a local port, and its third line is the dump.
void TestRemoteSerial::connectsAndTakesTheDump()
{
    QFETCH(Mode, mode);
    Bench bench = startBench(mode);
    Tool tool;

    QCOMPARE(tool.open(bench.server->address()), QString());
    QVERIFY(tool.serial.isActive());
    QCOMPARE(tool.serial.device(), bench.server->address());
    QVERIFY(tool.statuses.isEmpty());

    QVERIFY(bench.board->waitForOpenCount(1));
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx, bench.board->greeting(), kServerWaitMs);
    QCOMPARE(tool.log.dumpLine(), std::optional(BoardSimulator::defaultDump()));
}

void TestRemoteSerial::rfc2217SetsTheBoardLine()
{
    // In raw mode the server leaves its own defaults, a line other than the
    // board's: the RFC 2217 opening after it can only reach 9600 8N1 through
    // what the client asked, not through what ser2net or the terminal did.
    Bench bench = startBench(Mode::Raw);
    Tool tool;
    QCOMPARE(tool.open(bench.server->address()), QString());
    QVERIFY(bench.board->waitForOpenCount(1));
    // ser2net sets the terminal in its own time, after the opening is seen.
    QTRY_COMPARE_WITH_TIMEOUT(bench.board->lineSettings().text(), QByteArray("115200 8N2"), kServerWaitMs);

    tool.serial.close();
    QVERIFY(bench.board->waitForToolClosed());
    bench.server->stop();
    Ser2netServer rfc2217(Mode::Rfc2217, bench.board->portPath(), kServerDefaults);
    QVERIFY2(rfc2217.start(), qPrintable(rfc2217.errorString()));
    QCOMPARE(tool.open(rfc2217.address()), QString());
    QVERIFY(bench.board->waitForOpenCount(2));
    QTRY_VERIFY2_WITH_TIMEOUT(bench.board->lineSettings().isBoardLine(),
                              bench.board->lineSettings().text().constData(), kServerWaitMs);
}

void TestRemoteSerial::writesExactlyTheConfigurationAndTheBeep_data()
{
    connectsAndTakesTheDump_data();
}

void TestRemoteSerial::writesExactlyTheConfigurationAndTheBeep()
{
    QFETCH(Mode, mode);
    Bench bench = startBench(mode);
    Tool tool;
    QCOMPARE(tool.open(bench.server->address()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx, bench.board->greeting(), kServerWaitMs);

    ConfigPlaca config;
    config.indicativo = QByteArrayLiteral("PY2XYZ");
    config.beep = 7;
    config.senha = QByteArrayLiteral("4321");
    const QByteArray command = buildConfigString(config);
    QCOMPARE(command.size(), 32);
    QCOMPARE(tool.serial.write(command), qint64(32));
    QVERIFY(bench.board->waitForReceived(32));
    QCOMPARE(bench.board->received(), command);

    bench.board->clearReceived();
    QCOMPARE(tool.serial.write(comandoTocarBeep(7)), qint64(11));
    QVERIFY(bench.board->waitForReceived(11));
    QTest::qWait(50); // nothing may follow
    QCOMPARE(bench.board->received(), QByteArray("tocarbeep07"));
}

void TestRemoteSerial::byte255PassesBothWays_data()
{
    connectsAndTakesTheDump_data();
}

// On a telnet line 255 is IAC: it must be doubled going out and undoubled
// coming in. Every byte value is sent both ways, 255 twice in a row too.
void TestRemoteSerial::byte255PassesBothWays()
{
    QFETCH(Mode, mode);
    Bench bench = startBench(mode);
    Tool tool;
    QCOMPARE(tool.open(bench.server->address()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx, bench.board->greeting(), kServerWaitMs);

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    all += QByteArray(2, char(255)) + "fim";

    tool.rx.clear();
    bench.board->send(all);
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx.size(), all.size(), kServerWaitMs);
    QCOMPARE(tool.rx, all);

    QCOMPARE(tool.serial.write(all), qint64(all.size()));
    QVERIFY(bench.board->waitForReceived(all.size()));
    QTest::qWait(50);
    QCOMPARE(bench.board->received(), all);
}

void TestRemoteSerial::serverStoppedIsALostBoard_data()
{
    connectsAndTakesTheDump_data();
}

// The server going away is a board unplugged: the port closes once, status()
// says so with the reason, and the program can no longer write.
void TestRemoteSerial::serverStoppedIsALostBoard()
{
    QFETCH(Mode, mode);
    Bench bench = startBench(mode);
    Tool tool;
    QCOMPARE(tool.open(bench.server->address()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx, bench.board->greeting(), kServerWaitMs);

    bench.server->stop();
    QTRY_COMPARE_WITH_TIMEOUT(tool.countOf(Reason::HR_SerialClose), 1, kServerWaitMs);
    QVERIFY(!tool.serial.isActive());
    QVERIFY(!tool.statuses.last().activeWhenEmitted);
    QCOMPARE(LineWords::reason(tool.statuses.last().value), QStringLiteral("o servidor encerrou a conexão."));
    QTest::qWait(200);
    QCOMPARE(tool.countOf(Reason::HR_SerialClose), 1);
    QCOMPARE(tool.serial.write("tocarbeep01"), qint64(-1));
    QVERIFY(tool.serial.readAll().isEmpty());
    tool.serial.close(); // closing a lost line does nothing
    QCOMPARE(tool.countOf(Reason::HR_SerialClose), 1);
}

void TestRemoteSerial::opensAgainAfterClose_data()
{
    connectsAndTakesTheDump_data();
}

// Each opening is a new connection, and the board greets it again.
void TestRemoteSerial::opensAgainAfterClose()
{
    QFETCH(Mode, mode);
    Bench bench = startBench(mode);
    Tool tool;
    QCOMPARE(tool.open(bench.server->address()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx, bench.board->greeting(), kServerWaitMs);
    tool.serial.close();
    QCOMPARE(tool.countOf(Reason::HR_SerialClose), 1);
    QVERIFY(bench.board->waitForToolClosed());

    tool.rx.clear();
    QCOMPARE(tool.open(bench.server->address()), QString());
    QVERIFY(bench.board->waitForOpenCount(2));
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx, bench.board->greeting(), kServerWaitMs);
}

void TestRemoteSerial::writeThenCloseAtOnceReachesTheBoard_data()
{
    connectsAndTakesTheDump_data();
}

// A client that closes as soon as its bytes have left: ser2net, seeing the
// bytes and the closing together, writes them to the device and flushes
// it at once. On a UART they are on the wire by then, and the simulated
// board's line must keep them as one does (each round once lost about one
// time in twenty-five).
void TestRemoteSerial::writeThenCloseAtOnceReachesTheBoard()
{
    QFETCH(Mode, mode);
    Bench bench = startBench(mode);
    const QByteArray command = buildConfigString(ConfigPlaca{});
    constexpr int kRounds = 20;
    for (int round = 1; round <= kRounds; ++round) {
        Tool tool;
        QCOMPARE(tool.open(bench.server->address()), QString());
        QTRY_COMPARE_WITH_TIMEOUT(tool.rx, bench.board->greeting(), kServerWaitMs);
        QCOMPARE(tool.serial.write(command), qint64(command.size()));
        QTRY_COMPARE_WITH_TIMEOUT(tool.serial.bytesToWrite(), qint64(0), kServerWaitMs);
        tool.serial.close();
        QVERIFY(bench.board->waitForToolClosed());
        QVERIFY2(bench.board->received() == command.repeated(round),
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(
                     QString::fromLatin1(printableBytes(bench.board->received())))));
    }
}

void TestRemoteSerial::reachesTheServerByNameAndByIPv6_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QHostAddress>("listenOn");
    QTest::newRow("host name") << "localhost" << QHostAddress(QHostAddress::LocalHost);
    QTest::newRow("IPv6 in brackets") << "[::1]" << QHostAddress(QHostAddress::LocalHostIPv6);
}

// A plain TCP server stands in for ser2net: what matters here is that the
// host part of the address reaches the socket.
void TestRemoteSerial::reachesTheServerByNameAndByIPv6()
{
    QFETCH(QString, host);
    QFETCH(QHostAddress, listenOn);
    QTcpServer server;
    if (!server.listen(listenOn))
        QSKIP(qPrintable(QStringLiteral("cannot listen on %1: %2").arg(listenOn.toString(), server.errorString())));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        server.nextPendingConnection()->write("NORVEK\r\n");
    });

    Tool tool;
    const QString address = QStringLiteral("socket://%1:%2").arg(host).arg(server.serverPort());
    QCOMPARE(tool.open(address), QString());
    QTRY_COMPARE_WITH_TIMEOUT(tool.rx, QByteArray("NORVEK\r\n"), kServerWaitMs);
}

void TestRemoteSerial::refusedConnection_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("raw") << "socket";
    QTest::newRow("rfc2217") << "rfc2217";
}

void TestRemoteSerial::refusedConnection()
{
    QFETCH(QString, scheme);
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    const QString address = scheme + QStringLiteral("://127.0.0.1:") + QString::number(port);
    Tool tool;
    const QString error = tool.open(address);
    QVERIFY2(error.startsWith(QStringLiteral("Porta ") + address + QStringLiteral(": conexão recusada.")),
             qPrintable(error));
    QVERIFY(!tool.serial.isActive());
    QVERIFY(tool.statuses.isEmpty());
}

// Refused before any connection is tried: the server would see one.
void TestRemoteSerial::malformedAddressOpensNothing()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("socket://127.0.0.1:%1/placa").arg(server.serverPort());
    Tool tool;
    const QString error = tool.open(address);
    QVERIFY2(error.startsWith(QStringLiteral("Porta ") + address + QStringLiteral(": endereço de rede malformado: ")),
             qPrintable(error));
    QVERIFY(!tool.serial.isActive());
    QVERIFY(tool.statuses.isEmpty());
    QVERIFY(!server.waitForNewConnection(300));
}

QTEST_MAIN(TestRemoteSerial)
#include "tst_remoteserial.moc"
