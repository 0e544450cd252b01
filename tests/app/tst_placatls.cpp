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

#include <sys/stat.h>

using Mode = Ser2netServer::Mode;
// QTest::addColumn<Mode> and QFETCH pass the mode through a QVariant, which needs the type
// declared to the meta-type system.
Q_DECLARE_METATYPE(Ser2netServer::Mode)

namespace {

// Matched as the end of a message and as its whole last line, so the question has to close with
// exactly this text.
const QString kQuestion = QStringLiteral("Confiar neste servidor?");
// Serves twice: the simulated board sends it, and the window must rebuild the same bytes from its
// fields after taking it.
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
    // The button is captured by value because the returned action is called after this function
    // has ended.
    return [button](QWidget *modal) {
        // isQuestion has already cast the widget to QMessageBox, so the static_cast below holds.
        // The question must offer the requested button, since QMessageBox::button() gives null for
        // one it lacks.
        if (isQuestion(modal))
            static_cast<QMessageBox *>(modal)->button(button)->click();
        else
            ModalCatcher::answer(modal);
    };
}

// A board behind ser2net with TLS that admits this computer, the server's
// certificate made by the openssl command or by hand.
struct Site
{
    explicit Site(Mode mode, const QSslCertificate &ours)
        : board(boardOptions())
        , server(mode, board.portPath())
    {
        start(ours);
    }

    Site(Mode mode, const QSslCertificate &ours, const TlsSite::HandMade &certificate)
        : board(boardOptions())
        , tls(certificate)
        , server(mode, board.portPath())
    {
        start(ours);
    }

    // Both constructors end here. A constructor cannot report failure to the test, so any setup
    // error ends the process through qFatal with the helper's own message.
    void start(const QSslCertificate &ours)
    {
        // The order counts: this computer's certificate is allowed, under the login name, only
        // once the board and the TLS files are known to be valid.
        if (!board.isValid() || !tls.isValid() || !tls.allow(loginName(), ours))
            qFatal("%s%s", qPrintable(board.errorString()), qPrintable(tls.errorString()));
        // The server gets its certificate files before it starts.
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

    // The name the pins are filed under, parsed from the server's own address, so a test looks up
    // the same entry that the window writes.
    QString serverName() const { return parseNetworkAddress(server.address())->server(); }
    // The raw digest, as ServerPins stores it; fingerprintText() turns it into the form shown to
    // the user.
    QByteArray fingerprint() const { return sha256Fingerprint(tls.serverCertificate()); }

    // Declaration order matters. The server is built from board.portPath(), so the board comes
    // first; destruction runs backwards, so the server goes before the TLS files and the board it
    // uses.
    BoardSimulator board;
    TlsSite tls;
    Ser2netServer server;
};

} // namespace

// One configuration folder and one identity serve the whole run, while the window and the pins
// file start afresh for each test and each data row. A test builds its Site, puts the address in
// m_listing, and only then clicks "1. Conectar".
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
    void questionKeepsTheServersNameOnOneLine_data();
    void questionKeepsTheServersNameOnOneLine();
    void expiredPinnedCertificateIsToldInTheLog();
    void pinsThatCannotBeReadAreAnErrorNotAQuestion_data();
    void pinsThatCannotBeReadAreAnErrorNotAQuestion();

private:
    Estado estado() { return estadoDa(f->frm()); }
    // "1. Conectar" until the window shows the board's dump.
    bool connectAndTakeDump();

    QTemporaryDir m_config;
    // Made once in initTestCase; each Site allows this certificate, so the server admits the
    // window as a client.
    LocalIdentity m_identity;
    std::unique_ptr<WindowFixture> f;
    // Read again at each port listing, so a test can set it after the window exists. It is not
    // cleared between tests: whoever clicks "1. Conectar" sets it first.
    QString m_listing;
};

