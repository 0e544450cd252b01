// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as a screen reader meets them, through the accessibility tree
// that Qt hands to AT-SPI: what each control is called and what it is, that
// no control that takes the focus is nameless or named by its value alone,
// and that every dialog the program shows has a default button, a tab order
// that follows its layout, and closes with Escape.
#undef QT_NO_CAST_FROM_ASCII
#include "app/certificatedialog.h"
#include "app/clickablelabel.h"
#include "app/logview.h"
#include "app/messagebox.h"
#include "app/networkaddressdialog.h"
#include "app/siteeditdialog.h"
#include "app/sitehistorydialog.h"
#include "app/sitesdialog.h"
#include "config/configstring.h"
#include "config/sitebook.h"
#include "config/sitehistory.h"
#include "link/localidentity.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/screenreader.h"
#include "tests/app/windowfixture.h"
#include "tests/support/ownhome.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

const QString kSite = "serra-145";

// A site in the book with a write and a later read in its history, so that
// the book's and the history's buttons are all in use.
void writeBookWithOneSite()
{
    SiteBook book;
    QCOMPARE(book.add(kSite, "/dev/ttyUSB0", [](const QString &) -> std::optional<QString> { return std::nullopt; }),
             std::optional<QString>());
    writeSiteBook(siteBookPath(), book);
    ConfigPlaca config;
    config.indicativo = "PY2ABC";
    const QDateTime when = QDateTime::currentDateTime();
    recordWrite(siteHistoryFolder(kSite), buildConfigString(config), when.addDays(-2));
    config.beep = 7;
    QVERIFY(recordRead(siteHistoryFolder(kSite), buildConfigString(config), when.addDays(-1)));
}

QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// A control as a list of what it says: the object's name, or its accessible
// name where it has none (the buttons of message boxes and of Qt's own
// dialogs).
QString label(const QWidget *w)
{
    return w->objectName().isEmpty() ? accessible(const_cast<QWidget *>(w))->text(QAccessible::Name) : w->objectName();
}

// The controls of a window that Tab can stop on when it is shown.
QList<QWidget *> focusables(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A focus proxy's owner takes the focus instead (the line of an
        // editable list).
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && !w->focusProxy())
            found << w;
    }
    return found;
}

// A control as a screen reader says it on Tab and in Where Am I: role, name
// and value, the value as the screen reader finds it (the value interface, or
// the text interface, or the checked state).
QString heard(QWidget *w)
{
    QAccessibleInterface *iface = accessible(w);
    QString value;
    if (const QAccessibleValueInterface *number = iface->valueInterface())
        value = number->currentValue().toString();
    else if (const QAccessibleTextInterface *text = iface->textInterface())
        value = text->text(0, text->characterCount());
    else if (iface->state().checkable)
        value = iface->state().checked ? "checked" : "not checked";
    const char *role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(label(w), QString::fromLatin1(role), iface->text(QAccessible::Name), value.left(40));
}

// What makes a name no better than the value it shows: the text of an
// edit, the chosen item of a list, a number.
QStringList valuesShown(QWidget *w)
{
    QStringList values;
    if (const auto *edit = qobject_cast<QLineEdit *>(w))
        values << edit->text();
    if (const auto *list = qobject_cast<QComboBox *>(w))
        values << list->currentText();
    if (const auto *text = qobject_cast<QPlainTextEdit *>(w))
        values << text->toPlainText();
    if (const QAccessibleValueInterface *value = accessible(w)->valueInterface())
        values << value->currentValue().toString();
    values.removeAll(QString());
    return values;
}

// Every control that takes the focus with a name that is neither empty nor
// just its value, as "object: why".
QStringList namingProblems(QWidget *window)
{
    QStringList found;
    for (QWidget *w : focusables(window)) {
        const QString name = accessible(w)->text(QAccessible::Name).trimmed();
        if (name.isEmpty())
            found << label(w) + ": no name";
        for (const QString &value : valuesShown(w)) {
            if (name == value.trimmed())
                found << label(w) + ": named by its value \"" + value + "\"";
        }
    }
    return found;
}

// Where Tab goes from the focus, through the window system as the keyboard
// sends it, until it comes back: the controls in order.
QStringList tabCycle(QWidget *window)
{
    QStringList cycle;
    QWidget *first = QApplication::focusWidget();
    if (!first || first->window() != window)
        return {"<no focus in " + window->objectName() + ">"};
    for (QWidget *at = first; cycle.size() < 40;) {
        cycle << label(at);
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (!at || at == first)
            break;
    }
    return cycle;
}

// The cycle read from the control that the expected order starts with.
QStringList fromFirst(QStringList cycle, const QStringList &expected)
{
    const qsizetype start = expected.isEmpty() ? -1 : cycle.indexOf(expected.first());
    if (start > 0)
        cycle = cycle.mid(start) + cycle.first(start);
    return cycle;
}

