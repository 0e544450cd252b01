// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmprincipal.h"

#include "ui_frmprincipal.h"

#include "link/boardcommands.h"
#include "config/atomicwrite.h"
#include "config/boardcopy.h"
#include "config/configfile.h"
#include "config/configdiff.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/outofrange.h"
#include "app/errorreport.h"
#include "app/fontedesenho.h"
#include "app/form1.h"
#include "app/frmsobre.h"
#include "app/logview.h"
#include "app/mensagem.h"
#include "app/networkaddressdialog.h"
#include "app/recentaddresses.h"
#include "app/programa.h"
#include "app/spinbutton.h"
#include "app/wheelfocus.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QScopeGuard>
#include <QStringList>
#include <QUrl>

namespace {

// A list ignores an index it does not have; -1 clears its selection.
void escreverIndice(QComboBox *lista, int indice)
{
    if (indice < -1 || indice >= lista->count())
        return;
    lista->setCurrentIndex(indice);
}

QFileDialog *criarDialogo(QWidget *parent, const QString &titulo, const QString &filtro,
                          QFileDialog::AcceptMode modo)
{
    // Qt's own dialog: the same behaviour on every system, and one that tests
    // can drive as a user does.
    auto *dialogo = new QFileDialog(parent, titulo, QString(), filtro);
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setAcceptMode(modo);
    return dialogo;
}

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmPrincipal>())
    , m_boardCopyFolder(boardCopyFolder())
{
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    fixarFonteDoDesenho(this);
    for (SpinButton *spin : findChildren<SpinButton *>()) {
        if (!spin->bindAssociate())
            qFatal("%s: no edit named \"%s\" beside it", qPrintable(spin->objectName()),
                   qPrintable(spin->associateName()));
    }
    for (QComboBox *list : findChildren<QComboBox *>())
        takeWheelOnlyWithFocus(list);
    // The window takes the size of its design and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A fixed single border with minimise and close but no maximise; the
    // fixed size itself comes from the central widget's design.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->Label8->setText(QUrl(Programa::siteFabricante()).host().toUpper());
    ui->Label8->setAccessibleName(ui->Label8->text());

    Timer1.setInterval(1000);

    using ErrorReport::guarded;
    connect(ui->Button1, &QPushButton::clicked, this, guarded(this, &TfrmPrincipal::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guarded(this, &TfrmPrincipal::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, guarded(this, &TfrmPrincipal::Button3Click));
    connect(ui->MenuItem6, &QAction::triggered, this, guarded(this, &TfrmPrincipal::CarregarArquivo));
    connect(ui->Image1, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::CarregarArquivo));
    connect(ui->MenuItem5, &QAction::triggered, this, guarded(this, &TfrmPrincipal::SalvarArquivo));
    connect(ui->actionConnectNetwork, &QAction::triggered, this, guarded(this, &TfrmPrincipal::connectOverNetwork));
    // Connecting by network is possible exactly when "1. Conectar" is.
    connect(ui->menuBoard, &QMenu::aboutToShow, this,
            [this] { ui->actionConnectNetwork->setEnabled(ui->Button1->isEnabled()); });
    connect(ui->Image2, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::SalvarArquivo));
    connect(ui->actionOpenBoardCopies, &QAction::triggered, this, guarded(this, &TfrmPrincipal::openBoardCopies));
    connect(ui->actionDisconnect, &QAction::triggered, this, guarded(this, &TfrmPrincipal::disconnectBoard));
    connect(ui->actionVerifyBoard, &QAction::triggered, this, guarded(this, &TfrmPrincipal::verifyBoard));
    connect(ui->MenuItem1, &QAction::triggered, this, guarded(this, &TfrmPrincipal::MenuItem1Click));
    connect(ui->Label8, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::Label8Click));
    connect(ui->Memo1, &LogView::saveRequested, this, guarded(this, &TfrmPrincipal::SalvarLog));
    connect(&Timer1, &QTimer::timeout, this, guarded(this, &TfrmPrincipal::Timer1Timer));
    connect(&LazSerial1, &TLazSerial::rxData, this, guarded(this, &TfrmPrincipal::LazSerial1RxData));
    connect(&LazSerial1, &TLazSerial::status, this, guarded(this, &TfrmPrincipal::LazSerial1Status));

    FormCreate();
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::setJanelas(TForm1 *form1, TfrmSobre *frmSobre)
{
    m_form1 = form1;
    m_frmSobre = frmSobre;
    connect(m_form1, &TForm1::portaEscolhida, this,
            [this](const QString &porta) { ErrorReport::run([&] { abrirPorta(porta); }); });
}

