// SPDX-License-Identifier: GPL-3.0-or-later
// The board session against the simulated board on a pseudo-terminal,
// through the real serial port, and against serial servers on loopback that
// misbehave: what each ends in, what it tells, and that it costs a bounded
// time and bounded memory.
#include "config/configstring.h"
#include "link/boardcommands.h"
#include "link/boardsession.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/holdingserver.h"
#include "tests/support/hostileserver.h"
#include "tests/support/memoryuse.h"
#include "words/boardwords.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using State = BoardSession::State;
using Failure = BoardSession::Failure;
using Behaviour = HostileServer::Behaviour;

Q_DECLARE_METATYPE(std::optional<Behaviour>)
Q_DECLARE_METATYPE(std::optional<Failure>)

namespace {

using namespace std::chrono_literals;

constexpr qint64 ms(std::chrono::milliseconds d)
{
    return d.count();
}

// What a session did, in order, as its signals told it.
class Recorder
{
public:
    explicit Recorder(BoardSession &session)
    {
        QObject::connect(&session, &BoardSession::opened, &session, [this] { events << QStringLiteral("opened"); });
        QObject::connect(&session, &BoardSession::dumpReady, &session, [this](const BoardDump &taken) {
            events << QStringLiteral("dump");
            dump = taken.bytes;
        });
        QObject::connect(&session, &BoardSession::verified, &session, [this](const BoardDump &taken) {
            events << QStringLiteral("verified");
            dump = taken.bytes;
        });
        QObject::connect(&session, &BoardSession::written, &session, [this] { events << QStringLiteral("written"); });
        QObject::connect(&session, &BoardSession::failed, &session, [this](Failure f, const BoardFault &fault) {
            events << QStringLiteral("failed");
            failure = f;
            this->fault = fault;
            message = BoardWords::fault(fault);
        });
        QObject::connect(&session, &BoardSession::received, &session,
                         [this](const QByteArray &bytes) { received += bytes; });
    }

    bool saw(const QString &event) const { return events.contains(event); }

    QStringList events;
    QByteArray dump;
    QByteArray received;
    std::optional<Failure> failure;
    BoardFault fault;
    QString message; // the fault, as both front ends word it
};

std::unique_ptr<BoardSimulator> makeBoard(const BoardSimulator::Options &options = {})
{
    auto board = std::make_unique<BoardSimulator>(options);
    if (!board->isValid())
        qFatal("no pseudo-terminal: %s", qPrintable(board->errorString()));
    return board;
}

} // namespace

class TestBoardSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesTheDumpAndStaysOpen_data();
    void takesTheDumpAndStaysOpen();
    void writtenOnceTheBytesHaveLeft();
    void writtenOnlyOnceTheServerHasTheBytes_data();
    void writtenOnlyOnceTheServerHasTheBytes();
    void portThatDoesNotOpenFailsFromTheEventLoop();
    void lineThatGoesAwayWhileWaiting();
    void dumpOnTheFourthLineTimesOutAtTheDeadline();
    void verifyReadsTheBoardAgain();
    void closeGivesUpAnOpeningWithoutAWord();
    void hostilePeers_data();
    void hostilePeers();
    void networkOpeningsRunSideBySide();
    void closesWithoutAReset();
    void thirdLineThatDoesNotDecodeIsRefused();
};

void TestBoardSession::takesTheDumpAndStaysOpen_data()
{
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("whole lines, CR LF") << 0 << QByteArray("\r\n") << BoardSimulator::defaultDump();
    QTest::newRow("byte by byte, LF") << 1 << QByteArray("\n") << BoardSimulator::defaultDump();
    QTest::newRow("40 bytes: the configuration string of them")
        << 0 << QByteArray("\r") << BoardSimulator::defaultDump() + "ABCDEFGH";
}