// The button that Enter presses where the focus is.
QString defaultButton(QWidget *window)
{
    if (auto *box = qobject_cast<QMessageBox *>(window); box && box->defaultButton())
        return label(box->defaultButton());
    QStringList defaults;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->isDefault() && button->window() == window)
            defaults << label(button);
    }
    return defaults.join(" and ");
}

// What a dialog was like while it was open.
struct Met
{
    QString window;
    bool active = false;
    QStringList tabs;
    QString defaultButton;
    QStringList unnamed;
    bool escapeClosed = false;
};

} // namespace

class TestAcessibilidade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void namesAndRoles_data();
    void namesAndRoles();
    void listsNameWhatTheySetAndTheChoice_data();
    void listsNameWhatTheySetAndTheChoice();
    void noControlIsNamelessOrNamedByItsValue_data();
    void noControlIsNamelessOrNamedByItsValue();
    void dialogs_data();
    void dialogs();
    void picturesWorkFromTheKeyboard_data();
    void picturesWorkFromTheKeyboard();
    void logMenuFromTheKeyboard();
    void everyStopInTabOrder();
    void f10OpensTheMenusAndItemsTellTheirKeys();
    void focusGoesBackWhenADialogCloses_data();
    void focusGoesBackWhenADialogCloses();
    void aboutTellsItsVersion();
    void addressHelpIsReadOnce();
    void logIsReadLineByLine();
    void fileTypeListReadsItsChoice();
    void focusIsSeen();

private:
    QWidget *window(const QString &key);
    // As "Carregar de Arquivo", "Salvar em Arquivo", the copies or the log
    // open it, modally.
    void openFileDialog(const QString &key);
    // Shown and active, with the focus on its first control.
    void showMainWindow();

    std::unique_ptr<WindowFixture> f;
    QTemporaryDir m_identityFolder;
    NetworkAddressDialog *m_address = nullptr;
    CertificateDialog *m_certificate = nullptr;
};

void TestAcessibilidade::initTestCase()
{
    // The book, the histories and the copies go to the test locations.
    useOwnTestHome();
    QVERIFY(m_identityFolder.isValid());
}

void TestAcessibilidade::init()
{
    writeBookWithOneSite();
    f = std::make_unique<WindowFixture>();
    f->frm().setPortListing([] { return QStringLiteral("/dev/ttyZUNRO0,/dev/ttyZUNRO1"); });
    f->windows->Form1.preencherPortas({"/dev/ttyZUNRO0", "/dev/ttyZUNRO1"});
    SitesDialog *sites = f->frm().sitesDialog();
    sites->prepare(true, QString(), {"/dev/ttyZUNRO0"});
    sites->reload();
    sites->historyDialog()->load(kSite);
    m_address = new NetworkAddressDialog(&f->frm());
    m_address->setObjectName("NetworkAddressDialog");
    m_certificate = new CertificateDialog(&f->frm());
    m_certificate->setObjectName("CertificateDialog");
    m_certificate->setIdentity(loadOrMakeIdentity(m_identityFolder.path()));
}

void TestAcessibilidade::cleanup()
{
    f.reset();
    QFile::remove(siteBookPath());
    QDir(siteHistoryRoot()).removeRecursively();
}

QWidget *TestAcessibilidade::window(const QString &key)
{
    if (key == "frmPrincipal")
        return &f->frm();
    if (key == "Form1")
        return &f->windows->Form1;
    if (key == "frmSobre")
        return &f->windows->frmSobre;
    if (key == "SitesDialog")
        return f->frm().sitesDialog();
    if (key == "SiteEditDialog")
        return f->frm().sitesDialog()->editDialog();
    if (key == "SiteHistoryDialog")
        return f->frm().sitesDialog()->historyDialog();
    if (key == "NetworkAddressDialog")
        return m_address;
    if (key == "CertificateDialog")
        return m_certificate;
    // The file dialogs are made on first use, as the window makes them.
    if (auto *made = f->frm().findChild<QFileDialog *>(key))
        return made;
    {
        ModalCatcher catcher;
        openFileDialog(key);
    }
    auto *made = f->frm().findChild<QFileDialog *>(key);
    if (!made)
        qFatal("no window %s", qPrintable(key));
    return made;
}

void TestAcessibilidade::openFileDialog(const QString &key)
{
    if (key == "OpenDialog1")
        press(f->frm(), "MenuItem6");
    else if (key == "SaveDialog1")
        press(f->frm(), "MenuItem5");
    else if (key == "copiesDialog")
        press(f->frm(), "actionOpenBoardCopies");
    else if (key == "SaveLogDialog")
        Q_EMIT f->frm().findChild<LogView *>(QStringLiteral("Memo1"))->saveRequested();
    else
        qFatal("no window %s", qPrintable(key));
}

