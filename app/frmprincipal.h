// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"
#include "link/boardsession.h"
#include "link/boardwrite.h"
#include "link/portlisting.h"

#include <QByteArray>
#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <optional>

class CertificateDialog;
class NetworkAddressDialog;
class QFileDialog;
class SitesDialog;
class TForm1;
class TfrmSobre;
namespace Ui {
class TfrmPrincipal;
}

// The main window. It owns every piece of state: the settings live in its
// controls and nowhere else, the connection in its board session (whose line
// is LazSerial1), Timer1 and contadorEspera, the received traffic in Memo1.
class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    // The port chooser and the About window are created after the main
    // window and handed to it.
    void setJanelas(TForm1 *form1, TfrmSobre *frmSobre);

    // Tests stand a pseudo-terminal where the system listing would find none.
    void setPortListing(PortListing listing) { m_portListing = std::move(listing); }
    void setPortDescriber(PortDescriber describer) { m_portDescriber = std::move(describer); }

    // The settings as the controls hold them, read with the read rules (spin
    // positions are brought into range and shown so).
    ConfigPlaca lerControles();
    // What reading the controls gives, without the reading's own effect:
    // a spin edit that shows a value out of range keeps showing it.
    ConfigPlaca settingsAsRead() const;
    // Writes the settings with the write rules.
    void escreverControles(const ConfigPlaca &config);

    QByteArray MontarStringConfig();
    // All or nothing: throws ConversionError before any control changes.
    // Gives the record as decoded, before the write rules.
    ConfigPlaca AplicarStringConfig(QByteArrayView s);

    void CarregarArquivo();
    void SalvarArquivo();
    // The log's "Salvar como...".
    void SalvarLog();

    // Handlers, public so that tests can run them as the events would.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void MenuItem1Click();
    void Label8Click();
    void Timer1Timer();
    // The board's bytes, as the session received them.
    void LazSerial1RxData(const QByteArray &recebido);
    // The port closed without being asked to: a failure of the session.
    void LazSerial1Status(BoardSession::Failure falha, const QString &mensagem);
    // "Conectar pela rede...": asks for the address of a board behind a
    // serial server and connects to it as "1. Conectar" does.
    void connectOverNetwork();

    // Read access to the connection and the dialogs, for tests and
    // benchmarks; the dialogs are null until first used.
    const TLazSerial &lazSerial1() const { return m_session.serial(); }
    const BoardSession &boardSession() const { return m_session; }
    const QTimer &timer1() const { return Timer1; }
    int ticksWaited() const { return contadorEspera; }
    const QFileDialog *openDialog1() const { return OpenDialog1; }
    const QFileDialog *saveDialog1() const { return SaveDialog1; }

    // The one test hook: tests run the wait's ticks by hand (a long interval)
    // or let them come faster than once a second.
    void setTickIntervalForTests(int ms) { Timer1.setInterval(ms); }

    // Every way of connecting ends here, whatever names the device: closes
    // the port if open, opens this one and begins the wait for the dump that
    // the board sends at this opening. A port that cannot be opened is told
    // (from the event loop) and leaves the window idle. A site of the book
    // names the connection, and its reads and writes go to its history.
    void abrirPorta(const QString &porta, const QString &repetidora = QString());

    // "Repetidoras...": the site book, to connect to a site, keep the book,
    // read every site and look at a site's history.
    void openSites();
    SitesDialog *sitesDialog();
    // The site of the open connection, empty when it came from elsewhere.
    QString siteName() const { return m_site; }

    // Loads a configuration file into the settings, as "Carregar de Arquivo"
    // does with the file chosen, and tells it.
    void loadConfigFile(const QString &path);

    // The "Placa" menu and the copies of what the board held.
    void disconnectBoard();
    void verifyBoard();
    void openBoardCopies();
    // "Certificado deste computador...": made the first time it is needed.
    void showThisComputerCertificate();