void TestBoardSession::takesTheDumpAndStaysOpen()
{
    QFETCH(int, pieceSize);
    QFETCH(QByteArray, lineEnd);
    QFETCH(QByteArray, line);
    const QByteArray dump = line.left(32);
    BoardSimulator::Options o;
    o.pieceSize = pieceSize;
    o.lineEnd = lineEnd;
    o.dump = line;
    const auto board = makeBoard(o);

    BoardSession session;
    Recorder r(session);
    QSignalSpy states(&session, &BoardSession::stateChanged);
    session.open(board->portPath());
    QCOMPARE(session.state(), State::WaitingForDump); // a local port opens at once
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("dump")), 5000);
    QCOMPARE(r.events, QStringList({QStringLiteral("opened"), QStringLiteral("dump")}));
    QCOMPARE(r.dump, dump);
    QCOMPARE(session.dump().bytes, dump);
    // Decoded once, here, for whoever takes it.
    QCOMPARE(session.dump().config, parseConfigString(dump));
    QCOMPARE(r.received, board->greeting());
    QCOMPARE(session.state(), State::Connected);
    QVERIFY(session.isLineOpen());
    QVERIFY(board->isToolConnected());
    QCOMPARE(states.size(), 3); // Opening, WaitingForDump, Connected
}

// written() means the bytes are on the line: the board has them all when it
// comes, and nothing else follows them.
void TestBoardSession::writtenOnceTheBytesHaveLeft()
{
    const auto board = makeBoard();
    BoardSession session;
    Recorder r(session);
    session.open(board->portPath());
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("dump")), 5000);

    const QByteArray config = BoardSimulator::defaultDump();
    QVERIFY(session.write(config));
    QCOMPARE(session.state(), State::Writing);
    QVERIFY(!r.saw(QStringLiteral("written"))); // never from inside write()
    QVERIFY(session.write(comandoTocarBeep(7)));
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("written")), 5000);
    QCOMPARE(r.events.count(QStringLiteral("written")), 1);
    QCOMPARE(session.state(), State::Connected);
    QCOMPARE(session.pendingBytes(), 0);
    QVERIFY(board->waitForReceived(config.size() + 11));
    QCOMPARE(board->received(), config + "tocarbeep07");
    QCOMPARE(session.close(), 0);
    QCOMPARE(session.state(), State::Closed);
    QVERIFY(!session.write("x"));
}

void TestBoardSession::writtenOnlyOnceTheServerHasTheBytes_data()
{
    QTest::addColumn<bool>("serverReads");
    QTest::newRow("the server reads them") << true;
    QTest::newRow("the server never reads them") << false;
}

// Bytes handed to this computer's system may still be lost with the
// connection: a write through a server is done only once the server has
// acknowledged them. One that never is fails, as sent but not known to
// have arrived.
void TestBoardSession::writtenOnlyOnceTheServerHasTheBytes()
{
    QFETCH(bool, serverReads);
    HoldingServer server;
    QVERIFY(server.isValid());
    BoardSession session;
    Recorder r(session);
    session.open(QStringLiteral("socket://127.0.0.1:%1").arg(server.port()));
    QTRY_VERIFY_WITH_TIMEOUT(server.accept(), 5000);
    server.send("\r\n" + BoardSimulator::defaultDump() + "\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("dump")), 5000);

    // More than the server's system takes before someone reads (about a
    // kilobyte), less than this computer's system takes at once.
    const QByteArray bytes(2048, 'x');
    QVERIFY(session.write(bytes));
    QTRY_VERIFY_WITH_TIMEOUT(server.waiting() > 0, 5000);
    QVERIFY(!r.saw(QStringLiteral("written")));
    QCOMPARE(session.pendingBytes(), bytes.size());
    if (!serverReads) {
        QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("failed")),
                                 ms(BoardSession::WriteTimeout) + boardLineMs(bytes.size()) + 10000);
        QCOMPARE(r.failure, std::optional(Failure::WriteFailed));
        QCOMPARE(session.writeDelivery(), WriteDelivery::Unconfirmed);
        QVERIFY(!r.saw(QStringLiteral("written")));
        return;
    }
    QByteArray received;
    QTRY_COMPARE_WITH_TIMEOUT((received += server.read()).size(), bytes.size(), 10000);
    // After the bytes' time on the board's serial line.
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("written")), boardLineMs(bytes.size()) + 5000);
    QCOMPARE(session.writeDelivery(), WriteDelivery::Delivered);
    QCOMPARE(session.pendingBytes(), 0);
    QCOMPARE(received, bytes);
}

