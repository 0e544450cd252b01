// SPDX-License-Identifier: GPL-3.0-or-later
#undef QT_NO_CAST_FROM_ASCII
#include "config/configfields.h"
#include "config/configstring.h"
#include "app/errorreport.h"
#include "app/languagechoice.h"
#include "tests/app/modalcatcher.h"
#include "app/programa.h"
#include "app/spinbutton.h"
#include "app/typedlimitedit.h"
#include "tests/app/windowfixture.h"
#include "tests/support/ownhome.h"
#include "tests/support/testdata.h"
#include "app/logview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

namespace {


// Receives the addresses that the window asks the system to open.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this slot by its name, "open", so it has to stay a slot with one QUrl
    // parameter in a Q_OBJECT class.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestFrmPrincipal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The copies' folder and the recent addresses go to the test locations.
    void initTestCase() { useOwnTestHome(); }
    // QtTest calls init and cleanup around each test function and around each row of a data table.
    // Every row therefore starts with new windows at their defaults, and nothing a row sets can
    // reach the next one.
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() { f.reset(); }

    void stateAtStart();
    void frame();
    void menu();
    void languageChoice();
    void keyboard_data();
    void keyboard();
    void tabOrder_data();
    void tabOrder();
    void labelsNameTheirControls();
    void controlsAgreeWithTheDescription();
    void spinButtonFindsItsEditByName();
    void spinRules_data();
    void spinRules();
    void spinKeys_data();
    void spinKeys();
    void wheelNeedsFocus_data();
    void wheelNeedsFocus();
    void listRules_data();
    void listRules();
    void typingLimits_data();
    void typingLimits();
    void buildReadsTheControls();
    void applyThenBuildRoundTrip_data();
    void applyThenBuildRoundTrip();
    void failingApplyChangesNothing();
    void errorReportLetsTheProgramGoOn();
    void aboutIsModalAndCentred();
    void webLinkOpensTheMakersSite();
    void closingTheMainWindowEndsTheProgram();

private:
    QString text(const char *edit) { return f->find<QLineEdit>(edit)->text(); }
    // Made by init and dropped by cleanup, so it is null outside a running test. languageChoice
    // also replaces it halfway, so pointers taken from the old windows do not outlive that step.
    std::unique_ptr<WindowFixture> f;
};

void TestFrmPrincipal::stateAtStart()
{
    f->frm().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f->frm()));

    // The position is read once the window system has exposed the window, when the placing has
    // taken effect.
    QCOMPARE(f->frm().pos(), QPoint(100, 30));
    QCOMPARE(f->frm().windowTitle(), QStringLiteral("Controladora de Repetidora Modelo NORVEK - ZUNRO"));
    QCOMPARE(f->find<LogView>("Memo1")->toPlainText(), QString());
    // The log's cells in a monospaced face of the design's 13 pixels, whatever
    // "Courier" is on this machine.
    const QFontInfo cells(f->find<LogView>("Memo1")->cellFont());
    // QFontInfo describes the face that was really matched, while the QFont would just repeat what
    // was asked for. A missing "Courier" replaced by a proportional face would fail here.
    QVERIFY2(cells.fixedPitch(), qPrintable(cells.family()));
    QCOMPARE(cells.pixelSize(), 13);
    QVERIFY(f->find<QPushButton>("Button1")->isEnabled());
    QVERIFY(!f->find<QPushButton>("Button3")->isEnabled());
    // isHidden asks whether the widget itself is hidden. !isVisible would also hold for a widget
    // whose parent is not shown, and so would prove less.
    QVERIFY(f->find<QLabel>("Label12")->isHidden());
    QVERIFY(f->find<QWidget>("Memo2")->isHidden());
    // The interval is already set while the timer stands still, so starting it needs no further
    // set-up to tick once a second.
    QVERIFY(!f->frm().timer1().isActive());
    QCOMPARE(f->frm().timer1().interval(), 1000);
    QVERIFY(!f->frm().lazSerial1().isActive());
    QVERIFY(f->windows->Form1.isHidden());
    QVERIFY(f->windows->frmSobre.isHidden());

    // Every setting at the board's default, as the controls show it.
    QCOMPARE(text("edtIndicativo"), QStringLiteral("N0CALL"));
    QVERIFY(f->find<QCheckBox>("chkBeacon")->isChecked());
    QCOMPARE(text("edtBeaconIntervalo"), QStringLiteral("10"));
    QCOMPARE(f->find<QComboBox>("beep")->currentText(), QStringLiteral("Beep 1"));
    QCOMPARE(f->find<QComboBox>("cmbCOSRX")->currentText(), QStringLiteral("LOW (0) quando ativo (padrão)"));
    QCOMPARE(f->find<QComboBox>("cmbCOSLINK")->currentText(), QStringLiteral("LOW (0) quando ativo (padrão)"));
    QCOMPARE(text("edtTempoMaxTX"), QStringLiteral("3"));
    QCOMPARE(text("edtTolerancia"), QStringLiteral("500"));
    QCOMPARE(text("edtCooler"), QStringLiteral("30"));
    QCOMPARE(text("senha"), QStringLiteral("8351"));
    QVERIFY(!f->find<QCheckBox>("beepnolink")->isChecked());
    QVERIFY(!f->find<QCheckBox>("beepRotativo")->isChecked());
    QVERIFY(!f->find<QCheckBox>("desabilitado")->isChecked());
    // The whole structure is compared as well as the single texts above, so a setting that has no
    // line of its own here is still held to its default.
    QCOMPARE(f->frm().lerControles(), ConfigPlaca{});

    // The lists hold their items in index order.
    QComboBox *beep = f->find<QComboBox>("beep");
    // Item 0 is "Sem Beep" and items 1 to 20 are the beeps, 21 in all. The index is therefore the
    // number kept in the configuration: beep 5 is the item "Beep 5", and inserting an item would
    // shift what is read from the list.
    QCOMPARE(beep->count(), 21);
    QCOMPARE(beep->itemText(0), QStringLiteral("Sem Beep"));
    for (int n = 1; n <= 20; ++n)
        QCOMPARE(beep->itemText(n), QStringLiteral("Beep %1").arg(n));
    QCOMPARE(f->find<QComboBox>("cmbCOSRX")->itemText(2), QStringLiteral("VOX - Detecção de Áudio"));
    QCOMPARE(f->find<QComboBox>("cmbCOSLINK")->itemText(2), QStringLiteral("DESATIVADO"));
    QVERIFY(!beep->isEditable());

    // Captions.
    QCOMPARE(f->find<QPushButton>("Button1")->text(), QStringLiteral("1. Conectar"));
    QCOMPARE(f->find<QPushButton>("Button3")->text(), QStringLiteral("6. Gravar Novas Configs Na Placa"));
    QCOMPARE(f->find<QPushButton>("Button2")->text(), QStringLiteral("tocar"));
    QCOMPARE(f->find<QLabel>("Label12")->text(), QStringLiteral("Lendo dados ..."));
    QCOMPARE(f->find<QLabel>("Label8")->text(), QStringLiteral("WWW.ZUNRO.EXAMPLE"));
}

