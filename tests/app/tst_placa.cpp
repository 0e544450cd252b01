// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/boardsimulator.h"
#include "config/boardcopy.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/textrules.h"
#include "config/visibletext.h"
#include "tests/support/ownhome.h"
#include "tests/support/testdata.h"
#include "app/errorreport.h"
#include "app/spinbutton.h"
#include "app/logview.h"
#include "tests/app/connectionstate.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/receivedlines.h"
#include "tests/app/windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// Fields not set here keep ConfigPlaca's defaults. Boards A and B differ in callsign, password and
// several numbers, so a comparison of whole configuration strings tells which board's dump the
// window took.
ConfigPlaca boardA()
{
    ConfigPlaca c;
    c.indicativo = QByteArrayLiteral("PY2AAA");
    c.beaconIntervalo = 20;
    c.cooler = 45;
    c.senha = QByteArrayLiteral("1111");
    return c;
}

// The cooler is left at its default, and tests rely on that value: verify_data() expects "Cooler:
// placa 30", and undecodableDumpIsNeverTaken() damages that field.
ConfigPlaca boardB()
{
    ConfigPlaca c;
    c.indicativo = QByteArrayLiteral("PY5BBB");
    c.beep = 7;
    c.cosRx = 2;
    c.tempoMaxTx = 8;
    c.tolerancia = QByteArrayLiteral("0250");
    c.senha = QByteArrayLiteral("2222");
    c.beacon = false;
    return c;
}

// Filler for tests that send a greeting by hand: the configuration is read from the third line of
// an opening, so "a" and "b" take the first two places and the dump appended after them comes
// third.
const QString kTwoShortLines = QStringLiteral("a\r\nb\r\n");
const QString kSent = QStringLiteral("Configuração enviada com sucesso para a placa controladora!");

// A local port that goes away: the port, and what may have happened.
QString lossMessage(const QString &device)
{
    // The tests compare the whole text with what the modal window showed, so a change of wording
    // or line break in the program has to be repeated here.
    return QStringLiteral("A conexão com a placa foi perdida (porta ") + device
        + QStringLiteral(").\na porta deixou de responder: o cabo ou o adaptador pode ter sido desconectado.");
}

QString timeOutMessage(const QString &device)
{
    return QStringLiteral("Sem comunicação com a controladora nesta porta serial!\n"
                          "Verifique as conexões usb/serial, verifique se ela está ligada e verifique se a "
                          "porta de conexão é a correta.\nPorta: ")
        + device;
}


// The other options keep the simulator's defaults, under which the dump arrives with the greeting
// and is ready to be taken at the first tick.
BoardSimulator::Options withDump(const QByteArray &dump)
{
    BoardSimulator::Options options;
    options.dump = dump;
    return options;
}

// A file that cannot be opened gives a marker instead of an empty array, so that a missing copy
// and an empty one look different in a failed comparison.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Answers the window's "Sim"/"Não" question and notes what the board had
// received when it was asked; any other modal window gets its default answer.
struct Question
{
    // Held by reference, so the board has to outlive the question. Being first, board and yes can
    // be set as Question{board, true} while the other members keep their initial values.
    const BoardSimulator &board;
    bool yes;
    // Three cases can be told apart: the marker means the question never came, an empty array that
    // it came before a byte had reached the board, and anything else that writing had already
    // begun.
    QByteArray receivedWhenAsked = "<not asked>";
    QStringList buttons{};
    QString defaultButton{};

    void answer(QWidget *modal)
    {
        // The question is recognised by its two buttons. File dialogs and plain notices go to the
        // catcher's default answer, so one handler can serve a whole test.
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box || box->buttons().size() != 2) {
            ModalCatcher::answer(modal);
            return;
        }
        receivedWhenAsked = board.received();
        // Read before the click below, which closes the box. A two-button box is expected to have
        // a default button.
        defaultButton = box->defaultButton()->text();
        // The texts are added to what the list already holds, so after a second question it has
        // four entries. A test that checks the list does so after the first one.
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        for (QAbstractButton *b : box->buttons()) {
            // The button is found by its Portuguese label, so the tests using this depend on the
            // window's language. If neither label matches, nothing is clicked.
            if (b->text() == (yes ? QStringLiteral("Sim") : QStringLiteral("Não")))
                b->click();
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Estado)

class TestPlaca : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each data row too, not just around each test
    // function, so a row never sees the window or the copies of the row before it.
    void init();
    void cleanup();