void TestAcessibilidade::showMainWindow()
{
    f->frm().show();
    QApplication::setActiveWindow(&f->frm());
    QVERIFY(QTest::qWaitForWindowActive(&f->frm()));
    QTRY_COMPARE(QApplication::focusWidget(), f->find("Button1"));
}

void TestAcessibilidade::namesAndRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object"); // empty: the window itself
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("describes"); // a part of the description

    const auto row = [](const char *window, const char *object, const QString &name, QAccessible::Role role,
                        const QString &describes = QString()) {
        QTest::addRow("%s %s", window, *object ? object : "window") << window << object << name << role << describes;
    };
    using R = QAccessible;
    row("frmPrincipal", "", "Controladora de Repetidora Modelo NORVEK - ZUNRO", R::Window);
    row("frmPrincipal", "Button1", "1. Conectar", R::Button, "lê a configuração");
    row("frmPrincipal", "Image1", "Carregar de Arquivo", R::Button, "Atalho: Ctrl+O");
    row("frmPrincipal", "Image2", "Salvar em Arquivo", R::Button, "Atalho: Ctrl+S");
    row("frmPrincipal", "Label12", "Lendo dados ...", R::StaticText);
    row("frmPrincipal", "GroupBox1", " 2. Beacon CW ", R::Grouping);
    row("frmPrincipal", "chkBeacon", "Ativar Beacon", R::CheckBox);
    row("frmPrincipal", "edtIndicativo", "Indicativo", R::EditableText, "até 10 caracteres");
    row("frmPrincipal", "edtBeaconIntervalo", "Intervalo mins", R::SpinBox, "de 3 a 30");
    row("frmPrincipal", "beep", "3. Beep Cortesia", R::ComboBox, "Sem Beep desliga");
    row("frmPrincipal", "Button2", "tocar", R::Button, "beep de cortesia");
    row("frmPrincipal", "senha", "Senha Controle Remoto:", R::EditableText, "deve ser de 4 números");
    row("frmPrincipal", "cmbCOSRX", "COR do Rádio RX da Repetidora", R::ComboBox,
        "rádio RX");
    row("frmPrincipal", "cmbCOSLINK", "COR do Rádio LINK", R::ComboBox, "rádio LINK");
    row("frmPrincipal", "edtTempoMaxTX", "Tempo MAX de TX", R::SpinBox, "Minutos, de 1 a 9");
    row("frmPrincipal", "edtTolerancia", "Tolerância p/ Beep (ms)", R::EditableText, "de 0 a 9999");
    row("frmPrincipal", "edtCooler", "Cooler:", R::SpinBox, "de 0 a 999; 0 = ligado direto");
    row("frmPrincipal", "beepnolink", "Beep e CW no Link", R::CheckBox);
    row("frmPrincipal", "beepRotativo", "Beep Rotativo", R::CheckBox);
    row("frmPrincipal", "desabilitado", "Repetidor Desabilitado", R::CheckBox);
    row("frmPrincipal", "Button3", "6. Gravar Novas Configs Na Placa", R::Button, "Grava na placa");
    row("frmPrincipal", "Label8", "WWW.ZUNRO.EXAMPLE", R::Link, "Abre o site do fabricante");
    row("frmPrincipal", "Memo1", "DEBUG SERIAL", R::EditableText, "Shift+F10 abre o menu");

    row("Form1", "", "Porta Serial", R::Dialog);
    row("Form1", "portas", "Selecione a Porta da Placa:", R::ComboBox);
    row("Form1", "Button1", "OK", R::Button);
    row("frmSobre", "", "Sobre", R::Dialog);

    row("SitesDialog", "", "Repetidoras", R::Dialog);
    row("SitesDialog", "tabela", "Repetidoras", R::Table);
    row("SitesDialog", "conectar", "Conectar", R::Button);
    row("SitesDialog", "historico", "Histórico...", R::Button);
    row("SitesDialog", "fechar", "Fechar", R::Button);
    row("SiteEditDialog", "nome", "Nome:", R::EditableText, "Letras, algarismos");
    row("SiteEditDialog", "endereco", "Endereço:", R::ComboBox, "porta serial");
    row("SiteEditDialog", "prazo", "Prazo:", R::SpinBox, "sem resposta");
    row("SiteEditDialog", "salvar", "Salvar", R::Button);
    row("SiteHistoryDialog", "", "Histórico de serra-145", R::Dialog);
    row("SiteHistoryDialog", "registros", "Registros", R::Table);
    row("SiteHistoryDialog", "diferencas", "Diferenças em relação ao registro anterior:", R::EditableText);
    row("SiteHistoryDialog", "carregar", "Carregar na janela", R::Button);
    row("SiteHistoryDialog", "restaurar", "Restaurar na placa", R::Button);
    row("NetworkAddressDialog", "", "Conectar pela rede", R::Dialog);
    // Its help is the visible text below it, read as the dialog opens.
    row("NetworkAddressDialog", "enderecos", "Endereço da placa no servidor serial (ser2net):", R::ComboBox);
    row("NetworkAddressDialog", "Button2", "Cancelar", R::Button);
    row("CertificateDialog", "", "Certificado deste computador", R::Dialog);
    row("CertificateDialog", "copyButton", "Copiar o certificado", R::Button);
    row("CertificateDialog", "closeButton", "Fechar", R::Button);
    row("OpenDialog1", "", "Selecione um arquivo de configuração existente", R::Dialog);
    row("SaveDialog1", "", "Salvar arquivo de configuração", R::Dialog);
    row("SaveLogDialog", "", "Salvar como...", R::Dialog);
}