void TestFrmPrincipal::frame()
{
    TfrmPrincipal &w = f->frm();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Equal minimum and maximum sizes are what makes the frame fixed; the missing maximize button
    // below goes with it.
    QVERIFY(w.minimumSize() == w.maximumSize());
    QCOMPARE(w.centralWidget()->size(), QSize(780, 566));
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // Every visible control lies inside the window and, but for the status
    // label over the debug heading, overlaps no other control of its parent.
    const auto parents = QList<QWidget *>{w.centralWidget(), f->find("GroupBox1"), f->find("GroupBox2"),
                                         f->find("GroupBox3"), f->find("GroupBox4")};
    for (QWidget *parent : parents) {
        QList<QWidget *> shown;
        // A child's geometry is given in its parent's coordinates, so rectangles can be compared
        // among siblings only. That is why each group box is walked by itself and just its direct
        // children are taken.
        for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden children are left out, among them Label12, which is hidden at start. Its
            // intended overlap is checked after the loop.
            if (child->isHidden() || child->inherits("QMenuBar"))
                continue;
            QVERIFY2(parent->rect().contains(child->geometry()), qPrintable(child->objectName()));
            for (QWidget *other : std::as_const(shown))
                QVERIFY2(!child->geometry().intersects(other->geometry()),
                         qPrintable(child->objectName() + QLatin1String(" over ") + other->objectName()));
            // A child joins the list after its own checks, so it is never compared with itself and
            // each pair of siblings is tested once.
            shown << child;
        }
    }
    const QRect label11 = f->find("Label11")->geometry();
    // The geometries are valid although Label12 is hidden. This holds the one wanted overlap in
    // place: the status label has to cover the heading when it appears.
    QVERIFY(label11.intersects(f->find("Label12")->geometry()));
}

namespace {

// The Alt letters of a menu's items: each one at most once.
QStringList mnemonicClashes(const QList<QAction *> &actions)
{
    QStringList clashes;
    QHash<QKeySequence, QString> taken;
    for (const QAction *action : actions) {
        // The result is a whole key sequence, such as Alt+P for "&Placa", and it is empty for a
        // text without an ampersand, such as "Sobre", or for a separator.
        const QKeySequence letter = QKeySequence::mnemonic(action->text());
        if (letter.isEmpty())
            continue;
        if (taken.contains(letter))
            clashes << taken.value(letter) + QStringLiteral(" / ") + action->text();
        // The later item replaces the earlier one under the same letter. With three items A, B and
        // C on one letter the list gets "A / B" and then "B / C", so no clash is lost.
        taken.insert(letter, action->text());
    }
    return clashes;
}

} // namespace

// The menu's own captions stay as they are, without an Alt letter; what was
// added to it has letters that do not clash, and loading and saving have
// the usual shortcuts.
void TestFrmPrincipal::menu()
{
    QMenuBar *bar = f->frm().menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    // The texts are compared with their ampersands, so moving an Alt letter fails here even when
    // it clashes with nothing.
    const QList<QAction *> top = bar->actions();
    QCOMPARE(top.size(), 4);
    QCOMPARE(top.at(0)->text(), QStringLiteral("Configurações da Placa"));
    QCOMPARE(top.at(1)->text(), QStringLiteral("&Placa"));
    QCOMPARE(top.at(2)->text(), QStringLiteral("&Idioma"));
    QCOMPARE(top.at(3)->text(), QStringLiteral("Sobre"));
    const QList<QAction *> sub = top.at(0)->menu()->actions();
    QCOMPARE(sub.size(), 3);
    QCOMPARE(sub.at(0)->text(), QStringLiteral("Carregar de Arquivo"));
    QCOMPARE(sub.at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(sub.at(1)->text(), QStringLiteral("Salvar em Arquivo"));
    QCOMPARE(sub.at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(sub.at(2)->text(), QStringLiteral("&Abrir cópias da placa..."));
    const QList<QAction *> placa = top.at(1)->menu()->actions();
    QCOMPARE(placa.size(), 6);
    QCOMPARE(placa.at(0)->text(), QStringLiteral("&Conectar pela rede..."));
    QCOMPARE(placa.at(1)->text(), QStringLiteral("&Repetidoras..."));
    QCOMPARE(placa.at(2)->text(), QStringLiteral("&Desconectar"));
    QCOMPARE(placa.at(3)->text(), QStringLiteral("Con&ferir a placa"));
    QVERIFY(placa.at(4)->isSeparator());
    QCOMPARE(placa.at(5)->text(), QStringLiteral("Cer&tificado deste computador..."));
    // Each language by its own name, and the system's choice first.
    const QList<QAction *> idioma = top.at(2)->menu()->actions();
    QCOMPARE(idioma.size(), 4);
    QCOMPARE(idioma.at(0)->text(), QStringLiteral("&Seguir o sistema"));
    QVERIFY(idioma.at(1)->isSeparator());
    QCOMPARE(idioma.at(2)->text(), QStringLiteral("&Português"));
    QCOMPARE(idioma.at(3)->text(), QStringLiteral("&English"));
    // The first two entries of the first menu are skipped because they carry Ctrl+O and Ctrl+S.
    // For the others an added shortcut would fail here, and the message names the entry.
    for (QAction *action : sub.mid(2) + placa + idioma + top)
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));

    // The menu is created without a parent, so the unique_ptr is its only owner and deletes it at
    // the end of the test.
    std::unique_ptr<QMenu> log(f->find<LogView>("Memo1")->createContextMenu(nullptr));
    // Letters need to differ within one menu only, so each list is checked by itself. "&Conectar
    // pela rede..." and an entry with C in another menu would not count as a clash.
    for (const QList<QAction *> &items : {top, sub, placa, idioma, log->actions()})
        QCOMPARE(mnemonicClashes(items), QStringList());
}

