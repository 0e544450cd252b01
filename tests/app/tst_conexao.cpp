// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/boardsimulator.h"
#include "config/configstring.h"
#include "app/form1.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/connectionstate.h"
#include "tests/app/windowfixture.h"
#include "tests/support/pinnedfonts.h"
#include "tests/support/testdata.h"
#include "app/logview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Expected when the listing holds no port name at all. The rows "no port" and "only blanks" of
// connect_data both lead here: blanks, tabs and line ends count as nothing.
const QString kNoBoard = QStringLiteral(
    "Não foi detectada comunicação com a placa controladora.\n"
    "Cheque as conexões, veja se a placa está ligada e se os drivers estão devidamente instalados!");
// A path that must not exist on the machine running the tests, so that opening it fails.
// kPortError is built from it when the program starts, and namespace constants are initialised
// from top to bottom, so this one has to stay above it.
const QString kMissingPort = QStringLiteral("/dev/zunro-no-such-port");
// The first line stays as it was; the second says which port and why.
const QString kPortError = QStringLiteral("Erro: Porta Serial não acessível!\nPorta ") + kMissingPort
    + QStringLiteral(": a porta não existe mais; o adaptador foi desconectado. Conecte-o de novo e pressione "
                     "\"1. Conectar\".");

// Builds the time-out text for a device. tick() adds one more line to it in the row where the dump
// came on a line that is not accepted.
QString timeOutMessage(const QString &device)
{
    return QStringLiteral("Sem comunicação com a controladora nesta porta serial!\n"
                          "Verifique as conexões usb/serial, verifique se ela está ligada e verifique se a "
                          "porta de conexão é a correta.\nPorta: ")
        + device;
}

// A dump whose every field differs from the defaults, so that taking it shows.
const QByteArray kBoardDump = buildConfigString(boardExample());

// What the chooser does when it appears.
enum class Choice { NotShown, OkWithoutSelection, CloseByTitleBar, First, Second };

// How a wait for the dump ends after the ticks a test runs.
enum class End { Taken, StillWaiting, TimedOut };

} // namespace

// Test tables carry their columns as QVariant, so addColumn and QFETCH need these types declared.
// The macro specialises a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Estado)

class TestConexao : public QObject
{
    Q_OBJECT

public:
    // The chooser's width follows its entries' text.
    static void initMain() { PinnedFonts::use(); }

private Q_SLOTS:
    // Qt Test finds the private slots through the meta-object and runs them in the order declared.
    // initTestCase runs once; init and cleanup run around each test, and around each row where
    // there is a table. A slot whose name ends in _data fills the table of the test it is named
    // after.
    void initTestCase();
    void init();
    void cleanup();

    void connect_data();
    void connect();
    void chooserIsRefilledNotDoubled();
    void chooserTellsWhatTheSystemKnows();
    void chooserKeys_data();
    void chooserKeys();
    void tick_data();
    void tick();
    void dumpArrivingInPiecesIsTakenWhenWhole();
    void dumpOutOfRangeIsTakenAndTold();
    void statusEventsWhileOpenChangeNothing();
    void logShowsEveryByteAsPlainText();
    void clearingTheLogLeavesTheDump();
    void endToEnd();
    void hangUpReturnsToIdleAndConnectsAgain();
    void closingTheWindowClosesThePort();

private:
    // The connection state of the current window, as estadoDa works it out from the main form.
    Estado estado();
    // Connects to the simulator through the one-port path and waits until
    // its greeting is in the log. The real timer is slowed so that only the
    // ticks the test runs count.
    void connectTo(BoardSimulator &board, int greetingLines = 3);
    // Advances the wait by n ticks without waiting for the timer.
    void tickTimes(int n);

    template <typename T = QWidget>
    T *find(const char *name) { return f->find<T>(name); }

    // Holds the windows under test. A new fixture for each row keeps the log, the state and the
    // configuration of one row from reaching the next.
    std::unique_ptr<WindowFixture> f;
    // What the window is told when it asks for the ports: names separated by commas. It outlives
    // the fixture and is not cleared between tests, so a test sets it before it presses "Button1".
    QString m_listing;
};

