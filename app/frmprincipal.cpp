// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmprincipal.h"

#include "ui_frmprincipal.h"

#include "link/boardcommands.h"
#include "link/boardwrite.h"
#include "config/atomicwrite.h"
#include "config/boardcopy.h"
#include "config/configfile.h"
#include "config/configdiff.h"
#include "config/configstring.h"
#include "config/sitehistory.h"
#include "config/visibletext.h"
#include "app/accessibility.h"
#include "app/centrar.h"
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "link/networkaddress.h"
#include "link/serverpins.h"
#include "app/certificatedialog.h"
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
#include "app/sitesdialog.h"
#include "app/spinbutton.h"
#include "app/wheelfocus.h"
#include "words/linewords.h"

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
    labelFileDialogLists(dialogo);
    return dialogo;
}

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmPrincipal>())
    , m_boardCopyFolder(boardCopyFolder())
{
    Q_INIT_RESOURCE(resources);
    installAccessibleLists();
    installLineWords();
    ui->setupUi(this);
    fixarFonteDoDesenho(this);
    for (SpinButton *spin : findChildren<SpinButton *>()) {
        if (!spin->bindAssociate())
            qFatal("%s: no edit named \"%s\" beside it", qPrintable(spin->objectName()),
                   qPrintable(spin->associateName()));
    }
    for (QComboBox *list : findChildren<QComboBox *>())
        takeWheelOnlyWithFocus(list);
    takeFocusBackWhenEnabled(ui->Button3);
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
    connect(ui->actionSites, &QAction::triggered, this, guarded(this, &TfrmPrincipal::openSites));
    // Connecting by network is possible exactly when "1. Conectar" is.
    connect(ui->menuBoard, &QMenu::aboutToShow, this,
            [this] { ui->actionConnectNetwork->setEnabled(ui->Button1->isEnabled()); });
    connect(ui->Image2, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::SalvarArquivo));
    connect(ui->actionOpenBoardCopies, &QAction::triggered, this, guarded(this, &TfrmPrincipal::openBoardCopies));
    connect(ui->actionDisconnect, &QAction::triggered, this, guarded(this, &TfrmPrincipal::disconnectBoard));
    connect(ui->actionVerifyBoard, &QAction::triggered, this, guarded(this, &TfrmPrincipal::verifyBoard));
    connect(ui->actionThisComputerCertificate, &QAction::triggered, this,
            guarded(this, &TfrmPrincipal::showThisComputerCertificate));
    connect(ui->MenuItem1, &QAction::triggered, this, guarded(this, &TfrmPrincipal::MenuItem1Click));
    connect(ui->Label8, &ClickableLabel::clicked, this, guarded(this, &TfrmPrincipal::Label8Click));
    connect(ui->Memo1, &LogView::saveRequested, this, guarded(this, &TfrmPrincipal::SalvarLog));
    connect(&Timer1, &QTimer::timeout, this, guarded(this, &TfrmPrincipal::Timer1Timer));
    connect(&m_session, &BoardSession::received, this, guarded(this, &TfrmPrincipal::LazSerial1RxData));
    connect(&m_session, &BoardSession::failed, this, guarded(this, &TfrmPrincipal::LazSerial1Status));
    connect(&m_session, &BoardSession::opened, this, guarded(this, &TfrmPrincipal::onBoardOpened));
    connect(&m_write, &BoardWrite::finished, this, guarded(this, &TfrmPrincipal::onBoardWritten));
    connect(&m_session, &BoardSession::retrying, this, [this] {
        markLog(QStringLiteral("Porta fechada: %1 (a placa não se apresentou; abrindo de novo)").arg(connectionName()));
    });
    connect(&m_session, &BoardSession::stateChanged, this, [this] {
        updateBoardActions();
        updateTitle();
    });
    // The dump is taken on the next tick, as the wait ends there.
    connect(&m_session, &BoardSession::dumpReady, this, [this](const QByteArray &line) { m_dumpRecebido = line; });
    connect(&m_session, &BoardSession::verified, this, [this](const QByteArray &line) { m_dumpRecebido = line; });

    m_baseTitle = windowTitle();
    FormCreate();
    m_takenFromBoard = buildConfigString(settingsAsRead());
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
    c.indicativo = ui->edtIndicativo->bytes();
    c.beaconIntervalo = ui->UpDown1->positionAsRead();
    c.beep = ui->beep->currentIndex();
    c.cosRx = ui->cmbCOSRX->currentIndex();
    c.cosLink = ui->cmbCOSLINK->currentIndex();
    c.tempoMaxTx = ui->UpDown2->positionAsRead();
    c.tolerancia = ui->edtTolerancia->bytes();
    c.cooler = ui->UpDown4->positionAsRead();
    c.senha = ui->senha->bytes();
    c.beepNoLink = ui->beepnolink->isChecked();
    c.beepRotativo = ui->beepRotativo->isChecked();
    c.desabilitado = ui->desabilitado->isChecked();
    c.beacon = ui->chkBeacon->isChecked();
    return c;
}

