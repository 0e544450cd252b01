// SPDX-License-Identifier: GPL-3.0-or-later
// TLazSerial through the real QSerialPort, against a simulated board on a
// pseudo-terminal.
#include "link/boardcommands.h"
#include "config/configstring.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/processcpu.h"
#include "tests/support/testdata.h"
#include "link/lazserial.h"
#include "link/portfailure.h"
#include "link/seriallog.h"
#include "words/linewords.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>

using Reason = TLazSerial::StatusReason;
using Placement = BoardSimulator::DumpPlacement;

Q_DECLARE_METATYPE(BoardSimulator::Options)

// The ways a local port fails to open that a test machine can produce.
enum class OpenFailure { Missing, PtyGone, HeldInThisProcess, NotSerial, PermissionRefused, NoDescriptors };
Q_DECLARE_METATYPE(OpenFailure)

namespace {

const QByteArray kConfigString = buildConfigString(boardExample());

// While it lives, this process can open no further descriptor (EMFILE): its
// open-file limit stands at the lowest free number.
class DescriptorsUsedUp
{
public:
    DescriptorsUsedUp()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
        ::close(lowestFree);
        rlimit none = m_saved;
        none.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~DescriptorsUsedUp() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorsUsedUp(const DescriptorsUsedUp &) = delete;
    DescriptorsUsedUp &operator=(const DescriptorsUsedUp &) = delete;

private:
    rlimit m_saved {};
};

struct Status
{
    Reason reason;
    bool activeWhenEmitted;
    LineFault value;
};

// The program's side of the line, wired as the main window wires it: every
// rxData() is answered with readAll() into the log, and every status() is
// recorded with what isActive() said at that moment.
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
        QObject::connect(&serial, &TLazSerial::status, &serial,
                         [this](Reason reason, const LineFault &value) {
                             statuses.append({reason, serial.isActive(), value});
                         });
    }

    bool waitForRx(qsizetype bytes, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return rx.size() >= bytes; }, timeoutMs);
    }

    qsizetype countOf(Reason reason) const
    {
        return std::count_if(statuses.cbegin(), statuses.cend(),
                             [reason](const Status &s) { return s.reason == reason; });
    }

    TLazSerial serial;
    QByteArray rx;
    SerialLog log;
    QList<Status> statuses;
};

// Counts the activations of every socket notifier in the process: a hung-up
// line that keeps firing shows up here by the thousand within a fraction of a
// second, an idle one not at all.
class NotifierActivity : public QObject
{
public:
    NotifierActivity() { QCoreApplication::instance()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct)
            ++count;
        return false;
    }
};

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

std::unique_ptr<BoardSimulator> makeBoard(const BoardSimulator::Options &options = {})
{
    auto board = std::make_unique<BoardSimulator>(options);
    if (!board->isValid())
        qFatal("no pseudo-terminal: %s", qPrintable(board->errorString()));
    return board;
}

// Opens the program on the board; false (with a warning) when open() throws.
bool openOn(Tool &tool, const BoardSimulator &board)
{
    tool.serial.setDevice(board.portPath());
    try {
        tool.serial.open();
    } catch (const SerialPortError &e) {
        qWarning("open failed: %s", e.what());
        return false;
    }
    return true;
}

} // namespace

class TestLazSerial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensQuietly();
    void receivesTheGreeting_data();
    void receivesTheGreeting();
    void handsOverEachPieceAsItArrives();
    void passesEveryByteUnchanged();
    void writesExactlyTheGivenBytes();
    void writeReachesTheLineWithoutTheEventLoop();
    void writeFailsWhenClosed();
    void openFailure_data();
    void openFailure();
    void openFailureSaysWhy_data();
    void openFailureSaysWhy();
    void openWhileOpenDoesNothing();
    void closeEmitsSerialCloseOnce();
    void opensAgainAfterClose();
    void hangUpClosesOnceAndGoesIdle();
    void opensANewBoardAfterHangUp();
    void destructorClosesThePort();
};