void TestConexao::initTestCase()
{
    // A failure here makes Qt Test skip the tests. Without the pinned faces the widths that the
    // chooser tests measure, such as 247, would depend on the machine.
    if (const QString why = PinnedFonts::unavailableReason(); !why.isEmpty())
        QFAIL(qPrintable(why));
}

void TestConexao::init()
{
    f = std::make_unique<WindowFixture>();
    // The lambda reads m_listing when the window asks and keeps no copy, so a test can change the
    // ports between two presses of the same button.
    f->frm().setPortListing([this] { return m_listing; });
    // One day in milliseconds, 86,400,000, which still fits an int. No timer tick comes during a
    // test, and the counts in tick_data stay exact. endToEnd sets its own interval afterwards.
    f->frm().setTickIntervalForTests(24 * 3600 * 1000);
    f->frm().show();
}

void TestConexao::cleanup()
{
    // Runs after a failed test too, when the test's own simulator and catcher are already gone.
    // Resetting an empty pointer does nothing, so a test may destroy the fixture earlier itself.
    f.reset();
}

Estado TestConexao::estado()
{
    return estadoDa(f->frm());
}

// The checks in here return from this helper only, so after a failure the calling test goes on
// with its next line. greetingLines must match what the simulator sends: three lines by default,
// two when its options place no dump.
void TestConexao::connectTo(BoardSimulator &board, int greetingLines)
{
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = board.portPath();
    ModalCatcher catcher;
    press(f->frm(), "Button1");
    // With a single port neither the chooser nor a message may speak up. The catcher ends with
    // this function, so the caller can set up its own for what follows.
    QCOMPARE(catcher.texts(), QStringList());
    QVERIFY(board.waitForGreetingsSent(1));
    auto *log = find<LogView>("Memo1");
    // Sent is not yet received: the bytes reach the log through the event loop, which this macro
    // keeps running. A tick made before that would find an incomplete greeting.
    QTRY_VERIFY(receivedLines(*log) >= greetingLines);
}

void TestConexao::tickTimes(int n)
{
    // Calls the connection's tick directly, back to back. Whatever a tick is meant to find must
    // therefore be in the log before this is called.
    for (int i = 0; i < n; ++i)
        f->frm().connection().tick();
}

// Each row gives a port listing, what the user does in the chooser, and what must come of it. The
// chooser is expected only where the listing names two ports.
void TestConexao::connect_data()
{
    QTest::addColumn<QString>("listing"); // %1 stands for the simulator's port
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QStringList>("chooserItems");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Estado>("after");
    QTest::addColumn<bool>("boardOpened");

    const QString missing = kMissingPort;
    QTest::newRow("no port") << "" << Choice::NotShown << QStringList() << QStringList{kNoBoard} << kIdle << false;
    QTest::newRow("only blanks") << " \t\r\n" << Choice::NotShown << QStringList() << QStringList{kNoBoard} << kIdle << false;
    // The blanks have to be trimmed from the name, or the simulator's port would not open under
    // it.
    QTest::newRow("one port, blanks around it") << " \t%1 \r\n" << Choice::NotShown << QStringList() << QStringList() << kWaiting << true;
    QTest::newRow("one port that cannot be opened") << missing << Choice::NotShown << QStringList() << QStringList{kPortError} << kIdle << false;
    // The simulator is second here, so reaching it proves that the entry chosen is used and not
    // simply the first. In the next two rows it comes first, so a fallback to the first entry
    // would open it and fail the row.
    QTest::newRow("several ports, the second chosen") << missing + QStringLiteral(",%1") << Choice::Second
        << QStringList{missing, QStringLiteral("%1")} << QStringList() << kWaiting << true;
    QTest::newRow("several ports, OK without a choice") << QStringLiteral("%1,") + missing << Choice::OkWithoutSelection
        << QStringList{QStringLiteral("%1"), missing} << QStringList() << kIdle << false;
    QTest::newRow("several ports, chooser closed") << QStringLiteral("%1,") + missing << Choice::CloseByTitleBar
        << QStringList{QStringLiteral("%1"), missing} << QStringList() << kIdle << false;
    // The port that opens is in the list as well, yet must stay untouched: a failed choice is
    // reported and no other port is tried.
    QTest::newRow("several ports, chosen one cannot be opened") << missing + QStringLiteral(",%1") << Choice::First
        << QStringList{missing, QStringLiteral("%1")} << QStringList{kPortError} << kIdle << false;
}