    void menuAtStart();
    void anotherBoardAfterAnUnplug();
    void retryAfterATimeOutThatLeftAShortThirdLine();
    void disconnect_data();
    void disconnect();
    void verify_data();
    void verify();
    void verifyTimesOut();
    void undecodableDumpIsNeverTaken_data();
    void undecodableDumpIsNeverTaken();
    void callsignBytesBackToTheBoard_data();
    void callsignBytesBackToTheBoard();
    void copyIsTakenBeforeTheFirstWriteOnly();
    void copyThatCannotBeWrittenAsks_data();
    void copyThatCannotBeWrittenAsks();
    void callsignThatCwCannotSendAsks_data();
    void callsignThatCwCannotSendAsks();
    void openBoardCopiesLoadsFromTheFolder();
    void lossIsToldOnce_data();
    void lossIsToldOnce();
    void closingTheWindowTellsNothing();

private:
    Estado estado();
    // Looks the action up by object name and gives null when there is none, which makes the
    // pointer comparisons in menuAtStart() fail.
    QAction *action(const char *name) { return f->frm().findChild<QAction *>(QString::fromLatin1(name)); }
    // Connects through the one-port road and waits until the greeting of
    // this opening is in the log.
    void connectTo(BoardSimulator &board);
    void tickTimes(int n);
    // The session's deadline for the dump has passed: the port is closed, and
    // the window tells it at its next tick.
    void waitForTheDeadline();
    QStringList copies() const;

    template <typename T = QWidget>
    T *find(const char *name) { return f->find<T>(name); }

    // Made anew in init() and destroyed in cleanup(). A test may reset it earlier, as
    // closingTheWindowTellsNothing() does, after which frm() and find() must not be used.
    std::unique_ptr<WindowFixture> f;
    QString m_listing;
};

// The copies go to the test location of the application data, emptied for
// each test.
void TestPlaca::initTestCase()
{
    // Has to run before anything asks for boardCopyFolder(), since init() and cleanup() delete
    // that folder with all it holds.
    useOwnTestHome();
}

void TestPlaca::init()
{
    // copyThatCannotBeWrittenAsks() puts a plain file at the folder's path, and a run cut short
    // can leave it there. removeRecursively() does not deal with a file, so that is removed first.
    // The result is ignored because usually there is no such file.
    QFile::remove(boardCopyFolder());
    QVERIFY(QDir(boardCopyFolder()).removeRecursively());
    f = std::make_unique<WindowFixture>();
    // The lambda reads m_listing when the window asks for the ports, not now, so connectTo() can
    // choose the board's port after the window has been built.
    f->frm().setPortListing([this] { return m_listing; });
    // One day, 86,400,000 ms: the window's own timer does not fire during a test. Time advances
    // through tickTimes(), which makes counts such as ticksWaited() exact.
    f->frm().setTickIntervalForTests(24 * 3600 * 1000);
    f->frm().show();
}

void TestPlaca::cleanup()
{
    // The window goes first, so that it is no longer there when its folder of copies is removed.
    // If the test has already destroyed it, the reset does nothing.
    f.reset();
    QFile::remove(boardCopyFolder());
    QDir(boardCopyFolder()).removeRecursively();
}

Estado TestPlaca::estado()
{
    // Worked out from the window itself at each call, so it can be polled with QTRY_COMPARE while
    // the port's events are still being handled.
    return estadoDa(f->frm());
}