void TestLazSerial::opensQuietly()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(!tool.serial.isActive());

    QVERIFY(openOn(tool, *board));

    QVERIFY(tool.serial.isActive());
    QCOMPARE(tool.serial.device(), board->portPath());
    QVERIFY(tool.statuses.isEmpty());
    QVERIFY(board->waitForOpenCount(1));
    QVERIFY(board->isToolConnected());
}

void TestLazSerial::receivesTheGreeting_data()
{
    QTest::addColumn<BoardSimulator::Options>("options");

    auto with = [](auto change) {
        BoardSimulator::Options o;
        change(o);
        return o;
    };

    QTest::newRow("dump as third line") << BoardSimulator::Options{};
    QTest::newRow("LF line ends") << with([](auto &o) { o.lineEnd = "\n"; });
    QTest::newRow("late") << with([](auto &o) { o.greetingDelayMs = 300; });
    QTest::newRow("in pieces of 5") << with([](auto &o) { o.pieceSize = 5; o.pieceDelayMs = 10; });
    QTest::newRow("byte by byte") << with([](auto &o) { o.pieceSize = 1; o.pieceDelayMs = 2; });
    QTest::newRow("no dump") << with([](auto &o) { o.placement = Placement::None; });
    QTest::newRow("dump as second line") << with([](auto &o) { o.placement = Placement::SecondLine; });
    QTest::newRow("dump as fourth line") << with([](auto &o) { o.placement = Placement::FourthLine; });
    QTest::newRow("40-byte dump") << with([](auto &o) { o.dump += "ABCDEFGH"; });
}

// What the board sends reaches the log through rxData() and readAll() whole
// and in order, however it is cut, and only a third line is taken.
void TestLazSerial::receivesTheGreeting()
{
    QFETCH(BoardSimulator::Options, options);

    const auto board = makeBoard(options);
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(board->waitForGreetingsSent(1));

    QVERIFY(tool.waitForRx(board->greeting().size()));
    QCOMPARE(tool.rx, board->greeting());
    const bool dumpExpected = options.placement == Placement::ThirdLine;
    QCOMPARE(tool.log.dumpLine().has_value(), dumpExpected);
    if (dumpExpected)
        QCOMPARE(*tool.log.dumpLine(), options.dump);
}

// Each piece is handed over as it arrives, in the middle of a line too, not
// kept back until a line ends: the next piece is sent only once the program has
// the one before.
void TestLazSerial::handsOverEachPieceAsItArrives()
{
    BoardSimulator::Options silent;
    silent.placement = Placement::Silent;
    const auto board = makeBoard(silent);
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(board->waitForOpenCount(1));

    const QByteArray greeting = "NORVEK\r\nControladora\r\n" + kConfigString + "\r\n";
    QByteArray sent;
    for (qsizetype at = 0; at < greeting.size(); at += 7) {
        board->send(greeting.mid(at, 7));
        sent += greeting.mid(at, 7);
        QVERIFY2(tool.waitForRx(sent.size()), qPrintable(QStringLiteral("kept back from byte %1").arg(at)));
    }
    QCOMPARE(tool.rx, greeting);
    QCOMPARE(tool.log.dumpLine(), std::optional(kConfigString));
}

// The line must be raw both ways: no CR/LF translation, no echo, no XON/XOFF
// bytes swallowed, no NUL dropped.
void TestLazSerial::passesEveryByteUnchanged()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(board->waitForGreetingsSent(1));
    QVERIFY(tool.waitForRx(board->greeting().size()));

    const QByteArray bytes = allByteValues();
    board->send(bytes);
    QVERIFY(tool.waitForRx(board->greeting().size() + bytes.size()));
    QCOMPARE(tool.rx, board->greeting() + bytes);

    QCOMPARE(tool.serial.write(bytes), qint64(bytes.size()));
    QVERIFY(board->waitForReceived(bytes.size()));
    QCOMPARE(board->received(), bytes);
    QCOMPARE(tool.rx, board->greeting() + bytes); // nothing echoed back
}