void TestPlacaTls::initTestCase()
{
    // A missing tool fails the run instead of skipping it, and a failure in initTestCase keeps the
    // test functions from running.
    if (!Ser2netServer::isInstalled())
        QFAIL("ser2net is not installed: scripts/test.sh installs it (Debian package ser2net)");
    if (!TlsSite::isOpensslInstalled())
        QFAIL("the openssl command is missing: scripts/test.sh installs it (Debian package openssl)");
    // An invalid QTemporaryDir gives empty paths, and an empty XDG variable counts as unset, which
    // would lead back to the user's own folders.
    QVERIFY(m_config.isValid());
    // Both variables must be set before the identity is loaded or ServerPins looks for its file,
    // so that these land in the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_config.filePath(QStringLiteral("data"))));
    m_identity = loadOrMakeIdentity();
}

void TestPlacaTls::init()
{
    // Also runs between data rows: a pin kept by one row, or a FIFO left in the file's place, must
    // not decide what the next one sees.
    QFile::remove(ServerPins().file());
    f = std::make_unique<WindowFixture>();
    f->frm().setPortListing([this] { return m_listing; });
    f->frm().setTickIntervalForTests(24 * 3600 * 1000); // ticks are run by hand
    f->frm().show();
}

void TestPlacaTls::cleanup()
{
    // The Site is local to the test function, so its server and board are already gone when the
    // window is destroyed here.
    f.reset();
}

// Returns a bool for the caller to wrap in QVERIFY, because a QVERIFY in here would leave only
// this helper and let the test run on.
bool TestPlacaTls::connectAndTakeDump()
{
    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    auto *log = f->find<LogView>("Memo1");
    if (!QTest::qWaitFor([&] { return f->frm().boardSession().state() == BoardSession::State::Connected; }, 20000))
        return false;
    const bool logged = log->toPlainText().contains(QString::fromLatin1(kBoardDump));
    // With the timer set to a day, the window's own state moves on only through this call, after
    // the session has already reached Connected.
    f->frm().connection().tick();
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
    // The fingerprint is 32 hex pairs joined by colons, 95 characters, and the question breaks it
    // in two. left(47) is the first 16 pairs (16 × 3 − 1), position 47 is the colon lost at the
    // break, and mid(48) is the other 16 pairs.
    for (const QString &part : {site.serverName(), QStringLiteral("localhost"),
                                fingerprint.left(47), fingerprint.mid(48), kQuestion})
        QVERIFY2(question.contains(part), qPrintable(part + QStringLiteral(" in ") + question));
    // Comparing optionals makes a missing pin an ordinary failure instead of a read of an empty
    // value.
    QCOMPARE(ServerPins().pinFor(site.serverName()), std::optional(site.fingerprint()));

    press(f->frm(), "actionDisconnect");
    QCOMPARE(estado(), kIdle);
    QVERIFY(connectAndTakeDump());
    // The count is cumulative, so still 1 means that the second connection raised no window of any
    // kind.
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
    // Retried because the question is counted before the window has finished going back to idle.
    QTRY_COMPARE(estado(), kIdle);
    QVERIFY(!ServerPins().pinFor(site.serverName()));

    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 2);
    QVERIFY(catcher.texts().value(1).endsWith(kQuestion));
    QTRY_COMPARE(estado(), kIdle);
    // Neither refused attempt let a byte through to the board.
    QVERIFY(site.board.received().isEmpty());
}