// Stops short of taking the dump: on return the greeting is in the log but the window is still
// waiting. The test calls tickTimes(1) to become connected, or leaves it out to stay in the
// waiting state.
void TestPlaca::connectTo(BoardSimulator &board)
{
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = board.portPath();
    // Both the number of greetings and the length of the log are noted before the press. Read
    // afterwards, they could already include this opening, and the waits below would then look for
    // a second greeting.
    const int greetings = board.greetingsSent();
    auto *log = find<LogView>("Memo1");
    const qsizetype before = log->toPlainText().size();
    // Catches a modal window raised by the press, which would otherwise stop the test in its event
    // loop, and the check below requires that there was none.
    ModalCatcher catcher;
    press(f->frm(), "Button1");
    QCOMPARE(catcher.texts(), QStringList());
    QVERIFY(board.waitForGreetingsSent(greetings + 1));
    // The log may already end with an earlier, identical greeting.
    const QString greeting = QString::fromLatin1(board.greeting()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTRY_VERIFY(log->toPlainText().mid(before).endsWith(greeting));
}

// Runs the connection's tick directly and in this thread, so whatever a tick decides, a modal
// message included, has happened by the time this returns. Declare a ModalCatcher first when a
// message is expected.
void TestPlaca::tickTimes(int n)
{
    for (int i = 0; i < n; ++i)
        f->frm().connection().tick();
}

QStringList TestPlaca::copies() const
{
    // Sorted by name, and empty when the folder does not exist, so a test can ask for the copies
    // before the first one is made.
    return QDir(boardCopyFolder()).entryList(QDir::Files, QDir::Name);
}

void TestPlaca::menuAtStart()
{
    // The actions are compared as pointers, which shows that the entry in the menu is the very
    // object the other tests trigger by name. Position 4 of the Placa menu counts towards the six
    // but is not itself checked.
    const QList<QAction *> top = f->frm().menuBar()->actions();
    QCOMPARE(top.size(), 4);
    QCOMPARE(top.at(1)->text(), QStringLiteral("&Placa"));
    QCOMPARE(top.at(2)->text(), QStringLiteral("&Idioma"));
    const QList<QAction *> placa = top.at(1)->menu()->actions();
    QCOMPARE(placa.size(), 6);
    QCOMPARE(placa.at(0), action("actionConnectNetwork"));
    QCOMPARE(placa.at(1), action("actionSites"));
    QCOMPARE(placa.at(1)->text(), QStringLiteral("&Repetidoras..."));
    QCOMPARE(placa.at(2), action("actionDisconnect"));
    QCOMPARE(placa.at(2)->text(), QStringLiteral("&Desconectar"));
    QCOMPARE(placa.at(3), action("actionVerifyBoard"));
    QCOMPARE(placa.at(3)->text(), QStringLiteral("Con&ferir a placa"));
    QCOMPARE(placa.at(5), action("actionThisComputerCertificate"));
    const QList<QAction *> arquivos = top.at(0)->menu()->actions();
    QCOMPARE(arquivos.last(), action("actionOpenBoardCopies"));
    QCOMPARE(arquivos.last()->text(), QStringLiteral("&Abrir cópias da placa..."));
    QCOMPARE(estado(), kIdle);
}

// Board A's dump stays in the log after its unplug; board B's own dump is the
// one taken, and writing goes to board B with the window's settings.
void TestPlaca::anotherBoardAfterAnUnplug()
{
    const QByteArray dumpA = buildConfigString(boardA());
    const QByteArray dumpB = buildConfigString(boardB());
    {
        // The block ends board A and its catcher before board B starts, so the messages gathered
        // further down belong to board B alone.
        BoardSimulator a(withDump(dumpA));
        connectTo(a);
        tickTimes(1);
        QCOMPARE(estado(), kConnected);
        QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(boardA()));
        ModalCatcher catcher;
        a.hangUp();
        // The loss reaches the window through the event loop, so the state is polled. The message
        // is polled separately, as it may be shown after the state has changed.
        QTRY_COMPARE(estado(), kIdle);
        QTRY_COMPARE(catcher.texts(), QStringList{lossMessage(a.portPath())});
    }
    BoardSimulator b(withDump(dumpB));
    connectTo(b);
    // Makes sure the trap is set: with A's dump no longer in the log, the test would pass even if
    // the window searched the whole log for a configuration.
    QVERIFY(find<LogView>("Memo1")->toPlainText().contains(QString::fromLatin1(dumpA)));
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(boardB()));

    ModalCatcher catcher;
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    // A configuration string is 32 bytes long. Waiting for all of them first keeps the comparison
    // below from seeing half a write.
    QVERIFY(b.waitForReceived(32));
    QCOMPARE(b.received(), dumpB);
    QTRY_COMPARE(catcher.texts(), QStringList{kSent});
}

// A board still starting sends short lines; the later attempt's dump is the
// third line of that attempt, however many lines the log holds before it.
void TestPlaca::retryAfterATimeOutThatLeftAShortThirdLine()
{
    BoardSimulator::Options options;
    // The greeting then carries no dump, and the line sent below takes the third place, where a
    // configuration is expected.
    options.placement = BoardSimulator::DumpPlacement::None;
    BoardSimulator board(options);
    connectTo(board);
    board.send("iniciando...\r\n");
    QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().endsWith(QStringLiteral("iniciando...\n")));
    {
        ModalCatcher catcher;
        // Ten ticks do not end the wait by themselves. The session's deadline does, and the tick
        // after it shows the message, so exactly one is expected.
        tickTimes(10);
        waitForTheDeadline();
        tickTimes(1);
        QCOMPARE(catcher.texts(), QStringList{timeOutMessage(board.portPath())});
    }
    QCOMPARE(estado(), kIdle);
    // The lines sent next are meant for the coming opening, so the board must first have seen this
    // one close.
    QVERIFY(board.waitForToolClosed());

    // Now up: at the next opening it greets with its dump on the third line.
    const QByteArray dump = buildConfigString(boardB());
    board.send(kTwoShortLines.toLatin1() + dump + "\r\n");
    connectTo(board);
    QVERIFY(find<LogView>("Memo1")->toPlainText().contains(QString::fromLatin1(dump)));
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(boardB()));
}