void TestConexao::connect()
{
    QFETCH(QString, listing);
    QFETCH(Choice, choice);
    QFETCH(QStringList, chooserItems);
    QFETCH(QStringList, messages);
    QFETCH(Estado, after);
    QFETCH(bool, boardOpened);

    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    // The simulator's path is known only at run time, so the table holds %1 in its place, both in
    // the listing and in the entries expected.
    m_listing = QString(listing).replace(QLatin1String("%1"), board.portPath());
    for (QString &item : chooserItems)
        item.replace(QLatin1String("%1"), board.portPath());

    TForm1 &chooser = f->windows->Form1;
    QStringList shownItems;
    // A combo box without a selection reports -1. Starting from -2 tells "nothing selected" apart
    // from "the chooser was never looked at".
    int shownSelection = -2;
    QPoint chooserOffset;
    ModalCatcher catcher([&](QWidget *modal) {
        // Message boxes come through the same catcher. They are only answered here; their texts
        // are compared further down.
        if (modal != &chooser) {
            ModalCatcher::answer(modal);
            return;
        }
        // Entries, selection and position are read while the chooser is on show, before any action
        // below changes or closes it.
        for (int i = 0; i < chooser.portas()->count(); ++i)
            shownItems << chooser.portas()->itemText(i);
        shownSelection = chooser.portas()->currentIndex();
        chooserOffset = chooser.frameGeometry().center() - f->frm().frameGeometry().center();
        switch (choice) {
        // Returns before the click on OK, so that closing is the only thing the chooser receives.
        case Choice::CloseByTitleBar:
            chooser.close();
            return;
        case Choice::First:
        case Choice::Second:
            // The user's choice, made in the chooser's own list.
            chooser.findChild<QComboBox *>(QStringLiteral("portas"))->setCurrentIndex(choice == Choice::First ? 0 : 1);
            break;
        // OkWithoutSelection comes here: nothing is selected and OK is clicked all the same.
        default:
            break;
        }
        QTest::mouseClick(chooser.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    QTest::mouseClick(find("Button1"), Qt::LeftButton);

    // A port that does not open is told from the event loop.
    QTRY_COMPARE(catcher.texts(), messages);
    // Rows without a message do not wait in the comparison above, so the chooser must be over by
    // the time the click on "Button1" returns.
    if (choice == Choice::NotShown) {
        QVERIFY(!catcher.windows().contains(QStringLiteral("TForm1")));
    } else {
        QCOMPARE(shownItems, chooserItems);
        QCOMPARE(shownSelection, -1);
        // The chooser opens centred on the main window. Whole-pixel centres round, hence the two
        // pixels allowed over both axes together.
        QVERIFY(chooserOffset.manhattanLength() <= 2);
        QVERIFY(chooser.isHidden());
    }
    QCOMPARE(estado(), after);
    // An expected opening gets a generous limit, since it ends as soon as the port opens. That
    // nothing opens can only be shown by letting the limit run out, so that one is short.
    QCOMPARE(board.waitForOpenCount(1, boardOpened ? 5000 : 100), boardOpened);
    if (boardOpened)
        QCOMPARE(f->frm().lazSerial1().device(), board.portPath());
}

// Shows the chooser twice in one window, with three ports and then with two. Entries added to the
// old ones would give 3 and 5 instead of 3 and 2.
void TestConexao::chooserIsRefilledNotDoubled()
{
    m_listing = QStringLiteral("/dev/zunro-a,/dev/zunro-b,/dev/zunro-c");
    QList<int> counts;
    ModalCatcher catcher([&](QWidget *modal) {
        counts << f->windows->Form1.portas()->count();
        ModalCatcher::answer(modal);
    });
    press(f->frm(), "Button1");
    m_listing = QStringLiteral("/dev/zunro-a,/dev/zunro-b");
    press(f->frm(), "Button1");
    QCOMPARE(counts, QList<int>({3, 2}));
    QCOMPARE(estado(), kIdle);
}

// Entries show the port's description where the system knows one, the
// chooser widens to show them whole, and Device still gets the plain name.
void TestConexao::chooserTellsWhatTheSystemKnows()
{
    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const QString usb = QStringLiteral("/dev/zunro-ttyUSB0");
    m_listing = usb + QLatin1Char(',') + board.portPath();
    // Only the first port has details. The simulator's gets an empty PortDetails, whose entry must
    // be the bare name with no dash or brackets.
    f->frm().setPortDescriber([&](const QString &device) {
        if (device == usb)
            return PortDetails{QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")};
        return PortDetails{};
    });

    TForm1 &chooser = f->windows->Form1;
    QStringList shown;
    int selection = -2;
    bool fits = false;
    // Kept by pointer so that it can be ended halfway through the test, before the second catcher
    // is made.
    auto catcher = std::make_unique<ModalCatcher>([&](QWidget *modal) {
        auto *portas = chooser.findChild<QComboBox *>(QStringLiteral("portas"));
        for (int i = 0; i < portas->count(); ++i)
            shown << portas->itemText(i);
        selection = portas->currentIndex();
        auto *ok = chooser.findChild<QPushButton *>(QStringLiteral("Button1"));
        const int longest = portas->fontMetrics().horizontalAdvance(shown.value(0));
        // The list must be wider than its longest entry, and OK must start to the right of it and
        // end inside the chooser. QRect::right() is the last pixel within the rectangle, so the
        // first free one is right() + 1. The last condition shows that the chooser grew beyond its
        // designed 247 pixels.
        fits = portas->width() > longest && ok->x() >= portas->geometry().right() + 1
            && ok->geometry().right() < chooser.width() && chooser.width() > 247;
        portas->setCurrentIndex(1);
        QTest::mouseClick(ok, Qt::LeftButton);
        Q_UNUSED(modal);
    });
    press(f->frm(), "Button1");

    QCOMPARE(shown, QStringList({QStringLiteral("/dev/zunro-ttyUSB0 — FT232R USB UART (FTDI, A50285BI)"),
                                 board.portPath()}));
    QCOMPARE(selection, -1);
    QVERIFY(fits);
    QCOMPARE(f->frm().lazSerial1().device(), board.portPath());
    QVERIFY(board.waitForOpenCount(1));
    // From here on its lambda, which would select a port and click OK, must not act on the next
    // chooser.
    catcher.reset();

    // Plain names again: the chooser is back at its designed width.
    press(f->frm(), "actionDisconnect");
    // The long entry set the width last time. With bare names the same chooser, shown again, has
    // to shrink back and not keep the widest size it ever had.
    f->frm().setPortDescriber([](const QString &) { return PortDetails{}; });
    int width = 0;
    ModalCatcher again([&](QWidget *modal) {
        width = chooser.width();
        ModalCatcher::answer(modal);
    });
    press(f->frm(), "Button1");
    QCOMPARE(width, 247);
}

void TestConexao::chooserKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opened");
    QTest::newRow("Return presses OK") << int(Qt::Key_Return) << true;
    // Qt reports the Enter of the numeric keypad as a key of its own, so it needs its own row.
    QTest::newRow("Enter presses OK") << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc closes without choosing") << int(Qt::Key_Escape) << false;
}

void TestConexao::chooserKeys()
{
    QFETCH(int, key);
    QFETCH(bool, opened);

    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = kMissingPort + QLatin1Char(',') + board.portPath();
    TForm1 &chooser = f->windows->Form1;
    // Starts as true so that the test fails if the chooser never appears.
    bool stillShown = true;
    ModalCatcher catcher([&](QWidget *modal) {
        if (modal != &chooser) {
            ModalCatcher::answer(modal);
            return;
        }
        auto *portas = chooser.findChild<QComboBox *>(QStringLiteral("portas"));
        portas->setFocus();
        // The simulator's port is selected before every key. For Esc this matters: a selection
        // already made must not be opened when the chooser is dismissed.
        portas->setCurrentIndex(1);
        // The key goes to the list, where the focus is after choosing, and not to the OK button.
        // It has to reach the chooser from there.
        QTest::keyClick(portas, Qt::Key(key));
        stillShown = chooser.isVisible();
        if (stillShown) // the key did nothing: end the showing all the same
            chooser.close();
    });
    press(f->frm(), "Button1");

    // The chooser is the only window that came up, so no key led to a message as well.
    QCOMPARE(catcher.windows(), QStringList{QStringLiteral("TForm1")});
    QVERIFY(!stillShown);
    QCOMPARE(estado(), opened ? kWaiting : kIdle);
    QCOMPARE(board.waitForOpenCount(1, opened ? 5000 : 100), opened);
}

// The rows vary the line the dump arrives on, its length and its moment. Ten ticks alone end
// nothing, as the StillWaiting rows show; a time-out needs the session's deadline to pass.
void TestConexao::tick_data()
{
    QTest::addColumn<BoardSimulator::DumpPlacement>("placement");
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<int>("ticksBeforeDump"); // -1: the greeting brings it; -2: sent after the deadline
    QTest::addColumn<int>("ticks");
    QTest::addColumn<End>("end");
    QTest::addColumn<int>("dumpLine"); // the line that the time-out names; 0: none

    using P = BoardSimulator::DumpPlacement;
    QTest::newRow("third line, first tick") << P::ThirdLine << kBoardDump << -1 << 1 << End::Taken << 0;
    // The dump has 32 bytes. With eight more on the line it is still taken, and the configuration
    // must come from the first 32; the next row, one byte short at 31, is refused.
    QTest::newRow("third line of 40 bytes") << P::ThirdLine << kBoardDump + "XXXXXXXX" << -1 << 1 << End::Taken << 0;
    QTest::newRow("third line of 31 bytes is never taken") << P::ThirdLine << kBoardDump.left(31) << -1 << 10
                                                           << End::StillWaiting << 0;
    QTest::newRow("second line is never taken") << P::SecondLine << kBoardDump << -1 << 10 << End::StillWaiting << 0;
    QTest::newRow("no dump") << P::None << kBoardDump << -1 << 10 << End::StillWaiting << 0;
    // Nine ticks find nothing, then the dump arrives, and the one tick left (10 - 9) must take it.
    QTest::newRow("dump in the log by the tenth tick") << P::None << kBoardDump << 9 << 10 << End::Taken << 0;
    // A whole dump on the wrong line is not used, but the time-out message names that line, here
    // 4.
    QTest::newRow("fourth line is never taken: time-out") << P::FourthLine << kBoardDump << -1 << 10
                                                          << End::TimedOut << 4;
    QTest::newRow("dump after the deadline: time-out") << P::None << kBoardDump << -2 << 10 << End::TimedOut << 0;
}

// The ticks are run by hand; the time-out is the session's, on the clock,
// and the window tells it on the tick that follows it.
void TestConexao::tick()
{
    QFETCH(BoardSimulator::DumpPlacement, placement);
    QFETCH(QByteArray, dump);
    QFETCH(int, ticksBeforeDump);
    QFETCH(int, ticks);
    QFETCH(End, end);
    QFETCH(int, dumpLine);

    BoardSimulator::Options options;
    options.placement = placement;
    options.dump = dump;
    BoardSimulator board(options);
    // The number of lines to wait for follows the placement: two when no dump is sent, four when
    // it comes on the fourth line, three otherwise.
    const int greetingLines = placement == BoardSimulator::DumpPlacement::None ? 2 : 3;
    connectTo(board, placement == BoardSimulator::DumpPlacement::FourthLine ? 4 : greetingLines);
    // The dump may already be in the log at this point. Receiving it does not change the state;
    // that takes a tick.
    QCOMPARE(estado(), kWaiting);

    ModalCatcher catcher;
    if (ticksBeforeDump >= 0) {
        tickTimes(ticksBeforeDump);
        board.send(dump + "\r\n");
        // The dump must have arrived before the remaining ticks run, since they follow each other
        // without a pause.
        QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().contains(QString::fromLatin1(dump)));
        tickTimes(ticks - ticksBeforeDump);
    } else {
        tickTimes(ticks);
    }
    if (end == End::TimedOut) {
        // The deadline has passed: the port is closed, and the window still
        // waits for its tick.
        QTRY_COMPARE_WITH_TIMEOUT(f->frm().boardSession().state(), BoardSession::State::Closed,
                                  int(BoardSession::DumpTimeout.count()) + 10000);
        QCOMPARE(estado(), kWaitEnded);
        // The port is closed by now, so a dump sent this late cannot be received. The row
        // therefore expects the plain message, with no line named.
        if (ticksBeforeDump == -2) {
            board.send(dump + "\r\n");
            QVERIFY(!board.waitForReceived(1, 200));
        }
        // The deadline passes silently. The message comes with the tick below, which also takes
        // the window from kWaitEnded back to idle.
        QCOMPARE(catcher.count(), 0);
        tickTimes(1);
    }

    switch (end) {
    case End::Taken:
        QCOMPARE(estado(), kConnected);
        QCOMPARE(catcher.texts(), QStringList());
        // The string the window would write equals the dump, so every field was taken over. In the
        // row of 40 bytes this also shows that the extra ones were dropped.
        QCOMPARE(f->frm().MontarStringConfig(), kBoardDump);
        QCOMPARE(f->frm().ticksWaited(), 0);
        break;
    // The configuration is still the default one and each tick was counted. It returns here
    // because the check after the switch is about waits that have ended.
    case End::StillWaiting:
        QCOMPARE(estado(), kWaiting);
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(ConfigPlaca{}));
        QCOMPARE(f->frm().ticksWaited(), ticks);
        return;
    case End::TimedOut:
        QCOMPARE(estado(), kIdle);
        QString message = timeOutMessage(board.portPath());
        if (dumpLine > 0)
            message += QStringLiteral("\nA configuração da placa chegou como linha %1. Um servidor serial pode "
                                      "estar enviando um banner antes dela: veja Placas remotas.")
                           .arg(dumpLine);
        QCOMPARE(catcher.texts(), QStringList{message});
        QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(ConfigPlaca{}));
        QCOMPARE(f->frm().ticksWaited(), 0);
        QVERIFY(board.waitForToolClosed());
        // Everything received stays in the log.
        QVERIFY(find<LogView>("Memo1")->toPlainText().contains(QStringLiteral("NORVEK")));
        break;
    }
    // The tick after the end changes nothing.
    const Estado settled = estado();
    // Neither a taken dump nor a time-out may be handled twice, whatever tick still comes.
    tickTimes(1);
    QCOMPARE(estado(), settled);
}