void TfrmPrincipal::escreverControles(const ConfigPlaca &c)
{
    ui->edtIndicativo->setBytes(c.indicativo);
    ui->UpDown1->writePosition(c.beaconIntervalo);
    escreverIndice(ui->beep, c.beep);
    escreverIndice(ui->cmbCOSRX, c.cosRx);
    escreverIndice(ui->cmbCOSLINK, c.cosLink);
    ui->UpDown2->writePosition(c.tempoMaxTx);
    ui->edtTolerancia->setBytes(c.tolerancia);
    ui->UpDown4->writePosition(c.cooler);
    ui->senha->setBytes(c.senha);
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

// The wait for the dump begins as the port opens, or as a network line
// begins to open. A port that cannot be opened is told from the event loop
// and leaves the window idle. The dump is looked for among the lines of this
// opening only, so a dump still in the log from an earlier board or an
// earlier attempt is never taken.
void TfrmPrincipal::abrirPorta(const QString &porta, const QString &repetidora)
{
    const auto atualizar = qScopeGuard([this] {
        updateBoardActions();
        updateTitle();
    });
    fecharPorta(QStringLiteral("nova conexão"));
    m_site = repetidora;
    m_session.open(porta);
    if (m_session.state() != BoardSession::State::Closed)
        iniciarEspera();
}

// Closing on purpose: nothing is told, and what was decided for the wait
// that ends here is dropped.
void TfrmPrincipal::fecharPorta(const QString &motivo)
{
    if (m_session.isLineOpen())
        markLog(QStringLiteral("Porta fechada: %1 (%2)").arg(connectionName(), motivo));
    const qint64 naoSairam = m_session.close();
    m_dumpRecebido.reset();
    m_fimDaEspera.reset();
    m_verifying = false;
    m_gravando = false;
    if (naoSairam > 0)
        ShowMessage(QStringLiteral("%1 bytes enviados à placa não chegaram a sair e foram descartados.\nPorta: %2")
                        .arg(naoSairam)
                        .arg(m_session.device()));
}

void TfrmPrincipal::updateBoardActions()
{
    const BoardSession::State estado = m_session.state();
    // An opening, a wait or a write can be given up at any moment.
    ui->actionDisconnect->setEnabled(estado != BoardSession::State::Closed);
    ui->actionVerifyBoard->setEnabled(estado == BoardSession::State::Connected && !esperando()
                                      && ui->Button3->isEnabled());
}

NetworkAddressDialog *TfrmPrincipal::networkAddressDialog()
{
    if (!m_networkAddressDialog) {
        m_networkAddressDialog = new NetworkAddressDialog(this);
        m_networkAddressDialog->setObjectName(QStringLiteral("NetworkAddressDialog"));
    }
    return m_networkAddressDialog;
}

void TfrmPrincipal::connectOverNetwork()
{
    if (!ui->Button1->isEnabled())
        return;
    const std::optional<QString> endereco = networkAddressDialog()->askForAddress(RecentAddresses().list());
    if (!endereco)
        return;
    m_enderecoDeRede = *endereco;
    abrirPorta(*endereco);
}

// Only an address that opened is kept for next time: a mistyped one would
// push the good ones out.
void TfrmPrincipal::onBoardOpened()
{
    markLog((m_verifying ? QStringLiteral("Porta aberta de novo para conferir: %1") : QStringLiteral("Porta aberta: %1"))
                .arg(connectionName()));
    // The pin is what is trusted, so an expired certificate still connects;
    // its sysop is told all the same.
    if (const QSslCertificate certificado = m_session.serverCertificate(); hasExpired(certificado))
        markLog(QStringLiteral("Atenção: o certificado do servidor venceu em %1. A conexão segue, pois é o "
                               "certificado confiado; peça a quem cuida do servidor que o renove.")
                    .arg(certificado.expiryDate().toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))));
    if (!m_enderecoDeRede.isEmpty() && m_enderecoDeRede == m_session.device())
        RecentAddresses().add(std::exchange(m_enderecoDeRede, QString()));
}