// Qt Test calls the slot named after a test with "_data" first, then runs the test once for each
// row it added.
void TestPlaca::disconnect_data()
{
    QTest::addColumn<bool>("connected"); // else waiting

    QTest::newRow("from waiting") << false;
    QTest::newRow("from connected") << true;
}

void TestPlaca::disconnect()
{
    QFETCH(bool, connected);

    // The dump comes at the second opening only.
    BoardSimulator::Options options;
    options.placement = connected ? BoardSimulator::DumpPlacement::ThirdLine : BoardSimulator::DumpPlacement::None;
    options.dump = buildConfigString(boardB());
    BoardSimulator board(options);
    connectTo(board);
    // One tick takes the dump and leaves the count of waited ticks at 0. With no dump, three ticks
    // leave it at 3 and the window goes on waiting.
    tickTimes(connected ? 1 : 3);
    QCOMPARE(estado(), connected ? kConnected : kWaiting);
    QCOMPARE(f->frm().ticksWaited(), connected ? 0 : 3);
    // An edit the board does not know of. It must survive the disconnection, and be reported when
    // the next dump replaces it.
    find<QLineEdit>("edtIndicativo")->setText(QStringLiteral("EDITADO"));
    const ConfigPlaca settings = f->frm().lerControles();
    const QString log = find<LogView>("Memo1")->toPlainText();

    ModalCatcher catcher;
    action("actionDisconnect")->trigger();
    QCOMPARE(estado(), kIdle);
    QCOMPARE(f->frm().ticksWaited(), 0);
    QVERIFY(board.waitForToolClosed());
    QCOMPARE(catcher.count(), 0);
    QCOMPARE(f->frm().lerControles(), settings);
    // The log keeps what it had, and marks the closing.
    const QString after = find<LogView>("Memo1")->toPlainText();
    QVERIFY2(after.startsWith(log), qPrintable(after));
    // Only the end of the added text is compared, because what stands before the "]" is not fixed
    // by the test.
    QVERIFY2(after.mid(log.size()).endsWith(QStringLiteral("] Porta fechada: %1 (Desconectar)\n").arg(board.portPath())),
             qPrintable(after));

    // Read the board again: its dump of the new opening is taken.
    if (!connected)
        board.send(kTwoShortLines.toLatin1() + options.dump + "\r\n");
    connectTo(board);
    QCOMPARE(board.openCount(), 2);
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    QCOMPARE(f->frm().MontarStringConfig(), options.dump);
    // The edit made before connecting again gave way to the board's value.
    QCOMPARE(catcher.count(), 1);
    // From connected, the window already held board B's settings, so the callsign is the one
    // difference and the message matches in full. From waiting, it still held the defaults, and
    // fields such as beep and cosRx add lines after this one.
    const QString replaced = QStringLiteral("As configurações da janela foram substituídas pelas da placa.\n"
                                            "Indicativo: placa \"PY5BBB\", janela \"EDITADO\"");
    if (connected)
        QCOMPARE(catcher.texts().first(), replaced);
    else // the window held the defaults besides
        QVERIFY2(catcher.texts().first().startsWith(replaced + QLatin1Char('\n')), qPrintable(catcher.texts().first()));
}

void TestPlaca::verify_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QString>("edit");  // control to edit after connecting, empty: none
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    const QByteArray dump = buildConfigString(boardB());
    QTest::newRow("equal") << dump << QString() << QString()
                           << QStringLiteral("A placa tem a mesma configuração da janela.");
    // Board B leaves the cooler at 30 and the edit makes it 60, which gives "placa 30, janela 60".
    // Numbers are shown bare, while the callsigns in the next row stand in quotes.
    QTest::newRow("cooler differs") << dump << QStringLiteral("UpDown4") << QStringLiteral("60")
                                    << QStringLiteral("A placa difere da janela em:\nCooler: placa 30, janela 60");
    QTest::newRow("callsign differs") << dump << QStringLiteral("edtIndicativo") << QStringLiteral("PY5CCC")
                                      << QStringLiteral("A placa difere da janela em:\nIndicativo: placa \"PY5BBB\", janela \"PY5CCC\"");
}