private:
    QFileDialog *openDialog();
    QFileDialog *saveDialog();
    QFileDialog *copiesDialog();
    void carregarCom(QFileDialog *dialogo);
    void iniciarEspera();
    // "Lendo dados ..." is shown exactly while the wait for the dump runs.
    bool esperando() const;
    // The wait ends with the dump (connected) or without it (idle).
    void terminarEspera();
    // "1. Conectar" on, "6. Gravar..." off.
    void permitirConectar();
    // Idle: no wait, nothing read from the board, ready to connect.
    void voltarAoRepouso();
    // Closing on purpose; the reason goes into the log's mark.
    void fecharPorta(const QString &motivo);
    void updateBoardActions();
    void onBoardOpened();
    void onBoardWritten(BoardWrite::Outcome resultado);
    // A line of the program's own in the log, with the local time.
    void markLog(const QString &text);
    // The port or the site, as the title and the log's marks name it.
    QString connectionName() const;
    void updateTitle();
    // The dump of a connection: kept in the site's history, applied, and
    // then what changed since the last write and what the window lost told.
    void takeConnectionDump(const QByteArray &dump);
    // Keeps the read in the site's history; false, with a message, when it
    // cannot be.
    bool recordSiteRead(const QByteArray &dump32, bool tell);
    void reportVerification(const QByteArray &dump);
    bool copyBoardBeforeWrite();
    bool callsignAccepted(const QByteArray &config, const QStringList &unsendable);
    void tellValuesOutOfRange(const ConfigPlaca &decoded);
    NetworkAddressDialog *networkAddressDialog();
    // A server on the network that this computer does not know yet, and the
    // certificate it presented: asked once, and trusted for good on "Sim",
    // which connects again.
    // Through the book, the site connects again under its name.
    void askToTrustServer(const QString &porta, const QSslCertificate &certificado, const QString &repetidora);
    bool refusesToWrite(const WriteCheck &check, const QByteArray &config);
    // How a wait for the dump ended without it, told on the tick that ends it.
    struct WaitEnd
    {
        BoardSession::Failure falha;
        QString mensagem;
    };
    void tellWaitEnd(const WaitEnd &fim, bool conferindo);

    std::unique_ptr<Ui::TfrmPrincipal> ui;
    TForm1 *m_form1 = nullptr;
    TfrmSobre *m_frmSobre = nullptr;
    BoardSession m_session;
    BoardWrite m_write{&m_session};
    QTimer Timer1;
    int contadorEspera = 0;
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;
    QFileDialog *SaveLogDialog = nullptr; // made on first use
    PortListing m_portListing = systemPortListing;
    PortDescriber m_portDescriber = systemPortDetails;
    NetworkAddressDialog *m_networkAddressDialog = nullptr;
    CertificateDialog *m_certificateDialog = nullptr;
    QFileDialog *m_copiesDialog = nullptr;
    QString m_boardCopyFolder;
    // What the session has decided, kept for the next tick: the wait ends
    // on a tick, with the dump or with the time-out message.
    std::optional<QByteArray> m_dumpRecebido;
    std::optional<WaitEnd> m_fimDaEspera;
    // The running wait reads the board again to check it, not to take it.
    bool m_verifying = false;
    // A configuration is on its way to the board; its success is told once
    // every byte has left.
    bool m_gravando = false;
    // An address typed in "Conectar pela rede...", kept among the recent
    // ones once it has opened.
    QString m_enderecoDeRede;
    // What the board held when this connection took its dump, until a copy
    // of it has been taken care of before the first write.
    std::optional<QByteArray> m_connectionDump;
    // The site of this connection (empty: a port or an address).
    QString m_site;
    QString m_baseTitle;
    // The settings as the window last took them from a board, or wrote to
    // one (or at start): edits since, or a file loaded since, are the
    // window's own, and connecting over them asks before they are lost.
    QByteArray m_takenFromBoard;
    bool m_loadedSinceDump = false;
    SitesDialog *m_sitesDialog = nullptr;
};