// The 32 bytes come as 20, 11 and 1, with a tick after each piece. At 31 bytes the window must go
// on waiting. The last byte completes the dump although no line end follows it.
void TestConexao::dumpArrivingInPiecesIsTakenWhenWhole()
{
    BoardSimulator::Options options;
    options.placement = BoardSimulator::DumpPlacement::None;
    BoardSimulator board(options);
    connectTo(board, 2);
    board.send(kBoardDump.left(20));
    QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().endsWith(QString::fromLatin1(kBoardDump.left(20))));
    tickTimes(1);
    board.send(kBoardDump.mid(20, 11));
    QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().endsWith(QString::fromLatin1(kBoardDump.left(31))));
    tickTimes(1);
    QCOMPARE(estado(), kWaiting);
    board.send(kBoardDump.mid(31));
    QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().endsWith(QString::fromLatin1(kBoardDump)));
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    QCOMPARE(f->frm().MontarStringConfig(), kBoardDump);
}

// A board whose memory holds values that the window's controls cannot: the
// dump is taken by the write rules as ever, and the user is told once what
// the window will write back.
void TestConexao::dumpOutOfRangeIsTakenAndTold()
{
    // One value for each way of treating a bad field: 45 minutes is brought down to the limit of
    // 30, beep 99 does not exist and leaves Beep 1 in place, and cooler -5 is reported but written
    // back as it is.
    ConfigPlaca onBoard = boardExample();
    onBoard.beaconIntervalo = 45;
    onBoard.beep = 99;
    onBoard.cooler = -5;
    BoardSimulator::Options options;
    options.dump = buildConfigString(onBoard);
    BoardSimulator board(options);
    connectTo(board);

    ModalCatcher catcher;
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("Valores fora dos limites da janela:\n"
                                                         "Intervalo mins: 45 está fora de 3 a 30; será gravado 30\n"
                                                         "Beep Cortesia: 99 não existe; continua Beep 1\n"
                                                         "Cooler: -5 está fora de 0 a 999; será gravado -5")});
    // The field goes on showing what the board holds, 45, while the string to be written already
    // has 30.
    QCOMPARE(find<QLineEdit>("edtBeaconIntervalo")->text(), QStringLiteral("45"));
    // The cooler is left out of the corrections on purpose: -5 is expected to go back unchanged.
    ConfigPlaca written = onBoard;
    written.beaconIntervalo = 30;
    written.beep = 1;
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(written));
}