void TestLazSerial::writesExactlyTheGivenBytes()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(board->waitForOpenCount(1));

    QCOMPARE(tool.serial.write(kConfigString), qint64(TamanhoStringConfig));
    QCOMPARE(tool.serial.write(comandoTocarBeep(7)), qint64(11));
    QCOMPARE(tool.serial.write(comandoTocarBeep(7)), qint64(11));

    const QByteArray expected = kConfigString + "tocarbeep07" "tocarbeep07";
    QVERIFY(board->waitForReceived(expected.size()));
    QCOMPARE(board->received(), expected);
    QVERIFY(!board->waitForReceived(expected.size() + 1, 100)); // and nothing after them
}

// The window shows its confirmation right after write() returns: the bytes
// must already be on their way then, not waiting for the event loop.
void TestLazSerial::writeReachesTheLineWithoutTheEventLoop()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));

    QCOMPARE(tool.serial.write(kConfigString), qint64(TamanhoStringConfig));
    QVERIFY(board->waitForReceivedBlocking(TamanhoStringConfig));
    QCOMPARE(board->received(), kConfigString);
}

void TestLazSerial::writeFailsWhenClosed()
{
    const auto board = makeBoard();
    Tool tool;
    tool.serial.setDevice(board->portPath());
    QCOMPARE(tool.serial.write(kConfigString), qint64(-1));
    QVERIFY(tool.serial.readAll().isEmpty());

    QVERIFY(openOn(tool, *board));
    tool.serial.close();
    QCOMPARE(tool.serial.write(kConfigString), qint64(-1));
    QVERIFY(!board->waitForReceived(1, 100));
}

void TestLazSerial::openFailure_data()
{
    QTest::addColumn<QString>("device"); // empty: the board's port, held by another tool

    QTest::newRow("missing device") << QStringLiteral("/dev/zunro-no-such-port");
    QTest::newRow("not a serial device") << QStringLiteral("/dev/null");
    QTest::newRow("port in use") << QString();
}

// A failed opening throws, leaves the port closed, emits no status, and does
// not stand in the way of the next opening.
void TestLazSerial::openFailure()
{
    QFETCH(QString, device);

    const auto board = makeBoard();
    Tool holder;
    if (device.isEmpty()) {
        QVERIFY(openOn(holder, *board));
        device = board->portPath();
    }

    Tool tool;
    tool.serial.setDevice(device);
    QVERIFY_THROWS_EXCEPTION(SerialPortError, tool.serial.open());
    QVERIFY(!tool.serial.isActive());
    QVERIFY(tool.statuses.isEmpty());
    QCOMPARE(tool.serial.write(kConfigString), qint64(-1));
    QVERIFY(tool.serial.readAll().isEmpty());

    holder.serial.close();
    QVERIFY(board->waitForToolClosed());
    QVERIFY(openOn(tool, *board));
    QVERIFY(tool.serial.isActive());
}

void TestLazSerial::openFailureSaysWhy_data()
{
    QTest::addColumn<OpenFailure>("failure");
    QTest::newRow("device that never existed") << OpenFailure::Missing;
    QTest::newRow("pseudo-terminal gone") << OpenFailure::PtyGone;
    QTest::newRow("held by another port of this process") << OpenFailure::HeldInThisProcess;
    QTest::newRow("not a serial device") << OpenFailure::NotSerial;
    QTest::newRow("permission refused") << OpenFailure::PermissionRefused;
    // Its lock file, or the device, will not open: the program's own lack,
    // never "in use by another program".
    QTest::newRow("this program out of descriptors") << OpenFailure::NoDescriptors;
}