void TestAcessibilidade::namesAndRoles()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, describes);

    QWidget *top = this->window(window);
    QObject *target = object.isEmpty() ? top : top->findChild<QObject *>(object);
    QVERIFY2(target, qPrintable(object));
    QAccessibleInterface *iface = accessible(target);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
    QVERIFY2(iface->text(QAccessible::Description).contains(describes),
             qPrintable(iface->text(QAccessible::Description)));
}

void TestAcessibilidade::listsNameWhatTheySetAndTheChoice_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("the two COR lists, on the same item, differ")
        << "frmPrincipal" << "cmbCOSLINK" << 1 << "COR do Rádio LINK";
    QTest::newRow("the RX radio's") << "frmPrincipal" << "cmbCOSRX" << 1 << "COR do Rádio RX da Repetidora";
    QTest::newRow("the last item") << "frmPrincipal" << "cmbCOSLINK" << 2 << "COR do Rádio LINK";
    QTest::newRow("no beep: the group's title") << "frmPrincipal" << "beep" << 0 << "3. Beep Cortesia";
    QTest::newRow("nothing chosen") << "frmPrincipal" << "beep" << -1 << "3. Beep Cortesia";
    QTest::newRow("a port chosen") << "Form1" << "portas" << 1 << "Selecione a Porta da Placa:";
}

// The value follows the name as the choice changes; what the list holds
// stays as it was.
void TestAcessibilidade::listsNameWhatTheySetAndTheChoice()
{
    QFETCH(QString, window);
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, name);

    auto *combo = this->window(window)->findChild<QComboBox *>(list);
    QVERIFY(combo);
    const int items = combo->count();
    QAccessibleInterface *iface = accessible(combo);
    combo->setCurrentIndex(index);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Value), combo->currentText());
    // The choice is read as the list's text, where a screen reader looks
    // for a list's value, and it is all selected, as in the list.
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), combo->currentText());
    QCOMPARE(text->selectionCount(), combo->currentText().isEmpty() ? 0 : 1);
    // One run of attributes over all of it: Orca reads a line up to the end
    // of the last run.
    int runStart = -1;
    int runEnd = -1;
    text->attributes(0, &runStart, &runEnd);
    QCOMPARE(runEnd - runStart, text->characterCount());
    QCOMPARE(combo->count(), items);
    // The items are still read from the list's own view.
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->object(), combo->view());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

void TestAcessibilidade::noControlIsNamelessOrNamedByItsValue_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("least"); // how many controls take the focus there, at least
    for (const auto &[key, least] : std::initializer_list<std::pair<const char *, int>>{
             {"frmPrincipal", 20}, {"Form1", 2}, {"frmSobre", 0}, {"SitesDialog", 8}, {"SiteEditDialog", 5},
             {"SiteHistoryDialog", 4}, {"NetworkAddressDialog", 3}, {"CertificateDialog", 2}, {"OpenDialog1", 10},
             {"SaveDialog1", 10}, {"copiesDialog", 10}, {"SaveLogDialog", 10}})
        QTest::newRow(key) << key << least;
}