void TestConexao::statusEventsWhileOpenChangeNothing()
{
    BoardSimulator::Options options;
    options.placement = BoardSimulator::DumpPlacement::None;
    BoardSimulator board(options);
    connectTo(board, 2);
    using R = TLazSerial::StatusReason;
    const QList<R> reasons = {R::HR_SerialClose};
    // The test stands in for the serial component, which raises these itself.
    auto &serial = const_cast<TLazSerial &>(f->frm().lazSerial1());
    // The port itself is not touched, only the event is raised. The window must not believe it:
    // the wait goes on, and the dump sent next is still taken. The second round repeats this once
    // connected, with an empty fault.
    for (R reason : reasons)
        Q_EMIT serial.status(reason, LineFault{.kind = LineFault::Kind::StoppedResponding});
    QCOMPARE(estado(), kWaiting);
    board.send(kBoardDump + "\r\n");
    QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().contains(QString::fromLatin1(kBoardDump)));
    tickTimes(1);
    for (R reason : reasons)
        Q_EMIT serial.status(reason, LineFault());
    QCOMPARE(estado(), kConnected);
}

void TestConexao::logShowsEveryByteAsPlainText()
{
    BoardSimulator::Options options;
    options.placement = BoardSimulator::DumpPlacement::None;
    options.lineEnd = "\n";
    BoardSimulator board(options);
    connectTo(board, 2);
    auto *log = find<LogView>("Memo1");
    // The greeting is already in the log, so only what comes after this length is compared.
    const QString before = log->toPlainText();
    // The length, 26, is given because the text holds a zero byte, where a plain C string would
    // end. The literal is split after \xff because the "e" of "end" would otherwise be read as
    // another hexadecimal digit.
    board.send(QByteArray("<b>no markup</b>\rA\0B\r\n\xff" "end", 26));
    QTRY_VERIFY2(log->toPlainText().endsWith(QStringLiteral("end")), qPrintable(log->toPlainText()));
    // A lone \r and the pair \r\n each become one line break, the zero byte its visible symbol
    // U+2400, and 0xff, which is no valid character, U+FFFD. The tags stay as typed.
    QCOMPARE(log->toPlainText().mid(before.size()),
             QStringLiteral("<b>no markup</b>\nA\u2400B\n\uFFFDend"));
}