// "Idioma" keeps the choice for the next start, says so in the language
// chosen when the window's language changes with it, and a new window shows
// the choice checked. The tests run with the system in Portuguese.
void TestFrmPrincipal::languageChoice()
{
    // A failed QCOMPARE returns from the function at once. The guard puts the stored choice back
    // on that path too, so the tests that follow do not start in another language.
    const auto guard = qScopeGuard([] { setChosenLanguage(std::nullopt); });
    // The lambda goes through this to f each time it is called, so after f is replaced it reads
    // the new window. All checked entries are listed, which means that two checked at once would
    // fail as well.
    const auto checked = [this] {
        QStringList names;
        for (const char *name : {"actionLanguageSystem", "actionLanguagePortuguese", "actionLanguageEnglish"})
            if (f->find<QAction>(name)->isChecked())
                names << QLatin1String(name);
        return names;
    };
    QCOMPARE(checked(), QStringList{QStringLiteral("actionLanguageSystem")});

    // The order of the steps matters, since each starts from the choice the one before left. The
    // window itself stays in Portuguese throughout, yet the second step still has a message,
    // because the choice before it was English. The third goes from Portuguese to a system in
    // Portuguese, so the language stays the same.
    const struct
    {
        const char *entry;
        std::optional<Language> kept;
        QStringList told;
    } steps[] = {
        {"actionLanguageEnglish", Language::English,
         {QStringLiteral("The new language takes effect the next time the program is opened.")}},
        {"actionLanguagePortuguese", Language::Portuguese,
         {QStringLiteral("O novo idioma vale a partir da próxima vez que o programa for aberto.")}},
        // The system speaks Portuguese too: nothing changes, nothing is said.
        {"actionLanguageSystem", std::nullopt, {}},
    };
    for (const auto &step : steps) {
        // A new catcher for each step, so its texts are those of this step alone. An empty list in
        // the table then means that no window came up.
        ModalCatcher catcher;
        press(f->frm(), step.entry);
        QCOMPARE(catcher.texts(), step.told);
        // An empty optional stands for following the system. It is a different stored value from
        // Language::Portuguese, even where both give the same language.
        QCOMPARE(chosenLanguage(), step.kept);
        QCOMPARE(checked(), QStringList{QLatin1String(step.entry)});
    }

    ModalCatcher catcher;
    // The steps ended on the system's choice, so English is a change again and brings one message.
    press(f->frm(), "actionLanguageEnglish");
    QCOMPARE(catcher.count(), 1);
    // The new windows are built before the old ones are destroyed, so for a moment both exist.
    // They read the stored choice as a new start of the program would.
    f = std::make_unique<WindowFixture>();
    QCOMPARE(checked(), QStringList{QStringLiteral("actionLanguageEnglish")});
}

void TestFrmPrincipal::keyboard_data()
{
    QTest::addColumn<QString>("focus"); // the control that has the focus
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QString>("window"); // the modal window that the keys bring

    using K = QList<QKeyCombination>;
    // Ctrl+O and Ctrl+S are single shortcuts. The Alt rows are sequences: Alt+P opens a menu, and
    // the plain keys after it act inside that menu.
    QTest::newRow("Ctrl+O loads") << "Button1" << K{Qt::CTRL | Qt::Key_O} << "OpenDialog1";
    QTest::newRow("Ctrl+O from the callsign's edit") << "edtIndicativo" << K{Qt::CTRL | Qt::Key_O} << "OpenDialog1";
    QTest::newRow("Ctrl+S saves") << "cmbCOSRX" << K{Qt::CTRL | Qt::Key_S} << "SaveDialog1";
    QTest::newRow("Alt+P, C connects by network")
        << "Button1" << K{Qt::ALT | Qt::Key_P, QKeyCombination(Qt::Key_C)} << "NetworkAddressDialog";
    // The first menu has no Alt letter of its own, so it is reached by opening its neighbour with
    // Alt+P and going Left; A then picks "&Abrir cópias da placa...".
    QTest::newRow("Alt+P, Left to the first menu, A opens the copies")
        << "edtCooler" << K{Qt::ALT | Qt::Key_P, QKeyCombination(Qt::Key_Left), QKeyCombination(Qt::Key_A)}
        << "copiesDialog";
}

// The keys reach the window's commands from wherever the focus is; the
// dialogs they open are cancelled.
void TestFrmPrincipal::keyboard()
{
    QFETCH(QString, focus);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, window);

    f->frm().show();
    QApplication::setActiveWindow(&f->frm());
    // hasFocus is true only in the active window, so the activation has to be waited for before
    // the focus is set and checked.
    QVERIFY(QTest::qWaitForWindowActive(&f->frm()));
    QWidget *start = f->find(qPrintable(focus));
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());

    ModalCatcher catcher;
    for (const QKeyCombination key : keys) {
        // The target is looked up again for each key. After Alt+P the open menu takes the keys, so
        // C has to go to the popup; sent to the widget that had the focus, it would not reach the
        // menu.
        QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                        : QApplication::focusWidget();
        QVERIFY(to);
        QTest::keyClick(to, key.key(), key.keyboardModifiers());
    }
    // Exactly one window is allowed: a key that brings the right dialog and then a second one
    // fails as well.
    QTRY_COMPARE(catcher.windows(), QStringList{window});
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TestFrmPrincipal::tabOrder_data()
{
    QTest::addColumn<bool>("waiting");   // "Lendo dados ..." shown, "1. Conectar" off
    QTest::addColumn<bool>("connected"); // "6. Gravar..." on, "1. Conectar" off
    QTest::addColumn<QStringList>("expected");

    // The top row from the left, the left column from the top, then the log.
    const QStringList settings = {
        "chkBeacon", "edtIndicativo", "edtBeaconIntervalo", "beep", "Button2", "senha", "cmbCOSRX", "cmbCOSLINK",
        "edtTempoMaxTX", "edtTolerancia", "edtCooler", "beepnolink", "beepRotativo", "desabilitado",
    };
    // The three rows differ at the buttons and the status label. At start "1. Conectar" leads;
    // while waiting it drops out and Label12 comes in; when connected Button3 comes in after the
    // settings. The settings keep their order in all three.
    QTest::newRow("at start") << false << false
                              << QStringList{"Button1", "Image1", "Image2"} + settings + QStringList{"Label8", "Memo1"};
    QTest::newRow("waiting for the board")
        << true << false << QStringList{"Image1", "Image2", "Label12"} + settings + QStringList{"Label8", "Memo1"};
    QTest::newRow("connected") << false << true
                               << QStringList{"Image1", "Image2"} + settings
            + QStringList{"Button3", "Label8", "Memo1"};
}