// The file dialogs are made on first use, not at start-up, as each brings a
// file system model and its threads; once made they are kept, and each
// offers the last name chosen in it.
QFileDialog *TfrmPrincipal::openDialog()
{
    if (!OpenDialog1) {
        OpenDialog1 = criarDialogo(this, QStringLiteral("Selecione um arquivo de configuração existente"),
                                   QStringLiteral("Arquivos de Configs (*.ro)"), QFileDialog::AcceptOpen);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        // A typed name of a missing file is accepted; CarregarArquivo then
        // does nothing.
        OpenDialog1->setFileMode(QFileDialog::AnyFile);
        OpenDialog1->selectFile(QStringLiteral("Controladora de Repetidora"));
    }
    return OpenDialog1;
}

QFileDialog *TfrmPrincipal::saveDialog()
{
    if (!SaveDialog1) {
        SaveDialog1 = criarDialogo(this, QStringLiteral("Salvar arquivo de configuração"),
                                   QStringLiteral("Arquivo de Config (*.ro)"), QFileDialog::AcceptSave);
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        SaveDialog1->setDefaultSuffix(QStringLiteral("ro"));
        SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return SaveDialog1;
}

// The copies have a load dialog of their own, so that the ordinary one keeps
// the folder the user last chose in it.
QFileDialog *TfrmPrincipal::copiesDialog()
{
    if (!m_copiesDialog) {
        m_copiesDialog = criarDialogo(this, QStringLiteral("Selecione um arquivo de configuração existente"),
                                      QStringLiteral("Arquivos de Configs (*.ro)"), QFileDialog::AcceptOpen);
        m_copiesDialog->setObjectName(QStringLiteral("copiesDialog"));
        m_copiesDialog->setFileMode(QFileDialog::AnyFile);
    }
    return m_copiesDialog;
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

// ---- Settings ----------------------------------------------------------

ConfigPlaca TfrmPrincipal::lerControles()
{
    for (SpinButton *spin : {ui->UpDown1, ui->UpDown2, ui->UpDown4})
        spin->readPosition();
    return settingsAsRead();
}

ConfigPlaca TfrmPrincipal::settingsAsRead() const
{
    ConfigPlaca c;
    c.indicativo = ui->edtIndicativo->text();
    c.beaconIntervalo = ui->UpDown1->positionAsRead();
    c.beep = ui->beep->currentIndex();
    c.cosRx = ui->cmbCOSRX->currentIndex();
    c.cosLink = ui->cmbCOSLINK->currentIndex();
    c.tempoMaxTx = ui->UpDown2->positionAsRead();
    c.tolerancia = ui->edtTolerancia->text();
    c.cooler = ui->UpDown4->positionAsRead();
    c.senha = ui->senha->text();
    c.beepNoLink = ui->beepnolink->isChecked();
    c.beepRotativo = ui->beepRotativo->isChecked();
    c.desabilitado = ui->desabilitado->isChecked();
    c.beacon = ui->chkBeacon->isChecked();
    return c;
}

void TfrmPrincipal::escreverControles(const ConfigPlaca &c)
{
    ui->edtIndicativo->setText(c.indicativo);
    ui->UpDown1->writePosition(c.beaconIntervalo);
    escreverIndice(ui->beep, c.beep);
    escreverIndice(ui->cmbCOSRX, c.cosRx);
    escreverIndice(ui->cmbCOSLINK, c.cosLink);
    ui->UpDown2->writePosition(c.tempoMaxTx);
    ui->edtTolerancia->setText(c.tolerancia);
    ui->UpDown4->writePosition(c.cooler);
    ui->senha->setText(c.senha);
    ui->beepnolink->setChecked(c.beepNoLink);
    ui->beepRotativo->setChecked(c.beepRotativo);
    ui->desabilitado->setChecked(c.desabilitado);
    ui->chkBeacon->setChecked(c.beacon);
}

QByteArray TfrmPrincipal::MontarStringConfig()
{
    return buildConfigString(lerControles());
}

ConfigPlaca TfrmPrincipal::AplicarStringConfig(QByteArrayView s)
{
    const ConfigPlaca decoded = parseConfigString(s);
    escreverControles(decoded);
    return decoded;
}

// The controls keep what the write rules let them: the user is told once
// what will be saved and written instead of what came.
void TfrmPrincipal::tellValuesOutOfRange(const ConfigPlaca &decoded)
{
    const QStringList lines = valuesOutOfRange(decoded, settingsAsRead());
    if (!lines.isEmpty())
        ShowMessage(QStringLiteral("Valores fora dos limites da janela:\n") + lines.join(QLatin1Char('\n')));
}

// ---- Board connection --------------------------------------------------

void TfrmPrincipal::Button1Click()
{
    const QStringList portas = portNames(m_portListing());
    m_form1->preencherPortas(portas, m_portDescriber);
    if (portas.isEmpty()) {
        ShowMessage(QStringLiteral("Não foi detectada comunicação com a placa controladora.\n"
                                   "Cheque as conexões, veja se a placa está ligada e se os drivers estão "
                                   "devidamente instalados!"));
    } else if (portas.size() > 1) {
        m_form1->exec();
    } else {
        abrirPorta(portas.first());
    }
}

// The wait for the dump begins only once the port is open: a port that
// cannot be opened leaves the window idle. The dump is looked for among the
// lines of this opening only, so a dump still in the log from an earlier
// board or an earlier attempt is never taken.
void TfrmPrincipal::abrirPorta(const QString &porta)
{
    const auto atualizar = qScopeGuard([this] { updateBoardActions(); });
    fecharPorta();
    LazSerial1.setDevice(porta);
    m_log.portOpened();
    try {
        LazSerial1.open();
    } catch (const SerialPortError &e) {
        m_verifying = false;
        updateBoardActions();
        // The second line names the port, the reason and what to do.
        ShowMessage(QStringLiteral("Erro: Porta Serial não acessível!\n") + QString::fromUtf8(e.what()));
    }
    if (LazSerial1.isActive()) {
        m_portHeld = true;
        iniciarEspera();
    } else {
        m_verifying = false;
    }
}

// Closing on purpose: the user is not told that the board was lost.
void TfrmPrincipal::fecharPorta()
{
    m_portHeld = false;
    LazSerial1.close();
}

void TfrmPrincipal::updateBoardActions()
{
    const bool aberta = LazSerial1.isActive();
    ui->actionDisconnect->setEnabled(aberta);
    ui->actionVerifyBoard->setEnabled(aberta && ui->Label12->isHidden() && ui->Button3->isEnabled());
}

NetworkAddressDialog *TfrmPrincipal::networkAddressDialog()
{
    if (!m_networkAddressDialog) {
        m_networkAddressDialog = new NetworkAddressDialog(this);
        m_networkAddressDialog->setObjectName(QStringLiteral("NetworkAddressDialog"));
    }
    return m_networkAddressDialog;
}

// Only an address that opened is kept for next time: a mistyped one would
// push the good ones out.
void TfrmPrincipal::connectOverNetwork()
{
    if (!ui->Button1->isEnabled())
        return;
    RecentAddresses recentes;
    const std::optional<QString> endereco = networkAddressDialog()->askForAddress(recentes.list());
    if (!endereco)
        return;
    abrirPorta(*endereco);
    if (LazSerial1.isActive())
        recentes.add(*endereco);
}

void TfrmPrincipal::iniciarEspera()
{
    // QTimer::start() would restart the rhythm of a running wait.
    if (!Timer1.isActive())
        Timer1.start();
    ui->Button1->setEnabled(false);
    ui->Label12->show();
}

void TfrmPrincipal::Timer1Timer()
{
    const auto atualizar = qScopeGuard([this] { updateBoardActions(); });
    if (esperando() && ++contadorEspera > 10) {
        fecharPorta();
        m_verifying = false;
        voltarAoRepouso();
        ShowMessage(QStringLiteral("Sem comunicação com a controladora nesta porta serial!\n"
                                   "Verifique as conexões usb/serial, verifique se ela está ligada e verifique "
                                   "se a porta de conexão é a correta.\n"
                                   "Porta: ")
                    + LazSerial1.device() + m_log.misplacedDumpNote());
    }

    if (!LazSerial1.isActive()) {
        permitirConectar();
        return;
    }

    if (!esperando())
        return;
    if (const std::optional<QByteArray> dump = m_log.dumpLine()) {
        terminarEspera();
        ui->Button3->setEnabled(true);
        updateBoardActions();
        if (m_verifying) {
            m_verifying = false;
            reportVerification(*dump);
            return;
        }
        m_connectionDump = dump->left(TamanhoStringConfig);
        tellValuesOutOfRange(AplicarStringConfig(*dump));
    }
}

bool TfrmPrincipal::esperando() const
{
    return !ui->Label12->isHidden();
}

void TfrmPrincipal::terminarEspera()
{
    Timer1.stop();
    ui->Label12->hide();
    contadorEspera = 0;
}

void TfrmPrincipal::permitirConectar()
{
    ui->Button1->setEnabled(true);
    ui->Button3->setEnabled(false);
}

void TfrmPrincipal::voltarAoRepouso()
{
    terminarEspera();
    permitirConectar();
    updateBoardActions();
}

void TfrmPrincipal::LazSerial1RxData()
{
    acrescentarAoLog(LazSerial1.readAll());
}

// The dump is taken from the line logic, never from the view: clearing the
// view changes nothing for it.
void TfrmPrincipal::acrescentarAoLog(QByteArrayView recebido)
{
    m_log.append(recebido);
    ui->Memo1->append(recebido);
}

// Also reached when the port closes by itself (an unplugged adapter): the
// window goes back to idle, keeping the log, and can connect again. The
// user is told once, after the window is idle, so that no tick of a wait
// runs under the message.
void TfrmPrincipal::LazSerial1Status()
{
    if (LazSerial1.isActive())
        return;
    // Also raised during an opening, before the port counts as open: that
    // is no loss, and the wait about to begin keeps its purpose.
    const bool perdida = m_portHeld;
    m_portHeld = false;
    if (perdida)
        m_verifying = false;
    voltarAoRepouso();
    if (perdida)
        ShowMessage(QStringLiteral("A conexão com a placa foi perdida (porta ") + LazSerial1.device()
                    + QStringLiteral(")."));
}

void TfrmPrincipal::disconnectBoard()
{
    fecharPorta();
    m_verifying = false;
    voltarAoRepouso();
}

// The board is read again on a fresh opening of the same port, as connecting
// reads it; the tick then compares instead of applying.
void TfrmPrincipal::verifyBoard()
{
    if (!ui->actionVerifyBoard->isEnabled())
        return;
    fecharPorta();
    m_verifying = true;
    abrirPorta(LazSerial1.device());
}

void TfrmPrincipal::reportVerification(const QByteArray &dump)
{
    const QByteArray placa = dump.left(TamanhoStringConfig);
    const QByteArray janela = MontarStringConfig();
    if (placa == janela) {
        ShowMessage(QStringLiteral("A placa tem a mesma configuração da janela."));
        return;
    }
    ConfigPlaca lidaDaPlaca;
    try {
        lidaDaPlaca = parseConfigString(placa);
    } catch (const ConversionError &e) {
        ShowMessage(QStringLiteral("A placa enviou uma configuração que não pôde ser lida:\n")
                    + QString::fromUtf8(e.what()));
        return;
    }
    QStringList linhas{QStringLiteral("A placa difere da janela em:")};
    for (const SettingDifference &d : compareConfigs(lidaDaPlaca, lerControles()))
        linhas << d.label + QStringLiteral(": placa ") + d.valueA + QStringLiteral(", janela ") + d.valueB;
    // Strings that differ only in bytes that decode alike (a flag of '2', a
    // blank for a zero) still differ: the raw strings say where.
    if (linhas.size() == 1)
        linhas << QStringLiteral("Texto: placa ") + QString::fromUtf8(placa) + QStringLiteral(", janela ")
                + QString::fromUtf8(janela);
    ShowMessage(linhas.join(QLatin1Char('\n')));
}

// ---- Board commands ----------------------------------------------------

// The board takes exactly four password bytes.
bool TfrmPrincipal::senhaValida()
{
    if (ui->senha->text().toUtf8().size() == 4)
        return true;
    ShowMessage(QStringLiteral("A senha DTMF deve ser de 4 números!"));
    return false;
}

std::optional<QByteArray> TfrmPrincipal::stringConfigValida()
{
    const QByteArray config = MontarStringConfig();
    if (config.size() == TamanhoStringConfig)
        return config;
    ShowMessage(QStringLiteral("Erro na formulação da String de Configuração:\n") + QString::fromUtf8(config));
    return std::nullopt;
}

void TfrmPrincipal::Button3Click()
{
    if (!senhaValida() || !LazSerial1.isActive())
        return;
    const std::optional<QByteArray> config = stringConfigValida();
    if (!config || !callsignAccepted(*config) || !copyBoardBeforeWrite())
        return;
    if (LazSerial1.write(*config) == config->size())
        ShowMessage(QStringLiteral("Configuração enviada com sucesso para a placa controladora!"));
    else
        ShowMessage(QStringLiteral("Erro: Porta Serial não acessível!"));
}

// The beacon's callsign is the station's identification: one that CW cannot
// send goes to the board only when the user says so.
bool TfrmPrincipal::callsignAccepted(const QByteArray &config)
{
    const QByteArrayView callsign = callsignField(config);
    const QStringList unsendable = cwUnsendable(callsign);
    if (unsendable.isEmpty())
        return true;
    return Perguntar(QStringLiteral("O indicativo \"%1\" tem caracteres que o beacon CW não transmite: %2. "
                                    "Gravar assim mesmo?")
                         .arg(readableCallsign(callsign), unsendable.join(QStringLiteral(", "))));
}

// Before the first write of a connection, what the board held is kept, so
// that the repeater can be put back as it was. A copy that cannot be written
// must not stop the work on site, nor pass unseen.
bool TfrmPrincipal::copyBoardBeforeWrite()
{
    if (!m_connectionDump)
        return true;
    try {
        saveBoardCopy(m_boardCopyFolder, *m_connectionDump, QDateTime::currentDateTime());
    } catch (const FileError &e) {
        const bool gravar = Perguntar(QStringLiteral("Não foi possível guardar uma cópia da configuração que a "
                                                     "placa tinha.\n")
                                      + QString::fromUtf8(e.what())
                                      + QStringLiteral("\nGravar na placa assim mesmo?"));
        if (!gravar)
            return false;
    }
    m_connectionDump.reset();
    return true;
}

void TfrmPrincipal::Button2Click()
{
    if (LazSerial1.isActive())
        LazSerial1.write(comandoTocarBeep(ui->beep->currentIndex()));
}

// ---- Files -------------------------------------------------------------

void TfrmPrincipal::CarregarArquivo()
{
    carregarCom(openDialog());
}

void TfrmPrincipal::openBoardCopies()
{
    QDir().mkpath(m_boardCopyFolder);
    QFileDialog *dialogo = copiesDialog();
    dialogo->setDirectory(m_boardCopyFolder);
    carregarCom(dialogo);
}

void TfrmPrincipal::carregarCom(QFileDialog *dialogo)
{
    if (dialogo->exec() != QDialog::Accepted)
        return;
    const QString caminho = dialogo->selectedFiles().value(0);
    dialogo->selectFile(caminho);
    if (!QFileInfo(caminho).isFile())
        return;
    const ConfigPlaca decoded = AplicarStringConfig(lerArquivoConfig(caminho));
    ShowMessage(QStringLiteral("Arquivo carregado com sucesso!"));
    tellValuesOutOfRange(decoded);
}

// A file must load back as it was saved, so the rules for writing to the
// board hold for files too; they are checked before a name is asked for.
void TfrmPrincipal::SalvarArquivo()
{
    if (!senhaValida())
        return;
    const std::optional<QByteArray> config = stringConfigValida();
    if (!config)
        return;
    QFileDialog *dialogo = saveDialog();
    if (dialogo->exec() != QDialog::Accepted)
        return;
    const QString caminho = dialogo->selectedFiles().value(0);
    dialogo->selectFile(caminho);
    gravarArquivoConfig(caminho, *config);
    ShowMessage(QStringLiteral("Configuraçoes Salvas em Arquivo!\n") + caminho);
}

// Every byte received since the log was last cleared, as text.
void TfrmPrincipal::SalvarLog()
{
    if (!SaveLogDialog) {
        SaveLogDialog = criarDialogo(this, QStringLiteral("Salvar como..."),
                                     QStringLiteral("Arquivos de texto (*.txt);;Todos os arquivos (*)"),
                                     QFileDialog::AcceptSave);
        SaveLogDialog->setObjectName(QStringLiteral("SaveLogDialog"));
        SaveLogDialog->setDefaultSuffix(QStringLiteral("txt"));
    }
    if (SaveLogDialog->exec() != QDialog::Accepted)
        return;
    const QString caminho = SaveLogDialog->selectedFiles().value(0);
    SaveLogDialog->selectFile(caminho);
    writeFileAtomically(caminho, ui->Memo1->savedText());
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