void TestPlaca::verify()
{
    QFETCH(QByteArray, dump);
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QString, message);

    BoardSimulator board(withDump(dump));
    connectTo(board);
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    if (edit == QLatin1String("UpDown4"))
        find<SpinButton>("UpDown4")->writePosition(value.toInt());
    else if (!edit.isEmpty())
        find<QLineEdit>(qPrintable(edit))->setText(value);
    // Taken after the edit, so the comparison at the end shows that verifying leaves the user's
    // change alone and does not load the board's value over it.
    const ConfigPlaca before = f->frm().lerControles();

    ModalCatcher catcher;
    action("actionVerifyBoard")->trigger();
    // The port is opened again after a pause in which the board sees it closed.
    QTRY_COMPARE(estado(), kVerifying);
    QVERIFY(board.waitForOpenCount(2));
    QVERIFY(board.waitForGreetingsSent(2));
    // The first copy of the dump is from connecting and the second from verifying. The answer has
    // then arrived in full, and the next check shows that it is not judged before a tick.
    QTRY_COMPARE(find<LogView>("Memo1")->toPlainText().count(QString::fromLatin1(dump)), 2);
    QCOMPARE(catcher.count(), 0);
    tickTimes(1);
    QCOMPARE(catcher.texts(), QStringList{message});
    QCOMPARE(estado(), kConnected);
    QCOMPARE(f->frm().lerControles(), before);
    QCOMPARE(f->frm().ticksWaited(), 0);
    // Verifying ends with the port still open and with nothing sent to the board, so the user can
    // go on to write.
    QVERIFY(board.isToolConnected());
    QVERIFY(board.received().isEmpty());
}

void TestPlaca::undecodableDumpIsNeverTaken_data()
{
    QTest::addColumn<bool>("verifying"); // refused at "Conferir a placa", not at connecting
    QTest::addColumn<QString>("message");
    // The damaged field reads "x30" instead of "030", and the conversion quotes it. While
    // connecting this text is the whole message; while verifying it follows a line of
    // introduction.
    const QString conversion = QStringLiteral("\"x30\" is an invalid integer");
    QTest::newRow("connecting") << false << conversion;
    QTest::newRow("Conferir a placa")
        << true << QStringLiteral("A placa enviou uma configuração que não pôde ser lida:\n") + conversion;
}

// A third line that does not decode is not the board's configuration: it is
// never applied, kept as a copy or written over, and writing stays off until
// a dump has been taken. The conversion's message tells why.
void TestPlaca::undecodableDumpIsNeverTaken()
{
    QFETCH(bool, verifying);
    QFETCH(QString, message);
    QByteArray undecodable = buildConfigString(boardB());
    // Three characters replace three, from offset 21 to 23, so the line keeps its 32 bytes and its
    // other fields. It is refused for its content and not for its length.
    undecodable.replace(21, 3, "x30"); // the cooler field
    BoardSimulator::Options o = withDump(verifying ? buildConfigString(boardB()) : undecodable);
    // The board would take a written configuration as its new dump, so the last check, that it
    // still holds the damaged one, would also reveal a write.
    o.keepsWrites = true;
    BoardSimulator board(o);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const QByteArray before = f->frm().MontarStringConfig();
    ModalCatcher catcher;
    m_listing = board.portPath();
    // The steps of connectTo() are done by hand here, because that helper requires the log to end
    // with the greeting, while in this test the session closes by itself over the dump.
    press(f->frm(), "Button1");
    QVERIFY(board.waitForGreetingsSent(1));
    QTRY_VERIFY(find<LogView>("Memo1")->toPlainText().contains(QString::fromLatin1(o.dump)));
    if (verifying) {
        tickTimes(1);
        QCOMPARE(estado(), kConnected);
        // Changed only after the first dump has been taken, so it is the second opening, the one
        // for verifying, that brings the damaged line.
        board.setDump(undecodable);
        action("actionVerifyBoard")->trigger();
        QVERIFY(board.waitForOpenCount(2));
    }
    QTRY_COMPARE(f->frm().boardSession().state(), BoardSession::State::Closed);
    QCOMPARE(catcher.count(), 0); // told on the tick that ends the wait
    tickTimes(1);
    QCOMPARE(catcher.texts(), QStringList{message});
    QCOMPARE(estado(), kIdle);
    QVERIFY(!find<QPushButton>("Button3")->isEnabled());
    // When verifying, the window has rightly taken board B's settings at connecting, so it no
    // longer matches what it held at the start.
    if (!verifying)
        QCOMPARE(f->frm().MontarStringConfig(), before); // nothing of it applied
    QCOMPARE(copies(), QStringList());
    QVERIFY(board.waitForToolClosed());
    QCOMPARE(board.received(), QByteArray());
    QCOMPARE(board.dump(), undecodable);
}

void TestPlaca::waitForTheDeadline()
{
    // Polls while the event loop runs, which the session needs in order to close the port. The
    // limit is the session's own timeout plus 10000 ms, so a slow machine does not fail the test.
    QTRY_COMPARE_WITH_TIMEOUT(f->frm().boardSession().state(), BoardSession::State::Closed,
                              int(BoardSession::DumpTimeout.count()) + 10000);
}

