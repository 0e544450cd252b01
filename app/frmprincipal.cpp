// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmprincipal.h"

#include "ui_frmprincipal.h"

#include "app/accessibility.h"
#include "app/centering.h"
#include "app/certificatedialog.h"
#include "app/connectionlook.h"
#include "app/connectionwords.h"
#include "app/errorreport.h"
#include "app/firstuse.h"
#include "app/designfont.h"
#include "app/form1.h"
#include "app/frmsobre.h"
#include "app/languagemenu.h"
#include "app/logview.h"
#include "app/menuaccess.h"
#include "app/networkaddressdialog.h"
#include "app/programa.h"
#include "app/recentaddresses.h"
#include "app/settingsbinder.h"
#include "app/settingsfiles.h"
#include "app/settingsorigin.h"
#include "app/sitesdialog.h"
#include "app/spinbutton.h"
#include "app/wheelfocus.h"
#include "config/boardcopy.h"
#include "config/configstring.h"

#include <QDesktopServices>
#include <QLayout>
#include <QUrl>

// Wires the design's controls to the helpers that do the work: settings go through m_settings, the
// board through m_connection and files through m_files, and most handlers just pass a click on to
// one of them. News comes back by signal: received bytes go to Memo1, and a change of state runs
// updateState(), which sets buttons, title and Timer1 from the controller's state. Timer1 in turn
// drives the controller's tick(). setOtherWindows() has to be called before the user can connect
// or open the About window, since those handlers use the pointers it sets.
TfrmPrincipal::TfrmPrincipal(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmPrincipal>())
    , m_questions(std::make_unique<WindowQuestions>())
{
    // Registers the compiled-in resources by hand, as Qt needs when they sit in a static library,
    // before setupUi() can ask for them.
    Q_INIT_RESOURCE(resources);
    installAccessibleLists();
    installAccessibleMenuItems();
    ui->setupUi(this);
    openMenuBarOnF10(ui->MainMenu1);
    useDesignFont(this);
    bindSpinButtons(this);
    // Has to follow setupUi(): findChildren() sees only the lists that exist by now, so a list
    // made later is not covered.
    for (QComboBox *list : findChildren<QComboBox *>())
        takeWheelOnlyWithFocus(list);
    // updateState() disables Button3 whenever no write is possible, and Qt moves the focus off a
    // widget that is disabled.
    takeFocusBackWhenEnabled(ui->Button3);
    // The window takes the size of its design and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A fixed single border with minimise and close but no maximise; the
    // fixed size itself comes from the central widget's design.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The label shows the host alone, in capitals; Label8Click() opens the full address.
    ui->Label8->setText(QUrl(Programa::siteFabricante()).host().toUpper());
    ui->Label8->setAccessibleName(ui->Label8->text());
    Timer1.setInterval(1000);
    // Kept before updateState() first changes the title, so that each later title is built from
    // the design's text and not from the title before it.
    m_baseTitle = windowTitle();

    // The settings start at the board's factory values.
    m_settings = std::make_unique<SettingsBinder>(this);
    m_settings->write(ConfigPlaca{});
    FormCreate();
    // The order is fixed from here on: each helper is given references to ones made before it, the
    // controller to m_origin and m_origin to the settings.
    m_origin = std::make_unique<SettingsOrigin>(*m_settings, *m_questions);
    m_connection = std::make_unique<ConnectionController>(*m_origin, *m_questions);
    m_files = std::make_unique<SettingsFiles>(this, *m_origin, boardCopyFolder());

    using ErrorReport::guarded;
    // clicked() and triggered() carry a bool that these handlers do not take. guarded() returns a
    // lambda with exactly the handler's parameters, and Qt drops the surplus argument.
    connect(ui->Button1, &QPushButton::clicked, this, guarded(this, &TfrmPrincipal::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guarded(this, &TfrmPrincipal::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, guarded(this, &TfrmPrincipal::Button3Click));
    connect(ui->MenuItem6, &QAction::triggered, this, guarded(this, &TfrmPrincipal::CarregarArquivo));
    connect(ui->Image1, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::CarregarArquivo));
    connect(ui->MenuItem5, &QAction::triggered, this, guarded(this, &TfrmPrincipal::SalvarArquivo));
    connect(ui->Image2, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::SalvarArquivo));
    connect(ui->actionConnectNetwork, &QAction::triggered, this, guarded(this, &TfrmPrincipal::connectOverNetwork));
    connect(ui->actionSites, &QAction::triggered, this, guarded(this, &TfrmPrincipal::openSites));
    connect(ui->actionOpenBoardCopies, &QAction::triggered, this, guarded(this, &TfrmPrincipal::openBoardCopies));
    connect(ui->actionDisconnect, &QAction::triggered, this, guarded(this, &TfrmPrincipal::disconnectBoard));
    connect(ui->actionVerifyBoard, &QAction::triggered, this, guarded(this, &TfrmPrincipal::verifyBoard));
    connect(ui->actionThisComputerCertificate, &QAction::triggered, this,
            guarded(this, &TfrmPrincipal::showThisComputerCertificate));
    connect(ui->MenuItem1, &QAction::triggered, this, guarded(this, &TfrmPrincipal::MenuItem1Click));
    LanguageMenu::bind(ui->actionLanguageSystem, ui->actionLanguagePortuguese, ui->actionLanguageEnglish);
    connect(ui->Label8, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::Label8Click));
    connect(ui->Memo1, &LogView::saveRequested, this, guarded(this, &TfrmPrincipal::SalvarLog));
    connect(&Timer1, &QTimer::timeout, this, guarded(this, &TfrmPrincipal::Timer1Timer));

    ConnectionController *connection = m_connection.get();
    connect(&connection->session(), &BoardSession::received, this, guarded(this, &TfrmPrincipal::LazSerial1RxData));
    connect(connection, &ConnectionController::closedBy, this, guarded(this, &TfrmPrincipal::LazSerial1Status));
    connect(connection, &ConnectionController::stateChanged, this, &TfrmPrincipal::updateState);
    connect(connection, &ConnectionController::told, this, &tellNews);
    connect(m_origin.get(), &SettingsOrigin::told, this, &tellSettingsNews);
    connect(connection, &ConnectionController::noted, this,
            [this](ConnectionController::Note note, const QString &fact) {
                // The controller reports only which note and which fact; the words are put
                // together here, with the connection's name as it stands when the note arrives.
                markLog(noteText(note, m_connection->connectionName(), fact));
            });
    // No change of state has been signalled yet, so the first look is set by hand. It reads
    // m_connection and m_baseTitle, which is why it comes last.
    updateState();
}