// With values that differ from every caption: a name that only echoes the
// value is caught even where the value looks like a caption.
void TestAcessibilidade::noControlIsNamelessOrNamedByItsValue()
{
    QFETCH(QString, window);
    QFETCH(int, least);

    QWidget *top = this->window(window);
    if (window == "frmPrincipal") {
        f->find<QLineEdit>("edtIndicativo")->setText("PY2ZZZ");
        f->find<QComboBox>("cmbCOSLINK")->setCurrentIndex(2);
        f->find("Label12")->show();
        f->find("Button3")->setEnabled(true);
    }
    QVERIFY2(focusables(top).size() >= least, qPrintable(QString::number(focusables(top).size())));
    const QStringList found = namingProblems(top);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

void TestAcessibilidade::dialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("tabs"); // empty: Qt's own order, every control once
    QTest::addColumn<QString>("defaultButton");

    QTest::newRow("port chooser") << "Form1" << QStringList{"portas", "Button1"} << "Button1";
    // Its design has no button at all.
    QTest::newRow("About") << "frmSobre" << QStringList{} << "";
    QTest::newRow("site book") << "SitesDialog"
                               << QStringList{"tabela", "conectar", "adicionar", "editar", "remover", "lerTodas",
                                              "historico", "fechar"}
                               << "conectar";
    QTest::newRow("site editor") << "SiteEditDialog" << QStringList{"nome", "endereco", "prazo", "salvar", "cancelar"}
                                 << "salvar";
    QTest::newRow("site history") << "SiteHistoryDialog"
                                  << QStringList{"registros", "diferencas", "carregar", "restaurar", "fechar"}
                                  << "carregar";
    // "Conectar" waits for an address.
    QTest::newRow("network address") << "NetworkAddressDialog" << QStringList{"enderecos", "Button2"} << "Button1";
    // The focus starts on "Copiar o certificado", the reason to open it.
    QTest::newRow("certificate") << "CertificateDialog" << QStringList{"copyButton", "closeButton"}
                                 << "copyButton";
    QTest::newRow("load a file") << "OpenDialog1" << QStringList{} << "Open";
    QTest::newRow("save a file") << "SaveDialog1" << QStringList{} << "Save";
    QTest::newRow("a board copy") << "copiesDialog" << QStringList{} << "Open";
    QTest::newRow("log's Salvar como...") << "SaveLogDialog" << QStringList{} << "Save";
    QTest::newRow("message") << "ShowMessage" << QStringList{"OK"} << "OK";
    QTest::newRow("question") << "Perguntar" << QStringList{"Sim", "Não"} << "Não";
    QTest::newRow("choice") << "Escolher" << QStringList{"Manter as da placa", "Voltar às da janela"}
                            << "Manter as da placa";
}

// Each dialog opened as the program opens it, then walked with the
// keyboard: Tab round it, and Escape.
void TestAcessibilidade::dialogs()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, tabs);
    QFETCH(QString, defaultButton);

    showMainWindow();
    QList<Met> met;
    ModalCatcher catcher([&met](QWidget *modal) {
        Met m;
        m.window = modal->objectName().isEmpty() ? modal->metaObject()->className() : modal->objectName();
        m.active = QTest::qWaitForWindowActive(modal);
        // As the dialog opens: Tab makes each button it stops on the default.
        m.defaultButton = ::defaultButton(modal);
        m.tabs = tabCycle(modal);
        m.unnamed = namingProblems(modal);
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
        m.escapeClosed = !modal->isVisible();
        met << m;
        if (modal->isVisible())
            ModalCatcher::answer(modal);
    });
    if (dialog == "Form1")
        press(f->frm(), "Button1");
    else if (dialog == "frmSobre")
        press(f->frm(), "MenuItem1");
    else if (dialog == "SitesDialog")
        press(f->frm(), "actionSites");
    else if (dialog == "SiteEditDialog")
        f->frm().sitesDialog()->editDialog()->edit("Adicionar repetidora", QString(), QString(), {},
                                                  {"/dev/ttyZUNRO0"},
                                                  [](const QString &, const QString &, std::chrono::seconds) {
                                                      return QString();
                                                  });
    else if (dialog == "SiteHistoryDialog")
        f->frm().sitesDialog()->historyDialog()->browse(kSite);
    else if (dialog == "NetworkAddressDialog")
        press(f->frm(), "actionConnectNetwork");
    else if (dialog == "CertificateDialog")
        m_certificate->showIdentity(loadOrMakeIdentity(m_identityFolder.path()));
    else if (dialog == "ShowMessage")
        ShowMessage("Arquivo carregado com sucesso!");
    else if (dialog == "Perguntar")
        QVERIFY(!Perguntar("Gravar assim mesmo?"));
    else if (dialog == "Escolher")
        QVERIFY(Escolher("A placa difere da janela.", "Manter as da placa", "Voltar às da janela"));
    else
        openFileDialog(dialog);

    QCOMPARE(met.size(), 1);
    const Met &m = met.first();
    const QString expectedWindow = dialog == "ShowMessage" || dialog == "Perguntar" || dialog == "Escolher"
        ? "QMessageBox" : dialog == "Form1" ? "TForm1" : dialog == "frmSobre" ? "TfrmSobre" : dialog;
    QCOMPARE(m.window, expectedWindow);
    QVERIFY(m.active);
    if (!tabs.isEmpty()) {
        QCOMPARE(fromFirst(m.tabs, tabs), tabs);
    } else if (dialog != "frmSobre") {
        // Qt's file dialog: Tab reaches every control of it, each once.
        QWidget *fileDialog = window(dialog);
        QStringList reachable;
        for (QWidget *w : focusables(fileDialog)) {
            if (w->isEnabled())
                reachable << label(w);
        }
        QStringList cycle = m.tabs;
        cycle.sort();
        reachable.sort();
        QCOMPARE(cycle, reachable);
    }
    QCOMPARE(m.defaultButton, defaultButton);
    QCOMPARE(m.unnamed, QStringList());
    QVERIFY(m.escapeClosed);
    // The main window keeps its focus for when it is active again.
    QCOMPARE(f->frm().focusWidget(), f->find("Button1"));
}

