// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with a board behind a real ser2net with TLS: it asks once
// whether to trust a server it does not know, and never again; a changed
// certificate is refused with a warning and no question; and "Certificado
// deste computador..." shows what a site needs to allow this computer.
#include "app/logview.h"
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "link/networkaddress.h"
#include "link/serverpins.h"
#include "config/configstring.h"
#include "tests/app/connectionstate.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/testdata.h"
#include "tests/support/tlssite.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Mode = Ser2netServer::Mode;
Q_DECLARE_METATYPE(Ser2netServer::Mode)

namespace {

const QString kQuestion = QStringLiteral("Confiar neste servidor?");
const QByteArray kBoardDump = buildConfigString(boardExample());

bool isQuestion(QWidget *modal)
{
    const auto *box = qobject_cast<QMessageBox *>(modal);
    return box && box->text().endsWith(kQuestion);
}

// Answers the question about a server with this button, anything else with
// its default.
ModalCatcher::Action answeringWith(QMessageBox::StandardButton button)
{
    return [button](QWidget *modal) {
        if (isQuestion(modal))
            static_cast<QMessageBox *>(modal)->button(button)->click();
        else
            ModalCatcher::answer(modal);
    };
}

// A board behind ser2net with TLS that admits this computer.
struct Site
{
    explicit Site(Mode mode, const QSslCertificate &ours)
        : board(boardOptions())
        , server(mode, board.portPath())
    {
        if (!board.isValid() || !tls.isValid() || !tls.allow(loginName(), ours))
            qFatal("%s%s", qPrintable(board.errorString()), qPrintable(tls.errorString()));
        server.setTls(tls.files());
        if (!server.start())
            qFatal("%s", qPrintable(server.errorString()));
    }

    static BoardSimulator::Options boardOptions()
    {
        BoardSimulator::Options options;
        options.dump = kBoardDump;
        return options;
    }

    QString serverName() const { return parseNetworkAddress(server.address())->server(); }
    QByteArray fingerprint() const { return sha256Fingerprint(tls.serverCertificate()); }

    BoardSimulator board;
    TlsSite tls;
    Ser2netServer server;
};

} // namespace

class TestPlacaTls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void asksOnceAndNeverAgain_data();
    void asksOnceAndNeverAgain();
    void answeringNoTrustsNothing();
    void changedCertificateIsRefusedWithoutAQuestion();
    void siteOfTheBookKeepsItsNameThroughTheQuestion();
    void certificateDialogShowsAndCopiesThePem();

private:
    Estado estado() { return estadoDa(f->frm()); }
    // "1. Conectar" until the window shows the board's dump.
    bool connectAndTakeDump();

    QTemporaryDir m_config;
    LocalIdentity m_identity;
    std::unique_ptr<WindowFixture> f;
    QString m_listing;
};

void TestPlacaTls::initTestCase()
{
    if (!Ser2netServer::isInstalled())
        QFAIL("ser2net is not installed: scripts/test.sh installs it (Debian package ser2net)");
    if (!TlsSite::isOpensslInstalled())
        QFAIL("the openssl command is missing: scripts/test.sh installs it (Debian package openssl)");
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_config.filePath(QStringLiteral("data"))));
    m_identity = loadOrMakeIdentity();
}

void TestPlacaTls::init()
{
    QFile::remove(ServerPins().file());
    f = std::make_unique<WindowFixture>();
    f->frm().setPortListing([this] { return m_listing; });
    f->frm().setTickIntervalForTests(24 * 3600 * 1000); // ticks are run by hand
    f->frm().show();
}

void TestPlacaTls::cleanup()
{
    f.reset();
}

bool TestPlacaTls::connectAndTakeDump()
{
    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    auto *log = f->find<LogView>("Memo1");
    if (!QTest::qWaitFor([&] { return f->frm().boardSession().state() == BoardSession::State::Connected; }, 20000))
        return false;
    const bool logged = log->toPlainText().contains(QString::fromLatin1(kBoardDump));
    f->frm().Timer1Timer();
    return logged && estado() == kConnected && f->frm().MontarStringConfig() == kBoardDump;
}

void TestPlacaTls::asksOnceAndNeverAgain_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("raw") << Mode::Raw;
    QTest::newRow("rfc2217") << Mode::Rfc2217;
}

// The question names the server, its certificate and its fingerprint; "Sim"
// keeps the pin and connects; later connections ask nothing.
void TestPlacaTls::asksOnceAndNeverAgain()
{
    QFETCH(Mode, mode);
    Site site(mode, m_identity.certificate);
    m_listing = site.server.address();

    ModalCatcher catcher(answeringWith(QMessageBox::Yes));
    QVERIFY(connectAndTakeDump());
    QCOMPARE(catcher.count(), 1);
    const QString question = catcher.texts().value(0);
    const QString fingerprint = fingerprintText(site.fingerprint());
    for (const QString &part : {site.serverName(), QStringLiteral("localhost"),
                                fingerprint.left(47), fingerprint.mid(48), kQuestion})
        QVERIFY2(question.contains(part), qPrintable(part + QStringLiteral(" in ") + question));
    QCOMPARE(ServerPins().pinFor(site.serverName()), std::optional(site.fingerprint()));

    f->frm().disconnectBoard();
    QCOMPARE(estado(), kIdle);
    QVERIFY(connectAndTakeDump());
    QCOMPARE(catcher.count(), 1);
}