void TestPlacaTls::changedCertificateIsRefusedWithoutAQuestion()
{
    Site site(Mode::Raw, m_identity.certificate);
    m_listing = site.server.address();
    // This computer's own certificate stands for the earlier one: a well-formed fingerprint that
    // is not the server's.
    const QByteArray earlier = sha256Fingerprint(m_identity.certificate); // any other certificate's
    ServerPins().trust(site.serverName(), earlier);

    // "Sim" is the stricter choice here: if the question did appear, it would be accepted, and the
    // checks on the message and the old pin would fail.
    ModalCatcher catcher(answeringWith(QMessageBox::Yes));
    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 1);
    const QString message = catcher.texts().value(0);
    QVERIFY2(message.startsWith(QStringLiteral("Erro: Porta Serial não acessível!\n")), qPrintable(message));
    // The message must carry the fingerprint the server presents now, not the pinned one.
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
    // Opens by address and site name directly, so m_listing plays no part in this test.
    f->frm().abrirPorta(address, QStringLiteral("clube"));
    QTRY_COMPARE(catcher.count(), 1);
    QVERIFY(catcher.texts().value(0).endsWith(kQuestion));
    // The default wait of QTRY_VERIFY is 5 seconds; connecting again after the answer is given 20.
    QVERIFY(QTest::qWaitFor([&] { return f->frm().boardSession().state() == BoardSession::State::Connected; }, 20000));
    f->frm().connection().tick();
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

    // Emptied first, so that the PEM found there later can only have come from the copy button.
    QApplication::clipboard()->clear();
    QString pem, fingerprint, steps;
    // Runs while the dialog is open. The labels are read and the copy made before the close button
    // ends it, and trigger() below returns only after that, with the three strings filled in.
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
    // The label leaves out the final line break that the file has; the clipboard must carry it,
    // matching the file byte for byte.
    QCOMPARE(pem.toLatin1() + '\n', onDisk);
    QCOMPARE(QApplication::clipboard()->text().toLatin1(), onDisk);
    // The dialog breaks the fingerprint where a colon stands, so putting colons back restores the
    // single-line form. The replacement works on a copy.
    QCOMPARE(QString(fingerprint).replace(u'\n', u':'), fingerprintText(sha256Fingerprint(m_identity.certificate)));
    // The path names the same login under which Site allows the certificate.
    QVERIFY2(steps.contains(QStringLiteral("/etc/ser2net/auth/%1/allowed_certs").arg(loginName())), qPrintable(steps));
}

void TestPlacaTls::questionKeepsTheServersNameOnOneLine_data()
{
    QTest::addColumn<QByteArray>("commonName");

    // A fingerprint of the right shape that belongs to no certificate used here, for the names
    // below to pass off as the real one.
    const QByteArray genuine = fingerprintText(QByteArray(32, '\xab')).toLatin1();
    // Copies the question's own layout: the caption, then 16 pairs on each of two lines. The 40
    // line breaks after it, if shown as they are, would alone exceed the 20-line limit checked
    // below.
    QTest::newRow("line breaks that fake our caption")
        << QByteArray("srvA\nImpressão digital SHA-256 do certificado:\n" + genuine.left(47) + "\n" + genuine.mid(48)
                      + QByteArray(40, '\n'));
    QTest::newRow("a right-to-left override") << QByteArray("\xe2\x80\xae" + genuine);
    QTest::newRow("a line separator and a zero-width space")
        << QByteArray("srv\xe2\x80\xa8Impressão digital SHA-256 do certificado:\xe2\x80\x8b" + genuine);
    QTest::newRow("a very long name") << QByteArray(2000, 'W');
}

// One line under the fingerprint's caption, and the two after it, hold the
// certificate's real fingerprint; what the server calls itself stays on
// one line of its own, escaped and short, and the question stays short.
void TestPlacaTls::questionKeepsTheServersNameOnOneLine()
{
    QFETCH(QByteArray, commonName);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Valid from yesterday for another 30 days, so the name is the only unusual thing about the
    // certificate.
    Site site(Mode::Raw, m_identity.certificate, TlsSite::HandMade{commonName, now.addDays(-1), now.addDays(30)});
    m_listing = site.server.address();
    ModalCatcher catcher;
    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 1);
    QTRY_COMPARE(estado(), kIdle);

    const QStringList lines = catcher.texts().value(0).split(u'\n');
    QVERIFY2(lines.size() < 20, qPrintable(catcher.texts().value(0)));
    QVERIFY(lines.last() == kQuestion);
    const QString caption = QStringLiteral("Impressão digital SHA-256 do certificado:");
    // Counts whole lines equal to the caption. A forged caption on a line of its own would make it
    // 2, while one escaped inside the name's line is not counted.
    QCOMPARE(lines.count(caption), 1);
    const qsizetype at = lines.indexOf(caption);
    const QString fingerprint = fingerprintText(site.fingerprint());
    // value() gives an empty string past the end, so a question cut short fails the comparison
    // instead of crashing.
    QCOMPARE(lines.value(at + 1) + u':' + lines.value(at + 2), fingerprint);
    const QStringList named = lines.filter(QStringLiteral("Nome no certificado"));
    QCOMPARE(named.size(), 1);
    QVERIFY(named.first().startsWith(QStringLiteral("Nome no certificado (escrito pelo servidor): ")));
    // 45 is the length of the caption checked just above, its last space included; the rest of the
    // line is the name as shown, at most MaxShownNameLength.
    QVERIFY2(named.first().size() <= 45 + MaxShownNameLength, qPrintable(named.first()));
    for (const QChar mark : {QChar(0x202e), QChar(0x2028), QChar(0x200b)})
        QVERIFY(!catcher.texts().value(0).contains(mark));
    QVERIFY(!ServerPins().pinFor(site.serverName()));
}