void TestAcessibilidade::picturesWorkFromTheKeyboard_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("action"); // the menu item it stands for
    QTest::addColumn<int>("tabs");       // from "1. Conectar"
    QTest::addColumn<int>("key");        // 0: the accessible press action
    QTest::addColumn<QString>("window");

    QTest::addColumn<QPoint>("placed"); // in the design

    const QPoint load(224, 24);
    const QPoint save(271, 24);
    QTest::newRow("load, Return") << "Image1" << "MenuItem6" << 1 << int(Qt::Key_Return) << "OpenDialog1" << load;
    QTest::newRow("load, Space") << "Image1" << "MenuItem6" << 1 << int(Qt::Key_Space) << "OpenDialog1" << load;
    QTest::newRow("load, pressed by a screen reader") << "Image1" << "MenuItem6" << 1 << 0 << "OpenDialog1" << load;
    QTest::newRow("save, Enter") << "Image2" << "MenuItem5" << 2 << int(Qt::Key_Enter) << "SaveDialog1" << save;
    QTest::newRow("save, pressed by a screen reader") << "Image2" << "MenuItem5" << 2 << 0 << "SaveDialog1" << save;
}

// The pictures beside "1. Conectar" are the next stops of Tab, do what
// their menu items do, and tell which keys reach those from anywhere.
void TestAcessibilidade::picturesWorkFromTheKeyboard()
{
    QFETCH(QString, picture);
    QFETCH(QString, action);
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, window);
    QFETCH(QPoint, placed);

    showMainWindow();
    auto *image = f->find<ClickableLabel>(qPrintable(picture));
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(f->frm().windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), image);
    // Where the design puts it, and as large as its picture, with the focus.
    QCOMPARE(image->geometry(), QRect(placed, QSize(32, 32)));
    const QKeySequence shortcut = f->frm().findChild<QAction *>(action)->shortcut();
    QVERIFY(!shortcut.isEmpty());
    QVERIFY2(accessible(image)->text(QAccessible::Description).contains(shortcut.toString(QKeySequence::NativeText)),
             qPrintable(accessible(image)->text(QAccessible::Description)));

    ModalCatcher catcher;
    if (key)
        QTest::keyClick(f->frm().windowHandle(), Qt::Key(key));
    else
        accessible(image)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(catcher.windows(), QStringList{window});
    // The main window keeps its focus on the picture for when it is active
    // again.
    QCOMPARE(f->frm().focusWidget(), image);
}

// The log's menu opens from the keyboard; "Salvar como..." asks for a
// file and "Limpar" empties the log, each by its letter, and Escape closes
// the menu.
void TestAcessibilidade::logMenuFromTheKeyboard()
{
    showMainWindow();
    auto *log = f->find<LogView>("Memo1");
    log->append("greeting\r\n");
    log->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), log);

    const auto openMenu = [&]() -> QMenu * {
        QTest::keyClick(f->frm().windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }))
            return nullptr;
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    QMenu *menu = openMenu();
    QVERIFY(menu);
    // On the log, not wherever the mouse pointer rests.
    QVERIFY(log->rect().contains(log->mapFromGlobal(menu->pos())));
    QStringList items;
    QAccessibleInterface *menuIface = accessible(menu);
    for (int i = 0; i < menuIface->childCount(); ++i)
        items << menuIface->child(i)->text(QAccessible::Name);
    QVERIFY2(items.contains("Limpar") && items.contains("Salvar como..."), qPrintable(items.join(" | ")));
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(QApplication::focusWidget(), log);

    {
        ModalCatcher catcher;
        menu = openMenu();
        QVERIFY(menu);
        QTest::keyClick(menu->windowHandle(), Qt::Key_S);
        QTRY_COMPARE(catcher.windows(), QStringList{"SaveLogDialog"});
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    menu = openMenu();
    QVERIFY(menu);
    QTest::keyClick(menu->windowHandle(), Qt::Key_L);
    QTRY_COMPARE(log->toPlainText(), QString());
}

// Every stop of Tab in the main window looks different with the focus: a
// keyboard user sees where the keys go, on the pictures and the log too.
void TestAcessibilidade::focusIsSeen()
{
    showMainWindow();
    f->find("Label12")->show();
    f->find("Button3")->setEnabled(true);
    QStringList unseen;
    QWidget *first = QApplication::focusWidget();
    QWidget *at = first;
    do {
        QTest::keyClick(f->frm().windowHandle(), Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next != at);
        // The next control as it was a moment ago, without the focus.
        next->clearFocus();
        const QImage without = next->grab().toImage();
        next->setFocus(Qt::TabFocusReason);
        if (next->grab().toImage() == without)
            unseen << next->objectName();
        at = next;
    } while (at != first);
    QCOMPARE(unseen, QStringList());
}

