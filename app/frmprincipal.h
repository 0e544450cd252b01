// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/connectioncontroller.h"
#include "config/configplaca.h"
#include "link/portlisting.h"

#include <QByteArray>
#include <QMainWindow>
#include <QTimer>

#include <memory>

class CertificateDialog;
class NetworkAddressDialog;
class QFileDialog;
class SettingsBinder;
class SettingsFiles;
class SettingsOrigin;
class SitesDialog;
class TForm1;
class TfrmSobre;
class WindowQuestions;
namespace Ui {
class TfrmPrincipal;
}

// The main window: it wires its design to the settings binder (the settings
// live in its controls and nowhere else), to the connection controller
// (the board, whose line is LazSerial1, and the state that its look shows)
// and to its files, and words what they report. Timer1 ticks while the wait
// for a dump shows; Memo1 shows the received traffic.
class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    // The port chooser and the About window are created after the main
    // window and handed to it.
    void setOtherWindows(TForm1 *form1, TfrmSobre *frmSobre);

    // Tests stand a pseudo-terminal where the system listing would find none.
    void setPortListing(PortListing listing) { m_portListing = std::move(listing); }
    void setPortDescriber(PortDescriber describer) { m_portDescriber = std::move(describer); }

    // The settings as the controls hold them (see SettingsBinder).
    ConfigPlaca lerControles();
    ConfigPlaca settingsAsRead() const;
    void escreverControles(const ConfigPlaca &config);

    QByteArray MontarStringConfig();
    // All or nothing: throws ConversionError before any control changes.
    // Gives the record as decoded, before the write rules.
    ConfigPlaca AplicarStringConfig(QByteArrayView s);

    // The connection and its state, which the window's look shows; tests
    // read the state here and run the wait's ticks through it.
    ConnectionController &connection() { return *m_connection; }
    const ConnectionController &connection() const { return *m_connection; }
    const TLazSerial &lazSerial1() const { return m_connection->session().serial(); }
    const BoardSession &boardSession() const { return m_connection->session(); }
    const QTimer &timer1() const { return Timer1; }
    int ticksWaited() const { return m_connection->ticksWaited(); }
    const QFileDialog *openDialog1() const;
    const QFileDialog *saveDialog1() const;

    // The one test hook: tests run the wait's ticks by hand (a long interval)
    // or let them come faster than once a second.
    void setTickIntervalForTests(int ms) { Timer1.setInterval(ms); }

    // Every way of connecting ends here (see ConnectionController::open()).
    void abrirPorta(const QString &porta, const QString &repetidora = QString(),
                    std::chrono::milliseconds prazo = std::chrono::milliseconds::zero());

    // "Repetidoras...": made on first use.
    SitesDialog *sitesDialog();
    // The site of the open connection, empty when it came from elsewhere.
    QString siteName() const { return m_connection->site(); }

private:
    // The handlers of the design's events.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void MenuItem1Click();
    void Label8Click();
    void Timer1Timer();
    void CarregarArquivo();
    void SalvarArquivo();
    void SalvarLog();
    void LazSerial1RxData(const QByteArray &recebido);
    void LazSerial1Status(BoardSession::Failure falha);
    void connectOverNetwork();
    void openSites();
    void disconnectBoard();
    void verifyBoard();
    void openBoardCopies();
    void showThisComputerCertificate();

    // The one function that shows the connection's state.
    void updateState();
    void markLog(const QString &text);
    NetworkAddressDialog *networkAddressDialog();

    std::unique_ptr<Ui::TfrmPrincipal> ui;
    std::unique_ptr<SettingsBinder> m_settings;
    std::unique_ptr<WindowQuestions> m_questions;
    std::unique_ptr<SettingsOrigin> m_origin;
    std::unique_ptr<ConnectionController> m_connection;
    std::unique_ptr<SettingsFiles> m_files;
    TForm1 *m_form1 = nullptr;
    TfrmSobre *m_frmSobre = nullptr;
    QTimer Timer1;
    PortListing m_portListing = systemPortListing;
    PortDescriber m_portDescriber = systemPortDetails;
    NetworkAddressDialog *m_networkAddressDialog = nullptr;
    CertificateDialog *m_certificateDialog = nullptr;
    SitesDialog *m_sitesDialog = nullptr;
    QString m_baseTitle;
};