// "Não", the default, leaves the window idle and trusts nothing: the next
// attempt asks again.
void TestPlacaTls::answeringNoTrustsNothing()
{
    Site site(Mode::Rfc2217, m_identity.certificate);
    m_listing = site.server.address();
    ModalCatcher catcher;
    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 1);
    QVERIFY(catcher.texts().value(0).endsWith(kQuestion));
    QTRY_COMPARE(estado(), kIdle);
    QVERIFY(!ServerPins().pinFor(site.serverName()));

    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 2);
    QVERIFY(catcher.texts().value(1).endsWith(kQuestion));
    QTRY_COMPARE(estado(), kIdle);
    QVERIFY(site.board.received().isEmpty());
}

void TestPlacaTls::changedCertificateIsRefusedWithoutAQuestion()
{
    Site site(Mode::Raw, m_identity.certificate);
    m_listing = site.server.address();
    const QByteArray earlier = sha256Fingerprint(m_identity.certificate); // any other certificate's
    ServerPins().trust(site.serverName(), earlier);

    ModalCatcher catcher(answeringWith(QMessageBox::Yes));
    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 1);
    const QString message = catcher.texts().value(0);
    QVERIFY2(message.startsWith(QStringLiteral("Erro: Porta Serial não acessível!\n")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("mudou")) && message.contains(fingerprintText(site.fingerprint())),
             qPrintable(message));
    QVERIFY(!message.contains(kQuestion));
    QTRY_COMPARE(estado(), kIdle);
    QCOMPARE(ServerPins().pinFor(site.serverName()), std::optional(earlier));
    QVERIFY(site.board.received().isEmpty());
}

// A site of the book behind TLS: the refusal is marked in the log, and "Sim"
// connects again as the same site, its name in the title.
void TestPlacaTls::siteOfTheBookKeepsItsNameThroughTheQuestion()
{
    Site site(Mode::Rfc2217, m_identity.certificate);
    const QString address = site.server.address();
    ModalCatcher catcher(answeringWith(QMessageBox::Yes));
    f->frm().abrirPorta(address, QStringLiteral("clube"));
    QTRY_COMPARE(catcher.count(), 1);
    QVERIFY(catcher.texts().value(0).endsWith(kQuestion));
    QVERIFY(QTest::qWaitFor([&] { return f->frm().boardSession().state() == BoardSession::State::Connected; }, 20000));
    f->frm().Timer1Timer();
    QCOMPARE(estado(), kConnected);
    QCOMPARE(f->frm().siteName(), QStringLiteral("clube"));
    QVERIFY2(f->frm().windowTitle().endsWith(QStringLiteral(" — clube (%1)").arg(address)),
             qPrintable(f->frm().windowTitle()));
    const QString log = f->find<LogView>("Memo1")->toPlainText();
    QVERIFY2(log.contains(QStringLiteral("] Porta não abriu: clube (%1) (servidor desconhecido)\n").arg(address)),
             qPrintable(log));
}

void TestPlacaTls::certificateDialogShowsAndCopiesThePem()
{
    auto *menu = f->frm().findChild<QMenu *>(QStringLiteral("menuBoard"));
    auto *item = f->frm().findChild<QAction *>(QStringLiteral("actionThisComputerCertificate"));
    QVERIFY(menu && item && menu->actions().contains(item));
    QCOMPARE(item->text(), QStringLiteral("Cer&tificado deste computador..."));

    QApplication::clipboard()->clear();
    QString pem, fingerprint, steps;
    ModalCatcher catcher([&](QWidget *modal) {
        pem = modal->findChild<QLabel *>(QStringLiteral("pem"))->text();
        fingerprint = modal->findChild<QLabel *>(QStringLiteral("fingerprint"))->text();
        steps = modal->findChild<QLabel *>(QStringLiteral("steps"))->text();
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("copyButton")), Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    });
    item->trigger();
    QCOMPARE(catcher.windows(), QStringList{QStringLiteral("CertificateDialog")});

    QFile file(m_identity.certificatePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    QCOMPARE(pem.toLatin1() + '\n', onDisk);
    QCOMPARE(QApplication::clipboard()->text().toLatin1(), onDisk);
    QCOMPARE(QString(fingerprint).replace(u'\n', u':'), fingerprintText(sha256Fingerprint(m_identity.certificate)));
    QVERIFY2(steps.contains(QStringLiteral("/etc/ser2net/auth/%1/allowed_certs").arg(loginName())), qPrintable(steps));
}

QTEST_MAIN(TestPlacaTls)
#include "tst_placatls.moc"