// Tab from "1. Conectar" round the main window, as a screen reader meets
// each stop: role, name and value. Lists and numbers carry their value where
// a screen reader looks for it, and a number field is a spin button.
void TestAcessibilidade::everyStopInTabOrder()
{
    showMainWindow();
    f->find<QLineEdit>("edtIndicativo")->setText("PY2ZZZ");
    f->find<QComboBox>("cmbCOSLINK")->setCurrentIndex(2);
    QStringList stops;
    QWidget *first = QApplication::focusWidget();
    for (QWidget *at = first; at && stops.size() < 40;) {
        stops << heard(at);
        QTest::keyClick(f->frm().windowHandle(), Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == first)
            break;
    }
    const QStringList expected = {
        "Button1 | Button | 1. Conectar | ",
        "Image1 | Button | Carregar de Arquivo | ",
        "Image2 | Button | Salvar em Arquivo | ",
        "chkBeacon | CheckBox | Ativar Beacon | checked",
        "edtIndicativo | EditableText | Indicativo | PY2ZZZ",
        "edtBeaconIntervalo | SpinBox | Intervalo mins | 10",
        "beep | ComboBox | 3. Beep Cortesia | Beep 1",
        "Button2 | Button | tocar | ",
        "senha | EditableText | Senha Controle Remoto: | 8351",
        "cmbCOSRX | ComboBox | COR do Rádio RX da Repetidora | LOW (0) quando ativo (padrão)",
        "cmbCOSLINK | ComboBox | COR do Rádio LINK | DESATIVADO",
        "edtTempoMaxTX | SpinBox | Tempo MAX de TX | 3",
        "edtTolerancia | EditableText | Tolerância p/ Beep (ms) | 500",
        "edtCooler | SpinBox | Cooler: | 30",
        "beepnolink | CheckBox | Beep e CW no Link | not checked",
        "beepRotativo | CheckBox | Beep Rotativo | not checked",
        "desabilitado | CheckBox | Repetidor Desabilitado | not checked",
        "Label8 | Link | WWW.ZUNRO.EXAMPLE | ",
        "Memo1 | EditableText | DEBUG SERIAL | ",
    };
    QCOMPARE(stops, expected);
    // A number field is no read-only text: its keys change it.
    QVERIFY(!accessible(f->find("edtCooler"))->state().readOnly);
    QCOMPARE(accessible(f->find("edtCooler"))->valueInterface()->maximumValue().toInt(), 999);
}

// F10 opens the first menu, the arrows go on to the others, and each item
// with a shortcut hands it to a screen reader as AT-SPI asks:
// "letter;path;shortcut".
void TestAcessibilidade::f10OpensTheMenusAndItemsTellTheirKeys()
{
    showMainWindow();
    f->find("edtCooler")->setFocus();
    QTest::keyClick(f->frm().windowHandle(), Qt::Key_F10);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QCOMPARE(menu->objectName(), QString("MenuItem2"));
    QStringList items;
    for (QAction *action : menu->actions()) {
        QAccessibleInterface *item = accessible(menu)->child(int(menu->actions().indexOf(action)));
        QVERIFY(item);
        QCOMPARE(item->object(), action);
        QAccessibleActionInterface *actions = item->actionInterface();
        QVERIFY(actions);
        items << item->text(QAccessible::Name) + " = "
                + actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()).join(';');
    }
    QCOMPARE(items, (QStringList{"Carregar de Arquivo = ;;Ctrl+O", "Salvar em Arquivo = ;;Ctrl+S",
                                 "Abrir cópias da placa... = Alt+A;;"}));
    QTest::keyClick(menu->windowHandle(), Qt::Key_Right);
    QTRY_VERIFY(QApplication::activePopupWidget() && QApplication::activePopupWidget() != menu);
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QString("menuBoard"));
    // Escape closes the menu and leaves the keys on the bar; Escape again
    // goes back where they were.
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(QApplication::focusWidget(), f->frm().menuBar());
    QTest::keyClick(f->frm().windowHandle(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), f->find("edtCooler"));
}

void TestAcessibilidade::focusGoesBackWhenADialogCloses_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("how"); // 0: F10 and the arrows, 1: Alt and the arrows
    QTest::newRow("a number, F10") << "edtCooler" << 0;
    QTest::newRow("a list, Alt") << "cmbCOSRX" << 1;
    QTest::newRow("the log, F10") << "Memo1" << 0;
}