// Tab and Shift+Tab as the keyboard sends them, through the window system,
// round the whole window: every control that can take the focus, once, in
// the order of the layout; disabled ones are passed over.
void TestFrmPrincipal::tabOrder()
{
    QFETCH(bool, waiting);
    QFETCH(bool, connected);
    QFETCH(QStringList, expected);

    TfrmPrincipal &w = f->frm();
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focus starts on "1. Conectar".
    QTRY_COMPARE(QApplication::focusWidget(), f->find("Button1"));
    // The states are set on the controls directly, so the walk needs no connection and tests the
    // tab order alone.
    f->find("Label12")->setVisible(waiting);
    f->find("Button1")->setEnabled(!waiting && !connected);
    f->find("Button3")->setEnabled(connected);
    // Disabling the focused "1. Conectar" makes Qt move the focus on by itself, so the starting
    // point is set explicitly for every row.
    f->find(qPrintable(expected.first()))->setFocus();

    const auto walk = [&w, &expected](Qt::KeyboardModifiers modifiers) {
        // The starting control is noted before the first key, so the walk gives one name more than
        // there are controls, and the last name shows that the round closes.
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // The key goes to the native window rather than to a widget, so Qt itself finds the
            // receiver and moves the focus as it does for a real key.
            QTest::keyClick(w.windowHandle(), Qt::Key_Tab, modifiers);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    QCOMPARE(walk(Qt::NoModifier), expected + QStringList{expected.first()});
    QStringList backwards = expected;
    std::reverse(backwards.begin(), backwards.end());
    // Backwards the walk starts on the same control as forwards. For controls A, B, C the reversed
    // list C, B, A gets A in front, which gives A, C, B, A.
    backwards.prepend(expected.first());
    QCOMPARE(walk(Qt::ShiftModifier), backwards);
}

// Every setting of the description has its control in the window, named by
// its row, holding the row's range, length or items, so the command line and
// the window offer the same values; and the controls hold the defaults.
void TestFrmPrincipal::controlsAgreeWithTheDescription()
{
    for (const ConfigField &field : configFields) {
        const QString control = field.control.toString();
        QWidget *widget = f->find(qPrintable(control));
        // Each kind of setting fixes the class of its control. The qobject_cast gives null for
        // another class as well as for a missing widget, and the check after it stops the test
        // before the pointer is used.
        switch (field.kind) {
        case ConfigKind::Text:
        case ConfigKind::Digits: {
            auto *edit = qobject_cast<TypedLimitEdit *>(widget);
            QVERIFY2(edit, qPrintable(control));
            // typedMaxLength is compared, the limit for typing, not the line edit's own maxLength.
            // Text set by code may be longer, as typingLimits shows.
            QCOMPARE(edit->typedMaxLength(), field.maximum);
            QCOMPARE(edit->digitsOnly(), field.kind == ConfigKind::Digits);
            break;
        }
        case ConfigKind::Number: {
            // A number's row names the spin button, not the edit beside it, because the button
            // holds the range.
            auto *spin = qobject_cast<SpinButton *>(widget);
            QVERIFY2(spin, qPrintable(control));
            QCOMPARE(spin->minimum(), field.minimum);
            QCOMPARE(spin->maximum(), field.maximum);
            break;
        }
        case ConfigKind::List: {
            auto *combo = qobject_cast<QComboBox *>(widget);
            QVERIFY2(combo, qPrintable(control));
            // The counts are compared first, and a mismatch leaves the function, so the index into
            // field.items below stays in range.
            QCOMPARE(combo->count(), qsizetype(field.items.size()));
            for (int i = 0; i < combo->count(); ++i)
                QCOMPARE(combo->itemText(i), field.items[i].toString());
            break;
        }
        case ConfigKind::Flag:
            // A flag needs no more than a button that can be checked, so the common base class is
            // enough here.
            QVERIFY2(qobject_cast<QAbstractButton *>(widget), qPrintable(control));
            break;
        }
    }
    QCOMPARE(f->frm().settingsAsRead(), ConfigPlaca{});
}

// The window refuses to start with a spin button whose edit is misnamed in
// the design; this is the check it relies on.
void TestFrmPrincipal::spinButtonFindsItsEditByName()
{
    QWidget parent;
    auto *edit = new QLineEdit(&parent);
    edit->setObjectName(QStringLiteral("edtValor"));
    auto *spin = new SpinButton(&parent);
    spin->setAssociateName(QStringLiteral("edtValorr"));
    // A name that matches nothing gives false and leaves the associate null. The failed try does
    // no lasting harm: with the name put right, the same button binds below.
    QVERIFY(!spin->bindAssociate());
    QCOMPARE(spin->associate(), nullptr);
    spin->setAssociateName(QStringLiteral("edtValor"));
    QVERIFY(spin->bindAssociate());
    QCOMPARE(spin->associate(), edit);
    // In the real window each spin button has to have found its edit already, without a call to
    // bindAssociate from here.
    for (SpinButton *inWindow : f->frm().findChildren<SpinButton *>())
        QVERIFY2(inWindow->associate(), qPrintable(inWindow->objectName()));
}

void TestFrmPrincipal::labelsNameTheirControls()
{
    const QList<std::pair<const char *, const char *>> buddies = {
        {"edtIndicativoLabel", "edtIndicativo"}, {"edtBeaconIntervaloLabel", "edtBeaconIntervalo"},
        {"Label2", "cmbCOSRX"}, {"Label3", "cmbCOSLINK"}, {"Label4", "edtTempoMaxTX"},
        {"Label6", "edtTolerancia"}, {"Label9", "edtCooler"}, {"Label14", "senha"},
    };
    // The buddy is compared by pointer. It is what sends a label's Alt letter to the control and
    // lets assistive tools name the control by the label's text.
    for (const auto &[label, control] : buddies)
        QCOMPARE(f->find<QLabel>(label)->buddy(), f->find(control));
    QCOMPARE(f->find<QLabel>("edtIndicativoLabel")->text(), QStringLiteral("Indicativo"));
    QCOMPARE(f->find<QLabel>("Label6")->text(), QStringLiteral("Tolerância p/ Beep (ms)"));
    // The beep list is not among the buddies above, so it needs an accessible name of its own.
    QVERIFY(!f->find("beep")->accessibleName().isEmpty());
}

void TestFrmPrincipal::spinRules_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("write");      // written first, unless -1000
    QTest::addColumn<QString>("setText"); // then set as the edit's text, unless null
    QTest::addColumn<int>("steps");      // Up (+) or Down (-) keys in the edit
    QTest::addColumn<bool>("arrows");    // steps by the arrows instead of the keys
    QTest::addColumn<QString>("shown");  // before the read
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("shownAfterRead");

    // Minus 1000 means "write nothing". It lies outside all the values the rows write, the
    // smallest of which is -5.
    const int none = -1000;
    // A null QString means "leave the text alone". It is not the same as the empty text of the
    // last row, which is set on purpose.
    const QString same;
    QTest::newRow("interval stops at 30") << "UpDown1" << "edtBeaconIntervalo" << 29 << same << 3 << false << "30" << 30 << "30";
    QTest::newRow("interval stops at 3") << "UpDown1" << "edtBeaconIntervalo" << 4 << same << -3 << true << "3" << 3 << "3";
    QTest::newRow("max TX stops at 9") << "UpDown2" << "edtTempoMaxTX" << 8 << same << 4 << true << "9" << 9 << "9";
    QTest::newRow("max TX stops at 1") << "UpDown2" << "edtTempoMaxTX" << 2 << same << -2 << false << "1" << 1 << "1";
    QTest::newRow("cooler stops at 999") << "UpDown4" << "edtCooler" << 998 << same << 2 << false << "999" << 999 << "999";
    QTest::newRow("cooler stops at 0") << "UpDown4" << "edtCooler" << 1 << same << -5 << true << "0" << 0 << "0";
    // A written value is not limited at once: 45 stands in the edit until the read brings it to 30
    // and rewrites the text.
    QTest::newRow("write 45 shows 45, reading gives 30") << "UpDown1" << "edtBeaconIntervalo" << 45 << same << 0 << false << "45" << 30 << "30";
    QTest::newRow("write -5 shows and reads -5") << "UpDown4" << "edtCooler" << -5 << same << 0 << false << "-5" << -5 << "-5";
    // Stepping limits first and moves then: 45 becomes 30, and one step down gives 29. Moving
    // first would give 44, limited to 30.
    QTest::newRow("a step from 45 starts at the clamped 30") << "UpDown1" << "edtBeaconIntervalo" << 45 << same << -1 << false << "29" << 29 << "29";
    QTest::newRow("blank-padded digits are read") << "UpDown2" << "edtTempoMaxTX" << none << " 7\t" << 0 << false << " 7\t" << 7 << "7";
    // Twelve digits are more than a 32-bit int can hold, so the row also asks that the limit of
    // 999 comes out instead of an overflowed number.
    QTest::newRow("digits above the maximum are clamped") << "UpDown4" << "edtCooler" << none << "123456789012" << 0 << false << "123456789012" << 999 << "999";
    // Text that is no number is left standing, "1a" before and after the read, and the read gives
    // the last position, here the default 10.
    QTest::newRow("other text keeps the position") << "UpDown1" << "edtBeaconIntervalo" << none << "1a" << 0 << false << "1a" << 10 << "1a";
    QTest::newRow("empty text keeps the position") << "UpDown4" << "edtCooler" << none << "" << 0 << false << "" << 30 << "";
}