void TestPlaca::verifyTimesOut()
{
    // The dump comes at the first opening only.
    BoardSimulator::Options options;
    options.placement = BoardSimulator::DumpPlacement::None;
    BoardSimulator board(options);
    const QByteArray dump = buildConfigString(boardB());
    // Sent before the first opening and used up by it. The greeting itself has no dump, so the
    // second opening, for verifying, finds none.
    board.send(kTwoShortLines.toLatin1() + dump + "\r\n");
    connectTo(board);
    tickTimes(1);
    QCOMPARE(estado(), kConnected);

    ModalCatcher catcher;
    action("actionVerifyBoard")->trigger();
    QVERIFY(board.waitForGreetingsSent(2));
    tickTimes(10);
    QCOMPARE(estado(), kVerifying);
    waitForTheDeadline();
    QCOMPARE(catcher.count(), 0);
    tickTimes(1);
    QCOMPARE(catcher.texts(), QStringList{timeOutMessage(board.portPath())});
    QCOMPARE(estado(), kIdle);
    // A verification that times out closes the port but leaves the window with the settings taken
    // at connecting.
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(boardB()));
    QVERIFY(board.waitForToolClosed());
}

void TestPlaca::callsignBytesBackToTheBoard_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QByteArray>("back");

    // CR and LF end the greeting's lines: no board can send them in its dump.
    const QByteArray rest = buildConfigString(boardB()).mid(10);
    for (const CallsignBytes &c : callsignByteCases()) {
        if (!c.field.contains('\r') && !c.field.contains('\n'))
            QTest::newRow(c.name.constData()) << c.field + rest << c.back + rest;
    }
}

// Taken from a board, shown, written back untouched: the board holds the
// bytes it held, and reading it again finds it equal to the window.
void TestPlaca::callsignBytesBackToTheBoard()
{
    QFETCH(QByteArray, dump);
    QFETCH(QByteArray, back);
    BoardSimulator::Options options = withDump(dump);
    // The board answers with what was last written to it, so the verification at the end reads
    // back the written bytes and not the original dump.
    options.keepsWrites = true;
    BoardSimulator board(options);
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    m_listing = board.portPath();
    // The log shows these bytes its own way: the lines received are counted
    // instead.
    const auto lines = [this] { return receivedLines(*find<LogView>("Memo1")); };
    press(f->frm(), "Button1");
    QTRY_COMPARE(lines(), 3);
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    const QString shown = find<QLineEdit>("edtIndicativo")->text();
    QCOMPARE(shown, visibleText(TextRules::trimmedBlanksAndControls(QByteArrayView(dump).first(10))));

    // A callsign that the beacon cannot send is asked about before anything
    // leaves, the board's own as it came included.
    Question write{board, true};
    ModalCatcher catcher([&](QWidget *modal) { write.answer(modal); });
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    QVERIFY(board.waitForReceived(back.size()));
    QCOMPARE(board.received(), back);
    QCOMPARE(board.dump(), back);
    QTRY_VERIFY(!catcher.texts().isEmpty() && catcher.texts().last() == kSent);
    const bool unsendable = !cwUnsendable(callsignField(back)).isEmpty();
    // Checks both directions: the question must come when the callsign has characters CW cannot
    // send, and must not come otherwise. The marker left in receivedWhenAsked means it was not
    // asked.
    QVERIFY2((write.receivedWhenAsked != "<not asked>") == unsendable, qPrintable(catcher.texts().join(u'|')));
    if (unsendable)
        QCOMPARE(write.receivedWhenAsked, QByteArray());

    action("actionVerifyBoard")->trigger();
    QTRY_COMPARE(lines(), 6);
    tickTimes(1);
    QCOMPARE(catcher.texts().last(), QStringLiteral("A placa tem a mesma configuração da janela."));
}