void TestBoardSession::portThatDoesNotOpenFailsFromTheEventLoop()
{
    BoardSession session;
    Recorder r(session);
    session.open(QStringLiteral("/dev/zunro-no-such-port"));
    QCOMPARE(session.state(), State::Closed);
    QVERIFY(r.events.isEmpty());
    QTRY_VERIFY(r.saw(QStringLiteral("failed")));
    QCOMPARE(r.events, QStringList{QStringLiteral("failed")});
    QCOMPARE(r.failure, std::optional(Failure::OpenFailed));
    QVERIFY2(r.message.startsWith(QStringLiteral("Erro: Porta Serial não acessível!\n")), qPrintable(r.message));
    QVERIFY2(r.message.contains(QStringLiteral("/dev/zunro-no-such-port")), qPrintable(r.message));
    QVERIFY(!session.write("x"));
}

void TestBoardSession::lineThatGoesAwayWhileWaiting()
{
    BoardSimulator::Options o;
    o.greetingDelayMs = 60000; // the dump never comes before the plug is pulled
    const auto board = makeBoard(o);
    BoardSession session;
    Recorder r(session);
    session.open(board->portPath());
    QVERIFY(board->waitForOpenCount(1));
    board->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("failed")), 5000);
    QCOMPARE(r.failure, std::optional(Failure::ConnectionLost));
    QVERIFY2(r.message.startsWith(QStringLiteral("A conexão com a placa foi perdida (porta ") + board->portPath()),
             qPrintable(r.message));
    QCOMPARE(session.state(), State::Closed);
    QVERIFY(!session.isLineOpen());
    QCOMPARE(r.events.count(QStringLiteral("failed")), 1);
}

// Only the third line since this opening is the dump; the time-out says
// where it went instead. The deadline is
// measured on the monotonic clock from the opening: the failure never comes
// before it, however the event loop runs.
void TestBoardSession::dumpOnTheFourthLineTimesOutAtTheDeadline()
{
    BoardSimulator::Options o;
    o.placement = BoardSimulator::DumpPlacement::FourthLine;
    const auto board = makeBoard(o);
    BoardSession session;
    Recorder r(session);
    QElapsedTimer clock;
    clock.start();
    session.open(board->portPath());
    QVERIFY(board->waitForGreetingsSent(1));
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("failed")), ms(BoardSession::DumpTimeout) + 10000);
    QVERIFY2(clock.elapsed() >= ms(BoardSession::DumpTimeout), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(r.failure, std::optional(Failure::TimedOut));
    // The message says where the dump went.
    QCOMPARE(r.message, BoardWords::noCommunication(board->portPath())
                            + QStringLiteral("\nA configuração da placa chegou como linha 4. Um servidor serial "
                                             "pode estar enviando um banner antes dela: veja Placas remotas."));
    QVERIFY(!r.saw(QStringLiteral("dump")));
    QVERIFY(board->waitForToolClosed());
}

void TestBoardSession::verifyReadsTheBoardAgain()
{
    BoardSimulator::Options o;
    o.keepsWrites = true;
    const auto board = makeBoard(o);
    BoardSession session;
    Recorder r(session);
    session.open(board->portPath());
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("dump")), 5000);

    QByteArray changed = BoardSimulator::defaultDump();
    changed.replace(0, 6, "PY2XYZ");
    QVERIFY(session.write(changed));
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("written")), 5000);
    session.verify();
    QCOMPARE(session.state(), State::Verifying);
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("verified")), 5000);
    QCOMPARE(r.dump, changed);
    QCOMPARE(board->openCount(), 2);
    QCOMPARE(session.state(), State::Connected);
    QCOMPARE(r.events.count(QStringLiteral("dump")), 1); // a verification is not a new dump
}

// Giving up is the user's: nothing is told afterwards, and the server sees
// the connection go.
void TestBoardSession::closeGivesUpAnOpeningWithoutAWord()
{
    HostileServer silent(Behaviour::Silent);
    QVERIFY2(silent.isValid(), qPrintable(silent.errorString()));
    BoardSession session;
    Recorder r(session);
    session.open(silent.address());
    QCOMPARE(session.state(), State::Opening);
    QTRY_COMPARE(silent.connections(), 1);
    QCOMPARE(session.close(), 0);
    QCOMPARE(session.state(), State::Closed);
    QTest::qWait(int(ms(BoardSession::OpenTimeout)) + 500);
    QVERIFY2(r.events.isEmpty(), qPrintable(r.events.join(u',')));
}