void TestFrmPrincipal::spinRules()
{
    QFETCH(QString, spin);
    QFETCH(QString, edit);
    QFETCH(int, write);
    QFETCH(QString, setText);
    QFETCH(int, steps);
    QFETCH(bool, arrows);
    QFETCH(QString, shown);
    QFETCH(int, read);
    QFETCH(QString, shownAfterRead);

    f->frm().show();
    auto *button = f->find<SpinButton>(qPrintable(spin));
    auto *line = f->find<QLineEdit>(qPrintable(edit));
    if (write != -1000)
        button->writePosition(write);
    // The test is isNull and not isEmpty, since the row with the empty text has to reach setText.
    if (!setText.isNull())
        line->setText(setText);
    const QList<QToolButton *> arrowButtons = button->findChildren<QToolButton *>();
    QCOMPARE(arrowButtons.size(), 2);
    for (int i = 0; i < std::abs(steps); ++i) {
        if (arrows) {
            // The up arrow is the first child and the down arrow the second. The next check
            // confirms this by the arrow's type, so a changed order fails there and not with a
            // puzzling value.
            QToolButton *arrow = arrowButtons.at(steps > 0 ? 0 : 1);
            QCOMPARE(arrow->arrowType(), steps > 0 ? Qt::UpArrow : Qt::DownArrow);
            QTest::mouseClick(arrow, Qt::LeftButton);
        } else {
            QTest::keyClick(line, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
    }
    QCOMPARE(line->text(), shown);
    // The order of these three checks matters, because reading may rewrite the edit. For " 7\t"
    // the text is first as set, the read gives 7, and the text is then "7".
    QCOMPARE(button->readPosition(), read);
    QCOMPARE(line->text(), shownAfterRead);
}

void TestFrmPrincipal::spinKeys_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("expected");

    const auto shift = [](Qt::Key key) { return Qt::SHIFT | key; };
    const auto plain = [](Qt::Key key) { return QKeyCombination(key); };
    QTest::newRow("up stops at 9") << "UpDown2" << "edtTempoMaxTX" << 8 << plain(Qt::Key_Up) << 3 << 9;
    QTest::newRow("down stops at 3") << "UpDown1" << "edtBeaconIntervalo" << 4 << plain(Qt::Key_Down) << 2 << 3;
    // A page is 10 on this range: 57 pages from 30 add 570 and give 600.
    QTest::newRow("cooler 30 to 600 in 57 pages") << "UpDown4" << "edtCooler" << 30 << plain(Qt::Key_PageUp) << 57 << 600;
    QTest::newRow("page up stops at 999") << "UpDown4" << "edtCooler" << 995 << plain(Qt::Key_PageUp) << 2 << 999;
    QTest::newRow("page down stops at 0") << "UpDown4" << "edtCooler" << 15 << plain(Qt::Key_PageDown) << 2 << 0;
    QTest::newRow("interval pages stop at 30") << "UpDown1" << "edtBeaconIntervalo" << 10 << plain(Qt::Key_PageUp) << 3 << 30;
    QTest::newRow("max TX page down stops at 1") << "UpDown2" << "edtTempoMaxTX" << 3 << plain(Qt::Key_PageDown) << 1 << 1;
    // With Shift a page is 100 here: six from 30 add 600 and give 630. From 950 one such page
    // would give 1050, so the next row ends at 999.
    QTest::newRow("cooler 30 to 630 in 6 shifted pages") << "UpDown4" << "edtCooler" << 30 << shift(Qt::Key_PageUp) << 6 << 630;
    QTest::newRow("shifted page up stops at 999") << "UpDown4" << "edtCooler" << 950 << shift(Qt::Key_PageUp) << 1 << 999;
    QTest::newRow("shifted page down stops at 0") << "UpDown4" << "edtCooler" << 150 << shift(Qt::Key_PageDown) << 2 << 0;
    // The interval runs from 3 to 30, a range of 27, where a page of 100 would always hit a bound.
    // With Shift the page is 10 there, so 10 becomes 20.
    QTest::newRow("a range of 27 pages by 10 with shift") << "UpDown1" << "edtBeaconIntervalo" << 10 << shift(Qt::Key_PageUp) << 1 << 20;
    // From 1 to 9 the range is 8, less than a page of 10, so one shifted page down from 9 lands on
    // the minimum.
    QTest::newRow("a range of 8 too, to its bound") << "UpDown2" << "edtTempoMaxTX" << 9 << shift(Qt::Key_PageDown) << 1 << 1;
    QTest::newRow("home goes to the minimum") << "UpDown4" << "edtCooler" << 600 << plain(Qt::Key_Home) << 1 << 0;
    QTest::newRow("end goes to the maximum") << "UpDown4" << "edtCooler" << 30 << plain(Qt::Key_End) << 1 << 999;
    QTest::newRow("home on the interval") << "UpDown1" << "edtBeaconIntervalo" << 20 << plain(Qt::Key_Home) << 1 << 3;
    QTest::newRow("end on max TX") << "UpDown2" << "edtTempoMaxTX" << 3 << plain(Qt::Key_End) << 1 << 9;
    QTest::newRow("home from a value out of range") << "UpDown1" << "edtBeaconIntervalo" << 45 << plain(Qt::Key_Home) << 1 << 3;
    QTest::newRow("end from a negative value") << "UpDown4" << "edtCooler" << -5 << plain(Qt::Key_End) << 1 << 999;
    // Home and End move the value only without a modifier. With Shift or Ctrl, the value has to
    // stay at 30.
    QTest::newRow("shift home selects, the value stays") << "UpDown4" << "edtCooler" << 30 << shift(Qt::Key_Home) << 1 << 30;
    QTest::newRow("ctrl end moves nothing") << "UpDown4" << "edtCooler" << 30 << (Qt::CTRL | Qt::Key_End) << 1 << 30;
}

void TestFrmPrincipal::spinKeys()
{
    QFETCH(QString, spin);
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(QKeyCombination, key);
    QFETCH(int, times);
    QFETCH(int, expected);

    f->frm().show();
    auto *button = f->find<SpinButton>(qPrintable(spin));
    auto *line = f->find<QLineEdit>(qPrintable(edit));
    button->writePosition(start);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(line, key.key(), key.keyboardModifiers());
    QCOMPARE(line->text(), QString::number(expected));
    // The text and the position are both checked, so a key that changed the edit without the
    // button's knowledge would fail.
    QCOMPARE(button->readPosition(), expected);
    // The edit takes no typing, which means the value changes through the button's key handling
    // and not through the edit's own.
    QVERIFY(line->isReadOnly());
}

void TestFrmPrincipal::wheelNeedsFocus_data()
{
    QTest::addColumn<QString>("control"); // the list or the spin's edit that holds the setting
    QTest::addColumn<bool>("overArrow");  // a spin's arrow rather than its edit is under the pointer
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("delta");       // a turn's angle: 120 a notch, negative down
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("expected");

    QTest::newRow("COR list, unfocused") << "cmbCOSRX" << false << false << 0 << -120 << 1 << 0;
    QTest::newRow("COR list, focused") << "cmbCOSRX" << false << true << 0 << -120 << 1 << 1;
    // Three notches up from item 7 leave it at 7 here; in the focused row below they give 4, since
    // turning up goes towards the start of a list. On a spin, up raises the value.
    QTest::newRow("beep list, unfocused") << "beep" << false << false << 7 << 120 << 3 << 7;
    QTest::newRow("beep list, focused") << "beep" << false << true << 7 << 120 << 3 << 4;
    QTest::newRow("cooler's edit, unfocused") << "edtCooler" << false << false << 30 << 120 << 3 << 30;
    QTest::newRow("cooler's edit, focused, one a notch") << "edtCooler" << false << true << 30 << 120 << 3 << 33;
    QTest::newRow("interval's edit, focused, down") << "edtBeaconIntervalo" << false << true << 10 << -120 << 2 << 8;
    QTest::newRow("arrows, unfocused") << "edtTempoMaxTX" << true << false << 5 << 120 << 2 << 5;
    QTest::newRow("arrows, edit focused, stops at 9") << "edtTempoMaxTX" << true << true << 8 << 120 << 3 << 9;
    QTest::newRow("arrows, edit focused, stops at 3") << "edtBeaconIntervalo" << true << true << 4 << -120 << 4 << 3;
    // Angles add up until they make a notch of 120. Three turns of 60 are 180: one step, from 30
    // to 31, with 60 left over.
    QTest::newRow("two half notches make one step") << "edtCooler" << false << true << 30 << 60 << 3 << 31;
}

// The wheel changes a setting only on the control that has the focus;
// elsewhere it is left unaccepted, which Qt passes on to the parent.
void TestFrmPrincipal::wheelNeedsFocus()
{
    QFETCH(QString, control);
    QFETCH(bool, overArrow);
    QFETCH(bool, focused);
    QFETCH(int, start);
    QFETCH(int, delta);
    QFETCH(int, times);
    QFETCH(int, expected);

    f->frm().show();
    QApplication::setActiveWindow(&f->frm());
    QVERIFY(QTest::qWaitForWindowActive(&f->frm()));
    QWidget *setting = f->find(qPrintable(control));
    auto *list = qobject_cast<QComboBox *>(setting);
    SpinButton *spin = nullptr;
    for (SpinButton *s : f->frm().findChildren<SpinButton *>()) {
        // The rows name the edit, since it has the focus and shows the value. The spin button is
        // found backwards, by the name of the edit it is bound to.
        if (s->associateName() == control)
            spin = s;
    }
    // Exactly one of the two is used from here on: for a list spin stays null, for an edit list is
    // null.
    QVERIFY(list || spin);
    if (list)
        list->setCurrentIndex(start);
    else
        spin->writePosition(start);
    // The unfocused rows put the focus on "1. Conectar" and not nowhere, so the wheel is tried
    // while another control of the same window really has it.
    QWidget *focus = focused ? setting : f->find("Button1");
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());
    // The wheel alone never gives the focus.
    QCOMPARE(setting->focusPolicy() & Qt::WheelFocus, Qt::StrongFocus);

    // Up is arrow 0 and down is arrow 1, as in spinRules. value gives null for a missing arrow,
    // which the next check reports, where at would stop the program.
    QWidget *target = overArrow ? spin->findChildren<QToolButton *>().value(delta > 0 ? 0 : 1) : setting;
    QVERIFY(target);
    for (int i = 0; i < times; ++i) {
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The event goes straight to the target, whatever lies under the real pointer. A new one
        // is built for each turn, so the accepted mark of the turn before is not carried over.
        QApplication::sendEvent(target, &wheel);
        // With the focus every turn is accepted, also one that changes nothing: at the bound, as
        // in 8, 9, 9, 9, or a first half notch. It must not scroll something else instead.
        QCOMPARE(wheel.isAccepted(), focused);
    }
    QCOMPARE(list ? list->currentIndex() : spin->readPosition(), expected);
    QCOMPARE(setting->hasFocus(), focused);
}