// "Sobre" opened from the menus with the keyboard; after Escape the focus
// is where it was.
void TestAcessibilidade::focusGoesBackWhenADialogCloses()
{
    QFETCH(QString, from);
    QFETCH(int, how);

    showMainWindow();
    QWidget *start = f->find(qPrintable(from));
    start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QStringList opened;
    ModalCatcher catcher([&opened](QWidget *modal) {
        opened << modal->objectName();
        QVERIFY(QTest::qWaitForWindowActive(modal));
        QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    });
    QWindow *window = f->frm().windowHandle();
    if (how == 0) {
        QTest::keyClick(window, Qt::Key_F10);
    } else {
        QTest::keyPress(window, Qt::Key_Alt);
        QTest::keyRelease(window, Qt::Key_Alt);
        QTRY_VERIFY(f->frm().menuBar()->activeAction());
        QTest::keyClick(window, Qt::Key_Down);
    }
    QTRY_VERIFY(QApplication::activePopupWidget());
    // "Sobre" is the last menu, an item of the bar itself.
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Left);
    QTRY_COMPARE(f->frm().menuBar()->activeAction()->objectName(), QString("MenuItem1"));
    QTRY_COMPARE(QApplication::focusWidget(), f->frm().menuBar());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(opened, QStringList{"TfrmSobre"});
    QTRY_COMPARE(f->frm().focusWidget(), start);
}

// "Sobre" has nothing that takes the focus; a screen reader reads it as it
// opens: its longer lines and its description, which holds the version.
void TestAcessibilidade::aboutTellsItsVersion()
{
    QWidget *about = window("frmSobre");
    auto *version = about->findChild<QLabel *>("Label3");
    QVERIFY(version->text().startsWith("Versão "));
    QCOMPARE(accessible(about)->text(QAccessible::Description), version->text());
}

// The address dialog's help is visible text that a screen reader reads once,
// as the dialog opens; the list does not repeat it as its description.
void TestAcessibilidade::addressHelpIsReadOnce()
{
    QWidget *dialog = window("NetworkAddressDialog");
    const QString help = "socket:// passa os bytes";
    int read = 0;
    for (QLabel *text : dialog->findChildren<QLabel *>()) {
        if (text->text().contains(help) && !text->buddy())
            ++read;
    }
    for (QWidget *w : focusables(dialog))
        read += accessible(w)->text(QAccessible::Description).count(help);
    read += accessible(dialog)->text(QAccessible::Description).count(help);
    QCOMPARE(read, 1);
}

// Up and Down move a caret through the log's rows; the text interface puts
// the caret on the row's line, which a screen reader reads, and the view
// follows the caret.
void TestAcessibilidade::logIsReadLineByLine()
{
    showMainWindow();
    auto *log = f->find<LogView>("Memo1");
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString("linha %1").arg(i);
    log->append(lines.join("\r\n").toLatin1());
    log->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), log);
    QAccessibleTextInterface *text = accessible(log)->textInterface();
    QVERIFY(text);
    static int caretMoves = 0;
    caretMoves = 0;
    QVERIFY(listenAsAScreenReader([](QAccessibleEvent *event) {
        if (event->type() == QAccessible::TextCaretMoved)
            ++caretMoves;
    }));
    const auto restore = qScopeGuard([] { stopListening(); });
    // The line a screen reader reads after a key: the one at the caret, told.
    const auto afterKey = [&](Qt::Key key) {
        const int before = caretMoves;
        QTest::keyClick(log, key);
        if (caretMoves != before + 1)
            return QString("<caret not told>");
        int start = 0;
        int end = 0;
        return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed();
    };

    // The view followed the newest text: Up starts at the last row in view.
    QCOMPARE(afterKey(Qt::Key_Up), QString("linha 99"));
    QCOMPARE(afterKey(Qt::Key_Up), QString("linha 98"));
    QCOMPARE(afterKey(Qt::Key_Home), QString("linha 0"));
    QCOMPARE(log->firstVisibleRow(), 0);
    for (int i = 1; i <= log->visibleRows() + 2; ++i)
        QCOMPARE(afterKey(Qt::Key_Down), QString("linha %1").arg(i));
    // Past the last row in view, the view scrolled to keep the caret.
    QVERIFY(log->firstVisibleRow() > 0);
    QCOMPARE(afterKey(Qt::Key_PageDown), QString("linha %1").arg(2 * log->visibleRows() + 2));
    QCOMPARE(afterKey(Qt::Key_End), QString("linha 99"));
    QCOMPARE(afterKey(Qt::Key_Up), QString("linha 98"));
}

// Qt's file dialog's "Arquivos do tipo" list is a list like the window's:
// named by its label, its choice read as its text and told as it changes.
void TestAcessibilidade::fileTypeListReadsItsChoice()
{
    auto *types = window("OpenDialog1")->findChild<QComboBox *>("fileTypeCombo");
    QVERIFY(types);
    QAccessibleInterface *iface = accessible(types);
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    QVERIFY(!types->currentText().isEmpty());
    QVERIFY(iface->text(QAccessible::Name) != types->currentText());
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), types->currentText());
}

QTEST_MAIN(TestAcessibilidade)
#include "tst_acessibilidade.moc"