void TestBoardSession::hostilePeers_data()
{
    QTest::addColumn<std::optional<Behaviour>>("server"); // none: the board on a stalled pseudo-terminal
    QTest::addColumn<bool>("writes");                      // a write follows the dump
    QTest::addColumn<std::optional<Failure>>("failure");   // none: the session ends well
    QTest::addColumn<QString>("messageHas"); // a pattern
    QTest::addColumn<qint64>("withinMs");

    const qint64 open = ms(BoardSession::OpenTimeout);
    const qint64 write = ms(BoardSession::WriteTimeout);
    const qint64 slack = 10000;
    // The stage that ran out of time is named.
    QTest::newRow("never negotiates") << std::optional(Behaviour::Silent) << false
                                      << std::optional(Failure::OpenFailed)
                                      << QStringLiteral("tempo esgotado(.|\\n)*etapa .* foi a negociação RFC 2217")
                                      << open + slack;
    // Refused when the answers it does not read fill the cap, or at the
    // deadline when a slow machine answers too slowly to fill it.
    QTest::newRow("floods negotiation") << std::optional(Behaviour::FloodsNegotiation) << false
                                        << std::optional(Failure::OpenFailed)
                                        << QStringLiteral("não está recebendo|tempo esgotado") << open + slack;
    QTest::newRow("sends data before negotiating") << std::optional(Behaviour::DataBeforeNegotiation) << false
                                                   << std::optional(Failure::OpenFailed)
                                                   << QStringLiteral("dados demais") << open + slack;
    QTest::newRow("FLOWCONTROL-SUSPEND, then close") << std::optional(Behaviour::SuspendsThenCloses) << true
                                                     << std::optional(Failure::WriteFailed)
                                                     << QStringLiteral("não chegaram a sair") << open + write + slack;
    QTest::newRow("an output that never drains") << std::optional<Behaviour>() << true
                                                 << std::optional(Failure::WriteFailed)
                                                 << QStringLiteral("ficaram parados") << write + slack;
    QTest::newRow("the dump, then silence") << std::optional(Behaviour::DumpThenSilence) << true
                                            << std::optional<Failure>() << QString() << slack;
    QTest::newRow("a close in the middle of the dump") << std::optional(Behaviour::ClosesMidDump) << false
                                                       << std::optional(Failure::ConnectionLost)
                                                       << QStringLiteral("o servidor encerrou a conexão") << slack;
}

void TestBoardSession::hostilePeers()
{
    QFETCH(std::optional<Behaviour>, server);
    QFETCH(bool, writes);
    QFETCH(std::optional<Failure>, failure);
    QFETCH(QString, messageHas);
    QFETCH(qint64, withinMs);

    std::unique_ptr<HostileServer> peer;
    std::unique_ptr<BoardSimulator> board;
    QString device;
    if (server) {
        peer = std::make_unique<HostileServer>(*server);
        QVERIFY2(peer->isValid(), qPrintable(peer->errorString()));
        device = peer->address();
    } else {
        BoardSimulator::Options o;
        o.stallsToolOutput = true;
        board = makeBoard(o);
        device = board->portPath();
    }

    const qint64 memoryBefore = MemoryUse::residentKb();
    BoardSession session;
    Recorder r(session);
    if (writes) {
        QObject::connect(&session, &BoardSession::dumpReady, &session,
                         [&session] { QVERIFY(session.write(BoardSimulator::defaultDump())); });
    }
    QElapsedTimer clock;
    clock.start();
    session.open(device);
    const QString end = failure ? QStringLiteral("failed") : writes ? QStringLiteral("written") : QStringLiteral("dump");
    QTRY_VERIFY2_WITH_TIMEOUT(r.saw(end), qPrintable(r.events.join(u',') + u' ' + r.message), int(withinMs));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < withinMs, qPrintable(QString::number(elapsed)));

    QCOMPARE(r.failure, failure);
    QVERIFY2(r.message.contains(QRegularExpression(messageHas)), qPrintable(r.message));
    QCOMPARE(session.state(), failure ? State::Closed : State::Connected);
    QVERIFY2(!r.saw(QStringLiteral("written")) || !failure, qPrintable(r.events.join(u',')));
    // What a peer can make the session keep is capped at a few megabytes;
    // an uncapped queue reaches hundreds within the time limit.
    const qint64 grownKb = MemoryUse::peakKb() - memoryBefore;
    QVERIFY2(grownKb < 64 * 1024, qPrintable(QStringLiteral("%1 kB more").arg(grownKb)));
    if (server == Behaviour::SuspendsThenCloses)
        QVERIFY2(!peer->received().contains(BoardSimulator::defaultDump()), "the held bytes reached the server");
}