void TestFrmPrincipal::listRules_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("beep");
    QTest::addColumn<int>("cosRx");
    QTest::addColumn<QString>("beepText");

    // The lists start from a configuration with Beep 5 and VOX.
    const auto lists = [](int beep, int cosRx) {
        // The configuration is built as a string without going through the window, so it can carry
        // numbers that the lists have no item for, such as 21.
        return buildConfigString(with([=](ConfigPlaca &c) {
            c.beep = beep;
            c.cosRx = cosRx;
        }));
    };
    QTest::newRow("in range") << lists(20, 1) << 20 << 1 << "Beep 20";
    // Each list ignores a bad index by itself and keeps its selection: beep stays at 5 and COR RX
    // at 2, the values applied first.
    QTest::newRow("21 and 3 are ignored") << lists(21, 3) << 5 << 2 << "Beep 5";
    QTest::newRow("-2 is ignored") << lists(-2, 0) << 5 << 0 << "Beep 5";
    // Minus 1 is the one index outside the items that is taken: the combo box has then no
    // selection, and its text is empty.
    QTest::newRow("-1 clears the selection") << lists(-1, 0) << -1 << 0 << "";
}

void TestFrmPrincipal::listRules()
{
    QFETCH(QByteArray, config);
    QFETCH(int, beep);
    QFETCH(int, cosRx);
    QFETCH(QString, beepText);

    f->frm().AplicarStringConfig(buildConfigString(with([](ConfigPlaca &c) {
        c.beep = 5;
        c.cosRx = 2;
    })));
    // The second configuration is laid over the first, so a kept 5 or 2 can be told from a default
    // that was merely never changed.
    f->frm().AplicarStringConfig(config);
    QCOMPARE(f->find<QComboBox>("beep")->currentText(), beepText);
    const ConfigPlaca read = f->frm().lerControles();
    QCOMPARE(read.beep, beep);
    QCOMPARE(read.cosRx, cosRx);
    // The cleared selection has to come back out as -1 in the built string as well, and not as
    // item 0, "Sem Beep".
    if (beep == -1)
        QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(with([](ConfigPlaca &c) { c.beep = -1; })));
}