void TfrmPrincipal::iniciarEspera()
{
    // QTimer::start() would restart the rhythm of a running wait.
    if (!Timer1.isActive())
        Timer1.start();
    ui->Label12->show();
    // Whoever pressed "1. Conectar" from the keyboard lands on "Lendo dados
    // ...", which a screen reader reads; as it hides, the focus goes on to
    // the first setting.
    if (focusWidget() == ui->Button1)
        ui->Label12->setFocus(Qt::OtherFocusReason);
    ui->Button1->setEnabled(false);
}

// The session decides when the wait has ended, by its own deadline; the
// tick is where the window shows it: the dump applied, or the time-out told.
void TfrmPrincipal::Timer1Timer()
{
    const auto atualizar = qScopeGuard([this] { updateBoardActions(); });
    if (esperando()) {
        if (m_session.isLineOpen())
            ++contadorEspera;
        if (m_fimDaEspera) {
            const WaitEnd fim = *std::exchange(m_fimDaEspera, std::nullopt);
            const bool conferindo = std::exchange(m_verifying, false);
            voltarAoRepouso();
            tellWaitEnd(fim, conferindo);
        }
    }

    if (m_session.state() == BoardSession::State::Closed) {
        permitirConectar();
        return;
    }

    if (!esperando() || !m_dumpRecebido)
        return;
    const QByteArray dump = *std::exchange(m_dumpRecebido, std::nullopt);
    terminarEspera();
    ui->Button3->setEnabled(true);
    updateBoardActions();
    if (std::exchange(m_verifying, false)) {
        if (!m_site.isEmpty())
            recordSiteRead(dump, true);
        reportVerification(dump);
        return;
    }
    takeConnectionDump(dump);
}

// A dump that does not decode is never applied: the conversion's message is
// the one that applying it would have raised.
void TfrmPrincipal::tellWaitEnd(const WaitEnd &fim, bool conferindo)
{
    if (fim.falha != BoardSession::Failure::DumpRefused)
        ShowMessage(fim.mensagem);
    else if (conferindo)
        ShowMessage(QStringLiteral("A placa enviou uma configuração que não pôde ser lida:\n") + fim.mensagem);
    else
        ErrorReport::show(fim.mensagem);
}

void TfrmPrincipal::takeConnectionDump(const QByteArray &placa)
{
    m_connectionDump = placa;
    // Through the book, the read is the site's record and the copy before
    // the first write at once.
    QString mudou;
    if (!m_site.isEmpty() && recordSiteRead(placa, true)) {
        m_connectionDump.reset();
        try {
            const SiteStatus status = statusAfterRead(siteRecords(siteHistoryFolder(m_site)), placa);
            if (status.state == SiteState::Changed)
                mudou = QStringLiteral("A placa mudou desde a última gravação (%1):\n")
                            .arg(recordTimeText(status.lastWrite->when))
                    + differenceLines(status.written, placa, QStringLiteral("gravado"), QStringLiteral("placa"))
                          .join(QLatin1Char('\n'));
        } catch (const FileError &e) {
            mudou = QStringLiteral("O histórico de %1 não pôde ser lido:\n").arg(m_site) + QString::fromUtf8(e.what());
        }
    }

    // Read without touching the controls: a value the window cannot hold
    // stays shown as the board has it until it is written.
    const ConfigPlaca janela = settingsAsRead();
    const QByteArray daJanela = buildConfigString(janela);
    const bool proprias = m_loadedSinceDump || daJanela != m_takenFromBoard;
    const ConfigPlaca decoded = AplicarStringConfig(placa);
    m_takenFromBoard = buildConfigString(settingsAsRead());
    m_loadedSinceDump = false;

    tellValuesOutOfRange(decoded);
    if (!mudou.isEmpty())
        ShowMessage(mudou);
    if (!proprias || daJanela == m_takenFromBoard)
        return;
    QStringList linhas;
    for (const SettingDifference &d : compareConfigs(settingsAsRead(), janela))
        linhas << d.label + QStringLiteral(": placa ") + d.valueA + QStringLiteral(", janela ") + d.valueB;
    if (linhas.isEmpty())
        linhas = differenceLines(m_takenFromBoard, daJanela, QStringLiteral("placa"), QStringLiteral("janela"));
    const bool manter = Escolher(QStringLiteral("As configurações da janela foram substituídas pelas da placa.\n")
                                     + linhas.join(QLatin1Char('\n')),
                                 QStringLiteral("Manter as da placa"), QStringLiteral("Voltar às da janela"));
    if (!manter)
        escreverControles(janela);
}