// The pin is what is trusted: an expired certificate connects, and the log
// says, in the connection's own lines, that it has expired.
void TestPlacaTls::expiredPinnedCertificateIsToldInTheLog()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime expired = now.addDays(-3);
    Site site(Mode::Rfc2217, m_identity.certificate, TlsSite::HandMade{"localhost", now.addDays(-400), expired});
    m_listing = site.server.address();
    // Pinned beforehand, so the connection needs no question and the expiry is the only thing left
    // to report.
    ServerPins().trust(site.serverName(), site.fingerprint());

    ModalCatcher catcher;
    QVERIFY(connectAndTakeDump());
    QCOMPARE(catcher.count(), 0);
    const QString log = f->find<LogView>("Memo1")->toPlainText();
    // The expected date is in local time, which near midnight can be a different day from the UTC
    // one the certificate was made with.
    const QString warning = QStringLiteral("] Atenção: o certificado do servidor venceu em %1.")
                                .arg(expired.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY2(log.contains(warning), qPrintable(log));
    QVERIFY(log.indexOf(warning) > log.indexOf(QStringLiteral("] Porta aberta: ")));
}

void TestPlacaTls::pinsThatCannotBeReadAreAnErrorNotAQuestion_data()
{
    QTest::addColumn<QString>("pins");
    QTest::addColumn<QString>("said");

    QTest::newRow("a FIFO in its place") << "@fifo" << "é um FIFO";
    QTest::newRow("a line that is not a pin") << "# meus\nisto não é um pino\n" << "linha 2";
}

// Where the pins cannot be read, the server is refused as a changed one is,
// with the file named, and never asked about.
void TestPlacaTls::pinsThatCannotBeReadAreAnErrorNotAQuestion()
{
    QFETCH(QString, pins);
    QFETCH(QString, said);
    Site site(Mode::Raw, m_identity.certificate);
    m_listing = site.server.address();
    const QString file = ServerPins().file();
    if (pins == u"@fifo") {
        // mkfifo fails if the path exists, which init's removal prevents. A plain open of a FIFO
        // for reading waits for a writer and none comes here, so getting the message at all shows
        // that the window does not hang on it.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
        // Local to this block, so the file is flushed and closed before the window reads it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(pins.toUtf8());
    }

    ModalCatcher catcher(answeringWith(QMessageBox::Yes));
    QTest::mouseClick(f->find("Button1"), Qt::LeftButton);
    QTRY_COMPARE(catcher.count(), 1);
    QTRY_COMPARE(estado(), kIdle);
    const QString message = catcher.texts().value(0);
    QVERIFY2(message.startsWith(QStringLiteral("Erro: Porta Serial não acessível!\n")), qPrintable(message));
    QVERIFY2(message.contains(file) && message.contains(said), qPrintable(message));
    QVERIFY(!message.contains(kQuestion));
    // Checked again once the window is idle: no second window followed the error.
    QCOMPARE(catcher.count(), 1);
    QVERIFY(site.board.received().isEmpty());
    // A failed check above returns before this line; init's removal covers that case for the next
    // test.
    QFile::remove(file);
}

// Creates the QApplication the windows need and runs the private slots. The .moc include has to
// follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPlacaTls)

#include "tst_placatls.moc"