void TestPlaca::copyIsTakenBeforeTheFirstWriteOnly()
{
    // A dump line longer than the string: the copy keeps its first 32 bytes.
    const QByteArray dump = buildConfigString(boardA());
    BoardSimulator board(withDump(dump + "EXTRA"));
    connectTo(board);
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    // Connecting alone makes no copy. It is made when a write is about to replace what the board
    // holds.
    QVERIFY(copies().isEmpty());
    // The window now differs from the board, so the name and content checked below show that the
    // copy holds the board's PY2AAA and not the PY9NEW about to be written.
    find<QLineEdit>("edtIndicativo")->setText(QStringLiteral("PY9NEW"));

    ModalCatcher catcher;
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    QVERIFY2(board.waitForReceived(32), qPrintable(catcher.texts().join(QLatin1Char('|'))));
    QTRY_COMPARE(catcher.texts(), QStringList{kSent});
    QCOMPARE(copies().size(), 1);
    QVERIFY2(copies().at(0).startsWith(QStringLiteral("PY2AAA-")), qPrintable(copies().at(0)));
    QCOMPARE(contents(QDir(boardCopyFolder()).filePath(copies().at(0))), dump);

    // A second write in the same connection keeps no copy of the window.
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    // The simulator adds up what it receives, so two writes of 32 bytes make 64.
    QVERIFY(board.waitForReceived(64));
    QTRY_COMPARE(catcher.count(), 2);
    QCOMPARE(copies().size(), 1);

    // The same board read again, unchanged, is not copied twice.
    board.clearReceived();
    action("actionDisconnect")->trigger();
    connectTo(board);
    tickTimes(1);
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    QVERIFY(board.waitForReceived(32));
    QCOMPARE(copies().size(), 1);
    QTRY_COMPARE(catcher.texts(), QStringList({kSent, kSent, kSent}));
}

void TestPlaca::copyThatCannotBeWrittenAsks_data()
{
    QTest::addColumn<bool>("writeAnyway");

    QTest::newRow("Não") << false;
    QTest::newRow("Sim") << true;
}

void TestPlaca::copyThatCannotBeWrittenAsks()
{
    QFETCH(bool, writeAnyway);

    // A file where the folder should be: no copy, not even for root.
    const QString folder = boardCopyFolder();
    // The parent folder may not exist yet, and without it the blocking file could not be created.
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const QByteArray dump = buildConfigString(boardA());
    BoardSimulator board(withDump(dump));
    connectTo(board);
    tickTimes(1);

    Question asked{board, writeAnyway};
    ModalCatcher catcher([&asked](QWidget *modal) { asked.answer(modal); });
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    // "Sim" brings the question and then the success message, "Não" the question alone.
    QTRY_COMPARE(catcher.count(), writeAnyway ? 2 : 1);
    QCOMPARE(asked.receivedWhenAsked, QByteArray());
    asked.buttons.sort();
    QCOMPARE(asked.buttons, QStringList({QStringLiteral("Não"), QStringLiteral("Sim")}));
    const QString question = catcher.texts().at(0);
    QVERIFY2(question.contains(folder), qPrintable(question));
    QVERIFY2(question.endsWith(QStringLiteral("Gravar na placa assim mesmo?")), qPrintable(question));
    if (writeAnyway) {
        QVERIFY(board.waitForReceived(32));
        // Nothing was edited, so the bytes written are the very dump that was read.
        QCOMPARE(board.received(), dump);
        QCOMPARE(catcher.texts().at(1), kSent);
    } else {
        // A short wait that has to fail. Looking at received() at once could pass merely because
        // the bytes had not arrived yet.
        QVERIFY(!board.waitForReceived(1, 200));
        // Nothing was written, so the next press asks again.
        QTest::mouseClick(find("Button3"), Qt::LeftButton);
        QTRY_COMPARE(catcher.count(), 2);
        QCOMPARE(catcher.texts().at(1), question);
    }
    QCOMPARE(estado(), kConnected);
}

void TestPlaca::callsignThatCwCannotSendAsks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question"); // empty: none
    QTest::addColumn<bool>("writeAnyway");

    // "Pç2ãB é" is 7 characters but 10 bytes in UTF-8, as ç, ã and é take two each, so it just
    // fills the callsign field. The question lists the three letters in the order they appear and
    // leaves out the blank.
    const QString example = QStringLiteral("O indicativo \"Pç2ãB é\" tem caracteres que o beacon CW não transmite: "
                                           "ç, ã, é. Gravar assim mesmo?");
    QTest::newRow("accents, Não") << QStringLiteral("Pç2ãB é") << example << false;
    QTest::newRow("accents, Sim") << QStringLiteral("Pç2ãB é") << example << true;
    QTest::newRow("lower case goes out in capitals") << QStringLiteral("py2abc/m") << QString() << true;
    QTest::newRow("blanks and punctuation") << QStringLiteral("PY2 ABC-?") << QString() << true;
    QTest::newRow("a sign Morse lacks") << QStringLiteral("PY2#ABC")
                                        << QStringLiteral("O indicativo \"PY2#ABC\" tem caracteres que o beacon CW "
                                                          "não transmite: #. Gravar assim mesmo?")
                                        << false;
}