bool TfrmPrincipal::recordSiteRead(const QByteArray &dump32, bool tell)
{
    try {
        recordRead(siteHistoryFolder(m_site), dump32, QDateTime::currentDateTime());
        return true;
    } catch (const FileError &e) {
        if (tell)
            ShowMessage(QStringLiteral("A leitura não pôde ser registrada no histórico de %1:\n").arg(m_site)
                        + QString::fromUtf8(e.what()));
        return false;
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

// The dump is taken by the session, never from the view: clearing the view
// changes nothing for it.
void TfrmPrincipal::LazSerial1RxData(const QByteArray &recebido)
{
    ui->Memo1->append(recebido);
}

// The session has closed the port: the window goes back to idle, keeping
// the settings and the log, and can connect again. A time-out is told on
// the next tick, which ends the wait; anything else at once, after the
// window is idle, so that no tick of a wait runs under the message.
void TfrmPrincipal::LazSerial1Status(BoardSession::Failure falha, const QString &mensagem)
{
    switch (falha) {
    case BoardSession::Failure::OpenFailed:
        markLog(QStringLiteral("Porta não abriu: %1").arg(connectionName()));
        break;
    case BoardSession::Failure::UnknownServer:
        markLog(QStringLiteral("Porta não abriu: %1 (servidor desconhecido)").arg(connectionName()));
        break;
    case BoardSession::Failure::TimedOut:
        markLog(QStringLiteral("Porta fechada: %1 (tempo esgotado, sem a configuração da placa)").arg(connectionName()));
        break;
    case BoardSession::Failure::ConnectionLost:
        markLog(QStringLiteral("Porta fechada: %1 (conexão perdida)").arg(connectionName()));
        break;
    case BoardSession::Failure::WriteFailed:
        markLog(QStringLiteral("Porta fechada: %1 (os dados enviados não saíram)").arg(connectionName()));
        break;
    case BoardSession::Failure::DumpRefused:
        markLog(QStringLiteral("Porta fechada: %1 (a configuração enviada pela placa não pôde ser lida)")
                    .arg(connectionName()));
        break;
    }
    // The wait ends on a tick, with the message of how it ended.
    const bool fimDaEspera = falha == BoardSession::Failure::TimedOut || falha == BoardSession::Failure::DumpRefused;
    if (fimDaEspera && esperando()) {
        m_fimDaEspera = WaitEnd{falha, mensagem};
        return;
    }
    m_dumpRecebido.reset();
    m_verifying = false;
    m_gravando = false;
    voltarAoRepouso();
    if (falha != BoardSession::Failure::UnknownServer) {
        ShowMessage(mensagem);
        return;
    }
    // Asked from the event loop, once the failure has been told all the way
    // down: "Sim" opens the port again.
    QTimer::singleShot(0, this, [this, porta = m_session.device(), certificado = m_session.serverCertificate(),
                                 repetidora = m_site] {
        ErrorReport::run([&] { askToTrustServer(porta, certificado, repetidora); });
    });
}

void TfrmPrincipal::askToTrustServer(const QString &porta, const QSslCertificate &certificado,
                                     const QString &repetidora)
{
    const std::optional<NetworkAddress> endereco = parseNetworkAddress(porta);
    if (!endereco || certificado.isNull())
        return;
    const QByteArray impressao = sha256Fingerprint(certificado);
    const QString texto = fingerprintText(impressao);
    // The fingerprint under its own caption, before anything the server
    // wrote; the name it gives itself stays on one line of its own.
    const bool confiar = Perguntar(
        QStringLiteral("Este computador ainda não conhece o servidor %1, e nenhuma autoridade do sistema garante o "
                       "certificado dele.\n\n"
                       "Impressão digital SHA-256 do certificado:\n%3\n%4\n\n"
                       "Nome no certificado (escrito pelo servidor): %2\n"
                       "Validade: %5%6\n\n"
                       "Confira a impressão digital com quem cuida do servidor antes de responder. Com \"Sim\", "
                       "este computador passa a confiar neste certificado para %1 e conecta.\n\n"
                       "Confiar neste servidor?")
            .arg(endereco->server(), certificateNameLine(certificado), texto.left(47), texto.mid(48),
                 validityText(certificado),
                 hasExpired(certificado) ? QStringLiteral(" (vencido)") : QString()));
    if (!confiar)
        return;
    ServerPins().trust(endereco->server(), impressao);
    abrirPorta(porta, repetidora);
}

void TfrmPrincipal::disconnectBoard()
{
    fecharPorta(QStringLiteral("Desconectar"));
    voltarAoRepouso();
}

// The board is read again on a fresh opening of the same port, as connecting
// reads it; the tick then compares instead of applying.
void TfrmPrincipal::verifyBoard()
{
    if (!ui->actionVerifyBoard->isEnabled())
        return;
    markLog(QStringLiteral("Porta fechada: %1 (Conferir a placa)").arg(connectionName()));
    m_verifying = true;
    m_session.verify();
    ui->Button3->setEnabled(false);
    iniciarEspera();
}

void TfrmPrincipal::reportVerification(const QByteArray &placa)
{
    const QByteArray janela = MontarStringConfig();
    if (placa == janela) {
        ShowMessage(QStringLiteral("A placa tem a mesma configuração da janela."));
        return;
    }
    QStringList linhas{QStringLiteral("A placa difere da janela em:")};
    for (const SettingDifference &d : compareConfigs(parseConfigString(placa), lerControles()))
        linhas << d.label + QStringLiteral(": placa ") + d.valueA + QStringLiteral(", janela ") + d.valueB;
    // Strings that differ only in bytes that decode alike (a flag of '2', a
    // blank for a zero) still differ: the raw strings say where.
    if (linhas.size() == 1)
        linhas << QStringLiteral("Texto: placa ") + visibleText(placa) + QStringLiteral(", janela ")
                + visibleText(janela);
    ShowMessage(linhas.join(QLatin1Char('\n')));
}

void TfrmPrincipal::showThisComputerCertificate()
{
    if (!m_certificateDialog) {
        m_certificateDialog = new CertificateDialog(this);
        m_certificateDialog->setObjectName(QStringLiteral("CertificateDialog"));
    }
    LocalIdentity identidade;
    try {
        identidade = loadOrMakeIdentity();
    } catch (const IdentityError &e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    m_certificateDialog->showIdentity(identidade);
}

// ---- Board commands ----------------------------------------------------

// The board takes exactly four password bytes and a string of 32; a file
// must load back as it was saved, so the same holds for files. False, with
// the message, when the settings cannot go.
bool TfrmPrincipal::refusesToWrite(const WriteCheck &check, const QByteArray &config)
{
    switch (check.refusal) {
    case WriteCheck::Refusal::None:
        return false;
    case WriteCheck::Refusal::PasswordLength:
        ShowMessage(QStringLiteral("A senha DTMF deve ser de 4 números!"));
        return true;
    case WriteCheck::Refusal::StringLength:
        ShowMessage(QStringLiteral("Erro na formulação da String de Configuração:\n") + visibleText(config));
        return true;
    }
    return true;
}

// The success is told once every byte has left for the board (onBoardWritten);
// until then "6. Gravar..." waits, so that one press sends one string.
void TfrmPrincipal::Button3Click()
{
    const QByteArray config = MontarStringConfig();
    const WriteCheck check = checkWrite(ui->senha->bytes(), config, m_session.dump());
    if (refusesToWrite(check, config) || !m_session.isLineOpen())
        return;
    if (!callsignAccepted(config, check.unsendable) || !copyBoardBeforeWrite())
        return;
    m_gravando = true;
    m_write.start(config, m_site, false);
    if (!m_gravando)
        return;
    markLog(QStringLiteral("Gravação enviada: ") + visibleText(config));
    ui->Button3->setEnabled(false);
    updateBoardActions();
}

void TfrmPrincipal::onBoardWritten(BoardWrite::Outcome resultado)
{
    // A line that failed under the write has been told as such already.
    if (!std::exchange(m_gravando, false))
        return;
    if (resultado == BoardWrite::Outcome::NotSent) {
        // A session that failed tells it itself (LazSerial1Status).
        if (m_session.state() != BoardSession::State::Closed)
            ShowMessage(portaNaoAcessivelMensagem());
        return;
    }
    ui->Button3->setEnabled(m_session.state() == BoardSession::State::Connected);
    updateBoardActions();
    // What was written is on a board now: connecting elsewhere loses nothing.
    m_takenFromBoard = m_write.sent();
    m_loadedSinceDump = false;
    ShowMessage(QStringLiteral("Configuração enviada com sucesso para a placa controladora!"));
    for (const QString &problema : m_write.historyProblems())
        ShowMessage(QStringLiteral("A gravação não pôde ser registrada no histórico de %1:\n").arg(m_site) + problema);
}

// The beacon's callsign is the station's identification: one that CW cannot
// send goes to the board only when the user says so.
bool TfrmPrincipal::callsignAccepted(const QByteArray &config, const QStringList &unsendable)
{
    if (unsendable.isEmpty())
        return true;
    return Perguntar(QStringLiteral("O indicativo \"%1\" tem caracteres que o beacon CW não transmite: %2. "
                                    "Gravar assim mesmo?")
                         .arg(readableCallsign(callsignField(config)), unsendable.join(QStringLiteral(", "))));
}

// Before the first write of a connection, what the board held is kept, so
// that the repeater can be put back as it was. A copy that cannot be written
// must not stop the work on site, nor pass unseen.
bool TfrmPrincipal::copyBoardBeforeWrite()
{
    if (!m_connectionDump)
        return true;
    try {
        keepBoardBeforeWrite(*m_connectionDump, m_site);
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
    if (!m_session.isLineOpen())
        return;
    const QByteArray comando = comandoTocarBeep(ui->beep->currentIndex());
    if (m_session.write(comando))
        markLog(QStringLiteral("Beep enviado: ") + visibleText(comando));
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
    loadConfigFile(caminho);
}

void TfrmPrincipal::loadConfigFile(const QString &path)
{
    const ConfigPlaca decoded = AplicarStringConfig(lerArquivoConfig(path));
    m_loadedSinceDump = true;
    ShowMessage(QStringLiteral("Arquivo carregado com sucesso!"));
    tellValuesOutOfRange(decoded);
}

// ---- Sites -------------------------------------------------------------

SitesDialog *TfrmPrincipal::sitesDialog()
{
    if (!m_sitesDialog) {
        m_sitesDialog = new SitesDialog(this);
        m_sitesDialog->setObjectName(QStringLiteral("SitesDialog"));
    }
    return m_sitesDialog;
}

void TfrmPrincipal::openSites()
{
    SitesDialog *dialogo = sitesDialog();
    const bool aberta = m_session.state() != BoardSession::State::Closed;
    QStringList enderecos = portNames(m_portListing());
    enderecos << RecentAddresses().list();
    dialogo->prepare(ui->Button1->isEnabled(), aberta ? m_session.device() : QString(), enderecos);
    dialogo->reload();
    centrarSobreJanelaPrincipal(dialogo);
    dialogo->exec();
    if (const std::optional<Site> site = dialogo->siteToConnect())
        abrirPorta(site->address, site->name);
    else if (!dialogo->recordToLoad().isEmpty())
        loadConfigFile(dialogo->recordToLoad());
}

// ---- The connection, as the title and the log tell it ------------------

QString TfrmPrincipal::connectionName() const
{
    if (m_site.isEmpty())
        return m_session.device();
    return QStringLiteral("%1 (%2)").arg(m_site, m_session.device());
}

void TfrmPrincipal::updateTitle()
{
    const BoardSession::State estado = m_session.state();
    const bool aberta = estado != BoardSession::State::Closed && estado != BoardSession::State::Opening;
    setWindowTitle(aberta ? m_baseTitle + QStringLiteral(" — ") + connectionName() : m_baseTitle);
}

void TfrmPrincipal::markLog(const QString &text)
{
    ui->Memo1->appendMark(QStringLiteral("[%1] %2")
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), text));
}

// A file must load back as it was saved, so the rules for writing to the
// board hold for files too; they are checked before a name is asked for.
void TfrmPrincipal::SalvarArquivo()
{
    const QByteArray config = MontarStringConfig();
    if (refusesToWrite(checkWrite(ui->senha->bytes(), config), config))
        return;
    QFileDialog *dialogo = saveDialog();
    if (dialogo->exec() != QDialog::Accepted)
        return;
    const QString caminho = dialogo->selectedFiles().value(0);
    dialogo->selectFile(caminho);
    gravarArquivoConfig(caminho, config);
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