// "Limpar" empties what the log shows; the line logic that finds the dump
// counts every byte since the port was opened all the same.
void TestConexao::clearingTheLogLeavesTheDump()
{
    BoardSimulator::Options options;
    options.dump = kBoardDump;
    BoardSimulator board(options);
    connectTo(board, 3);
    auto *log = find<LogView>("Memo1");
    QVERIFY(log->toPlainText().contains(QString::fromLatin1(kBoardDump)));
    // Made without a parent, so the test owns the menu and deletes it. The action is triggered
    // without showing the menu.
    std::unique_ptr<QMenu> menu(log->createContextMenu(nullptr));
    menu->findChild<QAction *>(QStringLiteral("limpar"))->trigger();
    QCOMPARE(log->toPlainText(), QString());
    // This is the fourth line since the port was opened but the first one on show. If lines were
    // counted from the visible text, the dump on the third line would be lost and the tick below
    // would find nothing.
    board.send("depois\r\n");
    QTRY_COMPARE(log->toPlainText(), QStringLiteral("depois\n"));
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    QCOMPARE(f->frm().MontarStringConfig(), kBoardDump);
}

void TestConexao::endToEnd()
{
    BoardSimulator::Options options;
    options.dump = kBoardDump;
    // Five bytes at a time, so the dump never arrives in one read.
    options.pieceSize = 5;
    options.pieceDelayMs = 5;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = board.portPath();
    // The window's own second: a faster tick would leave a busy machine too
    // little time for the greeting before the eleventh.
    f->frm().setTickIntervalForTests(1000);

    // Lives to the end of the test, so the texts add up: the message about the successful write
    // stays first in the list, and the refusals are compared from the second on.
    ModalCatcher catcher;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(estado(), kConnected, 15000);
    QCOMPARE(f->frm().MontarStringConfig(), kBoardDump);
    QCOMPARE(find<QLineEdit>("edtIndicativo")->text(), QStringLiteral("PY2ABC"));
    QCOMPARE(catcher.texts(), QStringList());

    // Edit, then write: exactly the 32 bytes go out, and nothing else.
    find<QComboBox>("beep")->setCurrentIndex(12);
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    ConfigPlaca edited = boardExample();
    QVERIFY(edited.beep != 12); // else the edit would prove nothing
    edited.beep = 12;
    QVERIFY(board.waitForReceived(32));
    QCOMPARE(board.received(), buildConfigString(edited));
    // Told once the bytes have left.
    QTRY_COMPARE(catcher.texts(), QStringList{QStringLiteral("Configuração enviada com sucesso para a placa controladora!")});

    // The beep preview.
    board.clearReceived();
    // Sends the command with the number of the beep selected in the window: "tocarbeep" and "12"
    // make 11 bytes. The earlier bytes were cleared first, or the 32 of the write would already
    // satisfy the wait.
    QTest::mouseClick(find("Button2"), Qt::LeftButton);
    QVERIFY(board.waitForReceived(11));
    QCOMPARE(board.received(), QByteArray("tocarbeep12"));

    // Refusals write nothing.
    board.clearReceived();
    find<QLineEdit>("senha")->setText(QStringLiteral("123"));
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    // The password is put right before the call sign is spoilt, so that each refusal has a single
    // cause.
    find<QLineEdit>("senha")->setText(QStringLiteral("4321"));
    find<QLineEdit>("edtIndicativo")->setText(QStringLiteral("PY2ÇÃOABCD"));
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    QCOMPARE(catcher.texts().mid(1),
             QStringList({QStringLiteral("A senha DTMF deve ser de 4 números!"),
                          QStringLiteral("Erro na formulação da String de Configuração:\n")
                              + QString::fromUtf8(f->frm().MontarStringConfig())}));
    QVERIFY(!board.waitForReceived(1, 200));
    QCOMPARE(estado(), kConnected);
}