// Defined where the helper types are complete, as unique_ptr needs to delete them. Members go in
// reverse order of declaration, so m_files, m_connection and m_origin go before the settings and
// questions they refer to.
TfrmPrincipal::~TfrmPrincipal() = default;

// To be called once: a second call with the same chooser would connect its signal again, and one
// choice would then open the port twice.
void TfrmPrincipal::setOtherWindows(TForm1 *form1, TfrmSobre *frmSobre)
{
    m_form1 = form1;
    m_frmSobre = frmSobre;
    // guarded() does not fit here: a member pointer loses abrirPorta()'s default arguments, and
    // the signal brings the port alone. The lambda lets the defaults fill in an empty site name
    // and a zero time.
    connect(m_form1, &TForm1::portaEscolhida, this,
            [this](const QString &porta) { ErrorReport::run([&] { abrirPorta(porta); }); });
    // exec() returns only when the chooser closes, and the chooser emits portaEscolhida before
    // closing, so abrirPorta() runs while exec() is still on the stack.
    connect(m_connection.get(), &ConnectionController::portToChoose, m_form1, &TForm1::exec);
}

void TfrmPrincipal::FormCreate()
{
    // The window's outer edge, title bar included, goes to left 100, top 30.
    // Its fixed size is settled first: a resize after the move would hand the
    // window manager the inner position instead.
    adjustSize();
    move(100, 30);
    ui->Memo1->clear();
}

// Whoever pressed "1. Conectar" from the keyboard lands on "Lendo dados ...",
// which a screen reader reads; as it hides, the focus goes on to the first
// setting. Timer1 keeps the rhythm of a wait that runs on.
void TfrmPrincipal::updateState()
{
    const ConnectionLook look = lookOf(m_connection->state());
    ui->Label12->setVisible(look.waiting);
    // Has to come before Button1 is disabled below: Qt would move the focus off it, and this test
    // would no longer find it there.
    if (look.waiting && focusWidget() == ui->Button1)
        ui->Label12->setFocus(Qt::OtherFocusReason);
    // A running timer is left alone because start() would begin its interval anew: at 1000 ms, a
    // change of state 900 ms into a tick would put that tick off to 1900 ms.
    if (!look.waiting)
        Timer1.stop();
    else if (!Timer1.isActive())
        Timer1.start();
    ui->Button1->setEnabled(look.connect);
    ui->actionConnectNetwork->setEnabled(look.connect);
    ui->Button3->setEnabled(look.write);
    ui->actionDisconnect->setEnabled(look.disconnect);
    ui->actionVerifyBoard->setEnabled(look.verify);
    setWindowTitle(connectionTitle(m_baseTitle, m_connection->isShownOpen(), m_connection->connectionName()));
}

void TfrmPrincipal::markLog(const QString &text)
{
    // Goes in by appendMark(), not append(), so that the log can tell it from the board's bytes
    // and paint it in the mark colour.
    ui->Memo1->appendMark(stampedMark(text));
}

// ---- Settings ----------------------------------------------------------

ConfigPlaca TfrmPrincipal::lerControles()
{
    return m_settings->read();
}

ConfigPlaca TfrmPrincipal::settingsAsRead() const
{
    return m_settings->asRead();
}

void TfrmPrincipal::escreverControles(const ConfigPlaca &config)
{
    m_settings->write(config);
}

QByteArray TfrmPrincipal::MontarStringConfig()
{
    return buildConfigString(lerControles());
}