// Silent servers each cost the opening's time limit, all at once: the
// openings do not wait for one another.
void TestBoardSession::networkOpeningsRunSideBySide()
{
    HostileServer silent(Behaviour::Silent);
    QVERIFY2(silent.isValid(), qPrintable(silent.errorString()));
    constexpr int kSessions = 20;
    std::vector<std::unique_ptr<BoardSession>> sessions;
    int failed = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kSessions; ++i) {
        sessions.push_back(std::make_unique<BoardSession>());
        QObject::connect(sessions.back().get(), &BoardSession::failed, sessions.back().get(),
                         [&failed] { ++failed; });
        sessions.back()->open(silent.address());
    }
    QTRY_COMPARE(silent.connections(), kSessions);
    // One at a time they would need twenty time limits.
    QTRY_COMPARE_WITH_TIMEOUT(failed, kSessions, int(3 * ms(BoardSession::OpenTimeout)));
    QVERIFY2(clock.elapsed() < 3 * ms(BoardSession::OpenTimeout), qPrintable(QString::number(clock.elapsed())));
}

// Bytes still unread when a socket closes turn its FIN into a reset, and a
// server may drop what it had not passed on yet: the session reads what
// waits before it lets the connection go.
void TestBoardSession::closesWithoutAReset()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener >= 0);
    const auto closeListener = qScopeGuard([listener] { ::close(listener); });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), length) == 0);
    QVERIFY(::listen(listener, 1) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);

    BoardSession session;
    Recorder r(session);
    session.open(QStringLiteral("socket://127.0.0.1:%1").arg(ntohs(address.sin_port)));
    int peer = -1;
    QVERIFY(QTest::qWaitFor([&] {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 0) == 1)
            peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        return peer >= 0;
    }, 5000));
    const auto closePeer = qScopeGuard([peer] { ::close(peer); });
    const QByteArray greeting = "NORVEK\r\nPronto\r\n" + BoardSimulator::defaultDump() + "\r\n";
    QCOMPARE(::send(peer, greeting.constData(), size_t(greeting.size()), 0), ssize_t(greeting.size()));
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("dump")), 5000);

    // More comes while the program is busy elsewhere, as a board's chatter
    // or a server's notice does.
    const QByteArray more = "mais texto da placa\r\n";
    QCOMPARE(::send(peer, more.constData(), size_t(more.size()), 0), ssize_t(more.size()));
    QTest::qSleep(100);
    session.close();

    char buf[256];
    ssize_t n = 0;
    pollfd p{peer, POLLIN, 0};
    QVERIFY(::poll(&p, 1, 5000) == 1);
    n = ::recv(peer, buf, sizeof buf, 0);
    QVERIFY2(n == 0, n < 0 ? std::strerror(errno) : "bytes after the close");
}

// The third line of a local port is the dump or nothing is: one that does
// not decode fails the read with the conversion's message.
void TestBoardSession::thirdLineThatDoesNotDecodeIsRefused()
{
    BoardSimulator::Options o;
    o.dump = "Repetidora PY2ABC - Serra do Mar - 145.310 MHz";
    const auto board = makeBoard(o);
    BoardSession session;
    Recorder r(session);
    session.open(board->portPath());
    QTRY_VERIFY_WITH_TIMEOUT(r.saw(QStringLiteral("failed")), 5000);
    QCOMPARE(r.events, (QStringList{QStringLiteral("opened"), QStringLiteral("failed")}));
    QCOMPARE(r.failure, std::optional(Failure::DumpRefused));
    QCOMPARE(r.message, QStringLiteral("\" P\" is an invalid integer"));
    QCOMPARE(session.state(), State::Closed);
    QCOMPARE(session.dump().bytes, QByteArray());
    QVERIFY(board->waitForToolClosed());
}

QTEST_GUILESS_MAIN(TestBoardSession)
#include "tst_boardsession.moc"