void TestConexao::hangUpReturnsToIdleAndConnectsAgain()
{
    {
        // The inner block destroys this simulator before the second one is made, so the
        // reconnection goes to a new board.
        BoardSimulator board;
        connectTo(board);
        tickTimes(1);
        QCOMPARE(estado(), kConnected);
        const QString logBefore = find<LogView>("Memo1")->toPlainText();
        ModalCatcher catcher;
        board.hangUp();
        // No tick is run: losing the line brings the window back to idle by itself.
        QTRY_COMPARE(estado(), kIdle);
        // What was received stays; the loss is marked after it.
        const QString log = find<LogView>("Memo1")->toPlainText();
        QVERIFY2(log.startsWith(logBefore), qPrintable(log));
        QVERIFY2(log.mid(logBefore.size()).endsWith(QStringLiteral("] Porta fechada: %1 (conexão perdida)\n")
                                                        .arg(board.portPath())),
                 qPrintable(log));
        // The message may come after the change of state, so it is waited for separately.
        QTRY_COMPARE(catcher.count(), 1);
        QVERIFY2(catcher.texts().first().startsWith(QStringLiteral("A conexão com a placa foi perdida (porta ")
                                                    + board.portPath() + QStringLiteral(").\n")),
                 qPrintable(catcher.texts().first()));
        // "tocar" on the closed port writes nothing and shows nothing.
        press(f->frm(), "Button2");
        QCOMPARE(catcher.count(), 1);
    }
    BoardSimulator again;
    // The log keeps the three lines of the first board, so the second greeting is complete only at
    // six.
    connectTo(again, 6);
    QCOMPARE(estado(), kWaiting);
}

void TestConexao::closingTheWindowClosesThePort()
{
    BoardSimulator board;
    connectTo(board);
    // Without this the last check could pass on a port that was never open.
    QVERIFY(board.isToolConnected());
    // Destroys the windows without disconnecting first, while the simulator is still there to
    // notice the port closing.
    f.reset();
    QVERIFY(board.waitForToolClosed());
}

// Makes the main function, which calls initMain before the application object exists. The class is
// declared in a .cpp file, so the output of moc has to be included after it.
QTEST_MAIN(TestConexao)
#include "tst_conexao.moc"