ConfigPlaca TfrmPrincipal::AplicarStringConfig(QByteArrayView s)
{
    // The whole string is parsed before the first control is written; an exception from here
    // leaves the controls as they were.
    const ConfigPlaca decoded = parseConfigString(s);
    escreverControles(decoded);
    return decoded;
}

// ---- Board -------------------------------------------------------------

void TfrmPrincipal::Button1Click()
{
    // The ports are listed once, so the chooser and the controller work from the same list. The
    // chooser is filled first, to be ready if portToChoose opens it.
    const QStringList portas = portNames(m_portListing());
    m_form1->preencherPortas(portas, m_portDescriber);
    m_connection->connectToListed(portas);
}

void TfrmPrincipal::abrirPorta(const QString &porta, const QString &repetidora, std::chrono::milliseconds prazo)
{
    m_connection->open(porta, repetidora, prazo);
}

void TfrmPrincipal::connectOverNetwork()
{
    // An empty optional leaves the connection as it is.
    if (const std::optional<QString> endereco = networkAddressDialog()->askForAddress(RecentAddresses().list()))
        m_connection->openAddress(*endereco);
}

NetworkAddressDialog *TfrmPrincipal::networkAddressDialog()
{
    return madeOnFirstUse(m_networkAddressDialog, QStringLiteral("NetworkAddressDialog"),
                          [this] { return new NetworkAddressDialog(this); });
}

void TfrmPrincipal::Timer1Timer()
{
    m_connection->tick();
}

// The dump is taken by the session, never from the view: clearing the view
// changes nothing for it.
void TfrmPrincipal::LazSerial1RxData(const QByteArray &recebido)
{
    ui->Memo1->append(recebido);
}

void TfrmPrincipal::LazSerial1Status(BoardSession::Failure falha)
{
    markLog(failureNote(falha, m_connection->connectionName()));
}

void TfrmPrincipal::disconnectBoard()
{
    m_connection->close(tr("Desconectar"));
}

void TfrmPrincipal::verifyBoard()
{
    m_connection->verify();
}

void TfrmPrincipal::Button3Click()
{
    m_connection->write();
}

void TfrmPrincipal::Button2Click()
{
    // The row number goes on, not the entry's text, so the order of the list's entries matters;
    // with nothing selected it is -1.
    m_connection->playBeep(ui->beep->currentIndex());
}

void TfrmPrincipal::showThisComputerCertificate()
{
    madeOnFirstUse(m_certificateDialog, QStringLiteral("CertificateDialog"), [this] {
        return new CertificateDialog(this);
    })->showThisComputer();
}

// ---- Files -------------------------------------------------------------

void TfrmPrincipal::CarregarArquivo()
{
    m_files->load();
}

void TfrmPrincipal::openBoardCopies()
{
    m_files->loadCopy();
}

void TfrmPrincipal::SalvarArquivo()
{
    m_files->save();
}

void TfrmPrincipal::SalvarLog()
{
    m_files->saveLog(*ui->Memo1);
}

const QFileDialog *TfrmPrincipal::openDialog1() const
{
    return m_files->openDialog1();
}

const QFileDialog *TfrmPrincipal::saveDialog1() const
{
    return m_files->saveDialog1();
}

// ---- Sites -------------------------------------------------------------

SitesDialog *TfrmPrincipal::sitesDialog()
{
    return madeOnFirstUse(m_sitesDialog, QStringLiteral("SitesDialog"), [this] { return new SitesDialog(this); });
}

// The dialog only notes what the user decided, and the work starts after exec() has returned. At
// most one request is followed, tried in this order: connect to a site, load a record, restore a
// record to a site's board.
void TfrmPrincipal::openSites()
{
    SitesDialog *dialogo = sitesDialog();
    QStringList enderecos = portNames(m_portListing());
    enderecos << RecentAddresses().list();
    const bool pronta = m_connection->state() == ConnectionController::State::Connected;
    // updateState() keeps Button1 enabled just while a connection may be started, so the button
    // itself gives the answer here. The site's name is passed only in the Connected state; in
    // other states it is empty.
    dialogo->prepare(ui->Button1->isEnabled(), m_connection->openPort(), enderecos,
                     pronta ? m_connection->site() : QString());
    dialogo->reload();
    // Done at each opening, since the same dialog is kept and the main window may have moved
    // meanwhile.
    centerOverMainWindow(dialogo);
    dialogo->exec();
    if (const std::optional<Site> site = dialogo->siteToConnect())
        abrirPorta(site->address, site->name, site->openingBound);
    else if (!dialogo->recordToLoad().isEmpty())
        m_files->loadFile(dialogo->recordToLoad());
    else if (const std::optional<SitesDialog::Restore> restaurar = dialogo->recordToRestore())
        m_connection->restore(restaurar->site.name, restaurar->site.address, restaurar->record,
                              restaurar->site.openingBound);
}

// ---- About and web link ------------------------------------------------

void TfrmPrincipal::MenuItem1Click()
{
    m_frmSobre->exec();
}

void TfrmPrincipal::Label8Click()
{
    // Whether a browser opens is the system's business; nothing is shown.
    QDesktopServices::openUrl(QUrl(Programa::siteFabricante()));
}