void TestFrmPrincipal::typingLimits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("setByCode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // The tenth character is the q, so the 1 and 2 after it are refused. Hyphen and slash are
    // allowed, and small letters stay small in the edit.
    QTest::newRow("callsign stops at 10, any characters") << "edtIndicativo" << "" << "py2-abc/pq12" << "py2-abc/pq";
    // Refused characters take up no room: of "1a2 3.456" the digits 1, 2, 3 and 4 go in, and 5 and
    // 6 come too late.
    QTest::newRow("password takes four digits only") << "senha" << "" << "1a2 3.456" << "1234";
    QTest::newRow("tolerance takes four digits only") << "edtTolerancia" << "" << "-75x0012" << "7500";
    QTest::newRow("code sets any text") << "senha" << "ab12" << "" << "ab12";
    // Four backspaces clear the text set by code. Typing then follows the rules again: the x is
    // refused, and 5, 6 and 7 find the edit full.
    QTest::newRow("back within the limits, they hold again") << "senha" << "ab12" << "\b\b\b\b1x234567" << "1234";
    // Five characters are one above the limit. Backspace has to work all the same, or such a text
    // could not be brought back within it.
    QTest::newRow("deleting is allowed beyond the limits") << "edtTolerancia" << "12345" << "\b" << "1234";
}

void TestFrmPrincipal::typingLimits()
{
    QFETCH(QString, edit);
    QFETCH(QString, setByCode);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    f->frm().show();
    auto *line = f->find<QLineEdit>(qPrintable(edit));
    line->setText(setByCode);
    line->setFocus();
    // The cursor goes to the end without selecting, so the typed keys add to the text set by code
    // and a backspace takes its last character.
    line->end(false);
    for (QChar c : typed) {
        // The table writes a backspace as \b. It is sent as a key of its own, since it has to
        // delete and not arrive as a character.
        if (c == u'\b')
            QTest::keyClick(line, Qt::Key_Backspace);
        else
            QTest::keyClicks(line, QString(c));
    }
    QCOMPARE(line->text(), expected);
}

void TestFrmPrincipal::buildReadsTheControls()
{
    f->frm().show();
    auto *callsign = f->find<QLineEdit>("edtIndicativo");
    callsign->clear();
    QTest::keyClicks(callsign, QStringLiteral("test"));
    f->find<QCheckBox>("chkBeacon")->setChecked(false);
    // From the default 10, twenty-five steps would give 35; the interval stops at 30. The six
    // steps below take the longest transmission from 3 to 9, its maximum exactly.
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(f->find("edtBeaconIntervalo"), Qt::Key_Up);
    f->find<QComboBox>("beep")->setCurrentIndex(20);
    f->find<QComboBox>("cmbCOSRX")->setCurrentIndex(2);
    f->find<QComboBox>("cmbCOSLINK")->setCurrentIndex(1);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(f->find("edtTempoMaxTX"), Qt::Key_Up);
    auto *tolerance = f->find<QLineEdit>("edtTolerancia");
    // With the old 500 selected the typed digits replace it. Without the selection, 75 would be
    // added to it and run into the limit of four digits.
    tolerance->selectAll();
    QTest::keyClicks(tolerance, QStringLiteral("75"));
    f->find<SpinButton>("UpDown4")->writePosition(0);
    f->find<QCheckBox>("beepnolink")->setChecked(true);
    f->find<QCheckBox>("beepRotativo")->setChecked(true);

    // The string is compared with one built from the same settings directly, so this covers the
    // reading of each control and not the format, which both sides share.
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(secondExample()));
    // Only the string is in capitals.
    QCOMPARE(callsign->text(), QStringLiteral("test"));
}

void TestFrmPrincipal::applyThenBuildRoundTrip_data()
{
    QTest::addColumn<QByteArray>("applied");
    QTest::addColumn<QByteArray>("built");

    QTest::newRow("second example") << buildConfigString(secondExample()) << buildConfigString(secondExample());
    QTest::newRow("defaults over changed settings") << buildConfigString(ConfigPlaca{}) << buildConfigString(ConfigPlaca{});
    // Rows with one changed setting use this for both sides: the string applied, and the string
    // expected back, where the two may differ.
    const auto built = [](const std::function<void(ConfigPlaca &)> &change) {
        return buildConfigString(with(change));
    };
    // Lower-case letters in a string are not something the builder makes.
    QTest::newRow("blanks around the callsign go")
        << QByteArray(" n0call   ") + buildConfigString(ConfigPlaca{}).mid(10) << buildConfigString(ConfigPlaca{});
    QTest::newRow("tolerance 0050 comes back as 50")
        << built([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("0050"); })
        << built([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("50"); });
    // Applying puts 45 in the edit as it stands; building reads the position, which limits it to
    // 30. This is the same rule as in spinRules.
    QTest::newRow("interval 45 goes out as 30") << built([](ConfigPlaca &c) { c.beaconIntervalo = 45; })
                                               << built([](ConfigPlaca &c) { c.beaconIntervalo = 30; });
    // The list has no item 7, so it keeps what the test applied first, COR RX 1, and that value
    // goes out.
    QTest::newRow("COR RX 7 keeps the list") << built([](ConfigPlaca &c) { c.cosRx = 7; })
                                            << built([](ConfigPlaca &c) { c.cosRx = 1; });
    // Letters are refused only while typing. A configuration that already has them is passed on
    // unchanged, so writing the settings back does not alter a password.
    QTest::newRow("password letters are carried") << built([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("12ab"); })
                                                  << built([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("12ab"); });
    // The configuration itself is 32 bytes. Eight more are ignored when applied and are not sent
    // back.
    QTest::newRow("40 bytes") << buildConfigString(secondExample()) + "99999999" << buildConfigString(secondExample());
}