// The beacon's callsign is the station's legal identification: one that CW
// cannot send is written only when the user says so, "Não" being the default.
void TestPlaca::callsignThatCwCannotSendAsks()
{
    QFETCH(QString, typed);
    QFETCH(QString, question);
    QFETCH(bool, writeAnyway);

    BoardSimulator board(withDump(buildConfigString(boardA())));
    connectTo(board);
    tickTimes(1);
    QCOMPARE(estado(), kConnected);
    find<QLineEdit>("edtIndicativo")->setText(typed);

    Question asked{board, writeAnyway};
    ModalCatcher catcher([&asked](QWidget *modal) { asked.answer(modal); });
    QTest::mouseClick(find("Button3"), Qt::LeftButton);
    // The expected messages are built in the order they appear: the question if the callsign calls
    // for one, then the success message if the write goes ahead.
    QStringList expected;
    if (!question.isEmpty())
        expected << question;
    if (writeAnyway)
        expected << kSent;
    QTRY_COMPARE(catcher.texts(), expected);
    if (!question.isEmpty()) {
        QCOMPARE(asked.receivedWhenAsked, QByteArray());
        QCOMPARE(asked.defaultButton, QStringLiteral("Não"));
    }
    // Board A with nothing but the callsign changed, as bytes in UTF-8. The comparison below thus
    // also shows that the other fields go back as they came.
    ConfigPlaca sent = boardA();
    sent.indicativo = typed.toUtf8();
    if (writeAnyway) {
        QVERIFY(board.waitForReceived(32));
        QCOMPARE(board.received(), buildConfigString(sent));
    } else {
        QVERIFY(!board.waitForReceived(1, 200));
        // The question comes before the copy is made, so refusing it leaves the folder without
        // one.
        QVERIFY(copies().isEmpty());
    }
    QCOMPARE(estado(), kConnected);
}

void TestPlaca::openBoardCopiesLoadsFromTheFolder()
{
    const QString folder = boardCopyFolder();
    const QByteArray dump = buildConfigString(boardB());
    QVERIFY(QDir().mkpath(folder));
    {
        // The inner block closes the file, which puts its bytes on disk before the dialog's choice
        // is loaded.
        QFile copy(folder + QStringLiteral("/PY5BBB-2026-12-16-143005.ro"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(dump);
    }
    QString shownDirectory;
    ModalCatcher catcher([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            ModalCatcher::answer(modal);
            return;
        }
        // Noted before a file is chosen, since this is the folder in which the window opened the
        // dialog.
        shownDirectory = dialog->directory().absolutePath();
        // "fileNameEdit" is the object name Qt gives the name field of its own file dialog, so
        // this works with that dialog and not with a native one.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("PY5BBB-2026-12-16-143005.ro"));
        // QFileDialog::accept() is protected, so it is called by name through the meta-object. If
        // the dialog does not accept the file it stays open, and the rejection below keeps the
        // test from hanging in it.
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible())
            dialog->reject();
    });
    ErrorReport::run([&] { action("actionOpenBoardCopies")->trigger(); });
    QCOMPARE(shownDirectory, QDir(folder).absolutePath());
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("Arquivo carregado com sucesso!")});
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(boardB()));
}

void TestPlaca::lossIsToldOnce_data()
{
    QTest::addColumn<bool>("connected"); // else waiting

    QTest::newRow("while waiting") << false;
    QTest::newRow("while connected") << true;
}

void TestPlaca::lossIsToldOnce()
{
    QFETCH(bool, connected);

    BoardSimulator board(withDump(buildConfigString(boardB())));
    connectTo(board);
    // Without this tick the dump is already in the log but has not been taken, so the port is lost
    // while the window is still waiting.
    if (connected)
        tickTimes(1);
    ModalCatcher catcher;
    board.hangUp();
    QTRY_COMPARE(estado(), kIdle);
    // One message has to be there before the ticks and the press that follow, so that the last
    // comparison shows they added none.
    QTRY_COMPARE(catcher.count(), 1);
    // The ticks and writes after it tell nothing more.
    tickTimes(12);
    press(f->frm(), "Button2");
    QCOMPARE(catcher.texts(), QStringList{lossMessage(board.portPath())});
    QCOMPARE(estado(), kIdle);
}

void TestPlaca::closingTheWindowTellsNothing()
{
    BoardSimulator board(withDump(buildConfigString(boardB())));
    connectTo(board);
    tickTimes(1);
    ModalCatcher catcher;
    // Destroys the window with the port still open: its destructor has to close the port without
    // treating that as a loss. The catcher is declared earlier so that it would record a message
    // shown on the way.
    f.reset();
    QVERIFY(board.waitForToolClosed());
    QCOMPARE(catcher.count(), 0);
}

// Creates the QApplication that the widgets need and runs the slots. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestPlaca)
#include "tst_placa.moc"