// what() names the port and the reason the system gave, as the user reads it
// under "Erro: Porta Serial não acessível!".
void TestLazSerial::openFailureSaysWhy()
{
    QFETCH(OpenFailure, failure);

    auto board = makeBoard();
    Tool holder;
    QString device = board->portPath();
    LineFault expected;
    switch (failure) {
    case OpenFailure::Missing:
        device = QStringLiteral("/dev/zunro-no-such-port");
        expected = portFailure(device, LineFault::Kind::Gone);
        break;
    case OpenFailure::PtyGone:
        board.reset(); // the board's end closes: the system removes the device
        if (QFileInfo::exists(device))
            QSKIP("the pseudo-terminal's number was taken again at once");
        expected = portFailure(device, LineFault::Kind::Gone);
        break;
    case OpenFailure::HeldInThisProcess:
        QVERIFY(openOn(holder, *board));
        expected = portFailure(device, LineFault::Kind::InUse,
                               {{QStringLiteral("tst_lazserial"), QCoreApplication::applicationPid()}});
        break;
    case OpenFailure::NotSerial: {
        device = QStringLiteral("/dev/null");
        QSerialPort plain(device);
        QVERIFY(!plain.open(QIODevice::ReadWrite));
        QVERIFY(!plain.errorString().isEmpty());
        expected = portFailure(device, LineFault::Kind::SystemError, {}, plain.errorString());
        break;
    }
    case OpenFailure::PermissionRefused:
        expected = portFailure(device, LineFault::Kind::PermissionDenied);
        if (::geteuid() == 0) {
            // Root opens whatever the file modes say: ask as the unprivileged
            // user nobody, for whom the terminal's mode (crw--w----) refuses it.
            // A copy that nobody may run, wherever the build tree lies.
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString program = dir.filePath(QStringLiteral("zunro-open-port-probe"));
            QVERIFY(QFile::copy(QStringLiteral(ZUNRO_OPEN_PORT_PROBE), program));
            const auto readAndRun = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
            QVERIFY(QFile::setPermissions(dir.path(), readAndRun));
            QVERIFY(QFile::setPermissions(program, readAndRun));
            QProcess probe;
            probe.start(QStringLiteral("setpriv"),
                        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                         QStringLiteral("--clear-groups"), program, device});
            if (!probe.waitForStarted(5000))
                QSKIP("setpriv (util-linux) is needed to open the port as another user");
            QVERIFY(probe.waitForFinished(10000));
            QCOMPARE(QString::fromUtf8(probe.readAllStandardError()), QString());
            QCOMPARE(probe.exitCode(), 1);
            QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), LineWords::portReason(expected) + QLatin1Char('\n'));
            return;
        }
        QVERIFY(QFile::setPermissions(device, QFileDevice::Permissions()));
        break;
    case OpenFailure::NoDescriptors:
        expected = portFailure(device, LineFault::Kind::NoDescriptors);
        break;
    }

    Tool tool;
    tool.serial.setDevice(device);
    std::optional<DescriptorsUsedUp> usedUp;
    if (failure == OpenFailure::NoDescriptors)
        usedUp.emplace();
    try {
        tool.serial.open();
        usedUp.reset();
        QFAIL("the port opened");
    } catch (const SerialPortError &e) {
        usedUp.reset();
        QCOMPARE(LineWords::portReason(e.fault()), LineWords::portReason(expected));
        QCOMPARE(e.fault().holders, expected.holders);
    }
    QVERIFY(!tool.serial.isActive());
}

void TestLazSerial::openWhileOpenDoesNothing()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(tool.waitForRx(board->greeting().size()));

    tool.serial.setDevice(QStringLiteral("/dev/zunro-no-such-port"));
    tool.serial.open(); // must not throw: the open port stays as it is

    QVERIFY(tool.serial.isActive());
    QVERIFY(tool.statuses.isEmpty());
    QCOMPARE(tool.serial.write("x"), qint64(1));
    QVERIFY(board->waitForReceived(1));
    QCOMPARE(board->openCount(), 1);
}