void TestFrmPrincipal::applyThenBuildRoundTrip()
{
    QFETCH(QByteArray, applied);
    QFETCH(QByteArray, built);
    // Start away from the defaults, with COR RX on HIGH.
    f->frm().AplicarStringConfig(
        buildConfigString(ConfigPlaca{"XYZ", 5, 15, 1, 1, 2, "0999", 111, "0000", true, true, true, false}));
    // It goes over settings that differ from the defaults, so a setting that applying skipped
    // would show in the string built next.
    f->frm().AplicarStringConfig(applied);
    QCOMPARE(f->frm().MontarStringConfig(), built);
}

void TestFrmPrincipal::failingApplyChangesNothing()
{
    f->frm().AplicarStringConfig(buildConfigString(secondExample()));
    // This is read through the controls after a good apply, so it is what the window holds and not
    // what the example says.
    const ConfigPlaca before = f->frm().lerControles();
    const QList<QByteArray> broken = {
        QByteArray(),
        buildConfigString(with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("05x0"); })),
        buildConfigString(ConfigPlaca{}).left(21),
    };
    // The broken strings fail in different ways: nothing at all, a tolerance that is no number,
    // and a string cut to 21 bytes, which still has a whole callsign at its start.
    for (const QByteArray &s : broken) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, f->frm().AplicarStringConfig(s));
        QCOMPARE(f->frm().lerControles(), before);
        // The callsign is the first part of the string, so applying piece by piece would already
        // have put N0CALL there for two of the three. TEST shows that nothing is written before
        // the whole string has been read.
        QCOMPARE(f->find<QLineEdit>("edtIndicativo")->text(), QStringLiteral("test").toUpper());
    }
}

void TestFrmPrincipal::errorReportLetsTheProgramGoOn()
{
    f->frm().show();
    f->frm().AplicarStringConfig(buildConfigString(secondExample()));
    ModalCatcher catcher;
    bool returned = false;
    // The failing call is run as a handler of the program would be: run catches the exception and
    // shows it, and the test goes on after it.
    ErrorReport::run([&] {
        f->frm().AplicarStringConfig(buildConfigString(with([](ConfigPlaca &c) { c.tolerancia = QByteArrayLiteral("05x0"); })));
        returned = true;
    });
    // The exception has to leave the handler at the failing call; the rest of the handler does not
    // run.
    QVERIFY(!returned);
    QCOMPARE(catcher.windows(), QStringList{QStringLiteral("errorReport")});
    // The message quotes the text that could not be read, so the user can see which value is at
    // fault.
    QCOMPARE(catcher.texts(), QStringList{QStringLiteral("\"05x0\" is an invalid integer")});
    // Back in the event loop, with the window as it was.
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(secondExample()));
    QVERIFY(f->frm().isVisible());
}

void TestFrmPrincipal::aboutIsModalAndCentred()
{
    TfrmPrincipal &w = f->frm();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window is moved away from its starting place before the first showing and again before
    // the second, so a box centred on the screen, or placed just once, would fail.
    w.move(300, 200);
    QAction *sobre = w.findChild<QAction *>(QStringLiteral("MenuItem1"));
    QVERIFY(sobre);

    // What each showing looked like: its credits and how far its centre lay
    // from the main window's.
    QStringList seen;
    QStringList versions;
    QString licence;
    QList<QPoint> offsets;
    QList<bool> modal;
    // Everything is measured while the box is open, for afterwards it is hidden and the main
    // window has moved. The results are kept in lists, one entry for each showing.
    ModalCatcher catcher([&](QWidget *shown) {
        auto *about = qobject_cast<TfrmSobre *>(shown);
        if (about) {
            seen << about->findChild<QLabel *>(QStringLiteral("Label2"))->text();
            const QLabel *version = about->findChild<QLabel *>(QStringLiteral("Label3"));
            // A missing or hidden label gives an empty text, which the comparison with the
            // expected version then reports.
            versions << (version && version->isVisible() ? version->text() : QString());
            const QLabel *licenceLabel = about->findChild<QLabel *>(QStringLiteral("lblLicenca"));
            if (licenceLabel && licenceLabel->isVisible())
                licence = licenceLabel->text();
            // The frames are compared, title bars included, as the user sees the windows.
            offsets << about->frameGeometry().center() - w.frameGeometry().center();
            modal << (about->windowModality() != Qt::NonModal);
        }
        ModalCatcher::answer(shown);
    });
    sobre->trigger();
    w.move(120, 60);
    sobre->trigger();
    QCOMPARE(catcher.count(), 2);
    // Two modal windows were caught and both passed the cast to the about box, so no other window
    // came in between.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(modal, QList<bool>({true, true}));
    // The centre of a rectangle of even size is rounded to a whole pixel, so the two may differ
    // slightly; 2 in all, across and down together, is let through.
    for (const QPoint &offset : std::as_const(offsets))
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    QCOMPARE(seen.at(0), seen.at(1));
    const QStringList lines = seen.at(0).split(QLatin1Char('\n'));
    // The count comes first, so that a shorter text fails here and the fixed indices below stay in
    // range.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(0), QStringLiteral("Placa Controladora Modelo NORVEK"));
    QCOMPARE(lines.at(4), QStringLiteral("acesse o website WWW.ZUNRO.EXAMPLE"));
    QCOMPARE(lines.at(5), QString());
    QCOMPARE(lines.at(9), QStringLiteral("DEUS SEJA LOUVADO!"));
    // The version comes from the build's project version.
    const QString version = QStringLiteral("Versão ") + QStringLiteral(ZUNRO_PROJECT_VERSION);
    QCOMPARE(versions, QStringList({version, version}));
    // The licence the program is shared under, as the package and the
    // sources name it.
    QVERIFY2(licence.contains(QLatin1String("GPL-3.0-or-later")), qPrintable(licence));
    QVERIFY(f->windows->frmSobre.isHidden());
}

void TestFrmPrincipal::webLinkOpensTheMakersSite()
{
    f->frm().show();
    UrlSink sink;
    // While the handler is set, http addresses go to the sink and no browser opens. The sink lives
    // on the stack, so the handler is taken off again before any check can leave the function.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &sink, "open");
    QTest::mouseClick(f->find("Label8"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Comparing the whole list also asks that one click opens the address once.
    QCOMPARE(sink.urls, QList<QUrl>{QUrl(Programa::siteFabricante())});
    QCOMPARE(f->frm().MontarStringConfig(), buildConfigString(ConfigPlaca{}));
}

void TestFrmPrincipal::closingTheMainWindowEndsTheProgram()
{
    f->frm().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f->frm()));
    // The timer fires once the loop is running. Closing the window before exec would ask for an
    // end that no loop is there to receive, and exec would then wait.
    QTimer::singleShot(0, &f->frm(), [this] { f->frm().close(); });
    // Should the event loop go on, this ends it with another code.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    // Zero can only come from the window's closing, as the other way out gives 1. The 5-second
    // timer is still pending after a pass, and no further test follows that it could disturb.
    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(TestFrmPrincipal)
#include "tst_frmprincipal.moc"
