// SPDX-License-Identifier: GPL-3.0-or-later
// The whole work with the keyboard alone, as a blind user does it: connect,
// hear that the board is being read, edit every setting, play the beep,
// write, and answer the message, on a simulated board. Every user action is
// a key sent through the window system to whatever has the focus.
#undef QT_NO_CAST_FROM_ASCII
#include "config/boardcopy.h"
#include "config/configstring.h"
#include "link/boardcommands.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ownhome.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include <functional>

namespace {

const QString kSent = "Configuração enviada com sucesso para a placa controladora!";

QString focused()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

} // namespace

class TestTeclado : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useOwnTestHome(); }
    void init();
    void cleanup();

    void writeWithTheKeyboardAlone_data();
    void writeWithTheKeyboardAlone();

private:
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    // Tab to the next control, which must be this one.
    void tabTo(const char *control);

    std::unique_ptr<WindowFixture> f;
};

void TestTeclado::init()
{
    QDir(boardCopyFolder()).removeRecursively();
    f = std::make_unique<WindowFixture>();
}

void TestTeclado::cleanup()
{
    f.reset();
    QDir(boardCopyFolder()).removeRecursively();
}

void TestTeclado::key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(f->frm().windowHandle(), Qt::Key(key), modifiers);
}

void TestTeclado::type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(f->frm().windowHandle(), c.toLatin1());
}

void TestTeclado::tabTo(const char *control)
{
    key(Qt::Key_Tab);
    QCOMPARE(focused(), QString::fromLatin1(control));
}

void TestTeclado::writeWithTheKeyboardAlone_data()
{
    QTest::addColumn<bool>("chooser"); // two ports: the board's is chosen in the port chooser
    QTest::newRow("one port") << false;
    QTest::newRow("two ports, chosen in the chooser") << true;
}

void TestTeclado::writeWithTheKeyboardAlone()
{
    QFETCH(bool, chooser);

    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    const QString listing = chooser ? board.portPath() + ",/dev/ttyZUNRO9" : board.portPath();
    TfrmPrincipal &w = f->frm();
    w.setPortListing([listing] { return listing; });
    // The wait ends on a tick: none comes until the test has heard "Lendo
    // dados ...".
    w.setTickIntervalForTests(24 * 3600 * 1000);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE(focused(), QStringLiteral("Button1"));

    // "1. Conectar"; with two ports, Down chooses the first and Return
    // presses "OK", and the window manager gives the main window back the
    // keyboard.
    QStringList chooserWindows;
    {
        ModalCatcher catcher([&w, &chooserWindows](QWidget *modal) {
            chooserWindows << modal->objectName();
            QTest::keyClick(modal->windowHandle(), Qt::Key_Down);
            QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
            if (modal->isVisible())
                ModalCatcher::answer(modal);
            QApplication::setActiveWindow(&w);
        });
        key(Qt::Key_Space);
        QCOMPARE(chooserWindows, chooser ? QStringList{"TForm1"} : QStringList{});
    }
    QVERIFY(board.waitForOpenCount(1));
    // The focus is on the waiting text, which a screen reader reads.
    QTRY_COMPARE(focused(), QStringLiteral("Label12"));
    QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
             QStringLiteral("Lendo dados ..."));
    QVERIFY(!f->find("Button1")->isEnabled());

    // The board's dump is taken: the focus goes on to the first setting.
    w.setTickIntervalForTests(20);
    QTRY_VERIFY(f->find("Button3")->isEnabled());
    QTRY_COMPARE(focused(), QStringLiteral("chkBeacon"));
    QCOMPARE(w.MontarStringConfig(), BoardSimulator::defaultDump());

    // Tab from one control to the next, in the window's order, and the
    // keys each gets: every setting changed, and the beep played.
    struct Step
    {
        const char *control;
        QList<QKeyCombination> keys;
        QString typed;
        std::function<void(ConfigPlaca &)> sets;
    };
    const QKeyCombination selectAll = Qt::CTRL | Qt::Key_A;
    const QList<Step> steps = {
        {"chkBeacon", {Qt::Key_Space}, {}, [](ConfigPlaca &c) { c.beacon = false; }},
        {"edtIndicativo", {selectAll}, "PY2XYZ", [](ConfigPlaca &c) { c.indicativo = "PY2XYZ"; }},
        {"edtBeaconIntervalo", QList<QKeyCombination>(5, Qt::Key_Up), {}, [](ConfigPlaca &c) { c.beaconIntervalo = 15; }},
        {"beep", {Qt::Key_Down}, {}, [](ConfigPlaca &c) { c.beep = 2; }},
        {"Button2", {Qt::Key_Space}, {}, {}},
        {"senha", {selectAll}, "1234", [](ConfigPlaca &c) { c.senha = "1234"; }},
        {"cmbCOSRX", {Qt::Key_Down}, {}, [](ConfigPlaca &c) { c.cosRx = 1; }},
        {"cmbCOSLINK", {Qt::Key_End}, {}, [](ConfigPlaca &c) { c.cosLink = 2; }},
        {"edtTempoMaxTX", {Qt::Key_Up, Qt::Key_Up}, {}, [](ConfigPlaca &c) { c.tempoMaxTx = 5; }},
        {"edtTolerancia", {selectAll}, "250", [](ConfigPlaca &c) { c.tolerancia = "250"; }},
        {"edtCooler", {Qt::Key_Home}, {}, [](ConfigPlaca &c) { c.cooler = 0; }},
        {"beepnolink", {Qt::Key_Space}, {}, [](ConfigPlaca &c) { c.beepNoLink = true; }},
        {"beepRotativo", {Qt::Key_Space}, {}, [](ConfigPlaca &c) { c.beepRotativo = true; }},
        {"desabilitado", {}, {}, {}},
        {"Button3", {}, {}, {}},
    };
    ConfigPlaca wanted;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        if (i > 0)
            tabTo(step.control);
        QCOMPARE(focused(), QString::fromLatin1(step.control));
        for (const QKeyCombination k : step.keys)
            key(k.key(), k.keyboardModifiers());
        type(step.typed);
        if (step.sets)
            step.sets(wanted);
    }
    // "tocar" played the beep chosen a step before.
    QVERIFY(board.waitForReceived(comandoTocarBeep(2).size()));
    QCOMPARE(board.received(), comandoTocarBeep(2));
    QCOMPARE(w.lerControles(), wanted);

    // "6. Gravar Novas Configs Na Placa", and the answer closed with Return.
    QStringList told;
    {
        ModalCatcher catcher([&w, &told](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                told << box->text();
            QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
            if (modal->isVisible())
                ModalCatcher::answer(modal);
            QApplication::setActiveWindow(&w);
        });
        board.clearReceived();
        key(Qt::Key_Space);
        QVERIFY(board.waitForReceived(TamanhoStringConfig));
        QCOMPARE(board.received(), buildConfigString(wanted));
        QTRY_COMPARE(told, QStringList{kSent});
    }
    // Back where the write began, ready for the next.
    QTRY_COMPARE(focused(), QStringLiteral("Button3"));
    QVERIFY(f->find("Button3")->isEnabled());
}

QTEST_MAIN(TestTeclado)
#include "tst_teclado.moc"