void TestLazSerial::closeEmitsSerialCloseOnce()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));
    tool.statuses.clear();

    tool.serial.close();
    tool.serial.close(); // already closed: nothing

    QVERIFY(!tool.serial.isActive());
    QCOMPARE(tool.statuses.size(), 1);
    QCOMPARE(tool.statuses.first().reason, Reason::HR_SerialClose);
    QVERIFY(!tool.statuses.first().activeWhenEmitted);
    QVERIFY(board->waitForToolClosed());
    QVERIFY(tool.serial.readAll().isEmpty());
}

// A board greets on every opening, and the second greeting reaches the log
// after the first.
void TestLazSerial::opensAgainAfterClose()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(tool.waitForRx(board->greeting().size()));
    tool.serial.close();
    QVERIFY(board->waitForToolClosed());

    QVERIFY(openOn(tool, *board));
    QVERIFY(board->waitForOpenCount(2));
    QVERIFY(tool.waitForRx(2 * board->greeting().size()));
    QCOMPARE(tool.rx, board->greeting() + board->greeting());
    QCOMPARE(tool.countOf(Reason::HR_SerialClose), 1);
}

// A hung-up tty stays readable for ever with nothing to read: unless the
// port is closed, its notifier fires in a busy loop that eats a core.
void TestLazSerial::hangUpClosesOnceAndGoesIdle()
{
    const auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(tool.waitForRx(board->greeting().size()));
    tool.statuses.clear();

    QSignalSpy statusSpy(&tool.serial, &TLazSerial::status);
    board->hangUp();
    QTRY_VERIFY(!tool.serial.isActive());

    NotifierActivity activity;
    const double cpuBefore = processCpuMs();
    QVERIFY(!statusSpy.wait(500)); // no second close
    const double cpuUsed = processCpuMs() - cpuBefore;

    QCOMPARE(tool.statuses.size(), 1);
    QCOMPARE(tool.statuses.first().reason, Reason::HR_SerialClose);
    QVERIFY(!tool.statuses.first().activeWhenEmitted);
    QVERIFY2(activity.count < 50, qPrintable(QStringLiteral("%1 notifier activations after the "
                                                            "hang-up").arg(activity.count)));
    QVERIFY2(cpuUsed < 200.0, qPrintable(QStringLiteral("%1 ms of CPU in 500 ms after the "
                                                        "hang-up").arg(cpuUsed)));
    QCOMPARE(tool.serial.write(comandoTocarBeep(7)), qint64(-1));
    QVERIFY(tool.serial.readAll().isEmpty());
    tool.serial.close(); // already closed: nothing
    QCOMPARE(tool.statuses.size(), 1);
}

// The adapter plugged in again: the same component opens the new line.
void TestLazSerial::opensANewBoardAfterHangUp()
{
    auto board = makeBoard();
    Tool tool;
    QVERIFY(openOn(tool, *board));
    QVERIFY(tool.waitForRx(board->greeting().size()));
    board->hangUp();
    QTRY_VERIFY(!tool.serial.isActive());

    board = makeBoard();
    tool.rx.clear();
    QVERIFY(openOn(tool, *board));
    QVERIFY(tool.serial.isActive());
    QVERIFY(tool.waitForRx(board->greeting().size()));
    QCOMPARE(tool.rx, board->greeting());
    QCOMPARE(tool.serial.write(comandoTocarBeep(20)), qint64(11));
    QVERIFY(board->waitForReceived(11));
    QCOMPARE(board->received(), QByteArray("tocarbeep20"));
}

// The window goes away with its serial component: the port closes, and no
// status reaches receivers that are being destroyed.
void TestLazSerial::destructorClosesThePort()
{
    const auto board = makeBoard();
    int statuses = 0;
    {
        QObject receiver;
        auto serial = std::make_unique<TLazSerial>();
        serial->setDevice(board->portPath());
        serial->open();
        QObject::connect(serial.get(), &TLazSerial::status, &receiver, [&] { ++statuses; });
        QVERIFY(board->waitForOpenCount(1));
    }
    QVERIFY(board->waitForToolClosed());
    QCOMPARE(statuses, 0);
}

QTEST_GUILESS_MAIN(TestLazSerial)

#include "tst_lazserial.moc"
