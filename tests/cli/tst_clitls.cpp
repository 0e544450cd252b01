// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli toward boards behind ser2net with TLS, as a process: this
// computer's certificate, trusting a server by its fingerprint and forgetting
// it, and a backup of TLS sites run as cron runs it (no display, no session,
// only HOME and PATH). Tried as an attacker would: hand-made certificates,
// and the program's own files made unreadable, planted or opened to others.
// The tables are mostly text: Qt 6 reads the literals as UTF-8.
#undef QT_NO_CAST_FROM_ASCII
#include "link/fingerprint.h"
#include "tests/support/filebytes.h"
#include "tests/cli/clirun.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/tlssite.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using Mode = Ser2netServer::Mode;

namespace {

// A board behind ser2net with TLS, the server's certificate made by the
// openssl command or by hand.
struct Site
{
    Site(Mode mode, const BoardSimulator::Options &options = {})
        : board(options)
        , server(mode, board.portPath())
    {
        start();
    }

    Site(Mode mode, const TlsSite::HandMade &certificate)
        : board(BoardSimulator::Options())
        , tls(certificate)
        , server(mode, board.portPath())
    {
        start();
    }

    void start()
    {
        if (!board.isValid() || !tls.isValid())
            qFatal("%s%s", qPrintable(board.errorString()), qPrintable(tls.errorString()));
        server.setTls(tls.files());
        if (!server.start())
            qFatal("%s", qPrintable(server.errorString()));
    }

    QString fingerprint() const { return fingerprintText(sha256Fingerprint(tls.serverCertificate())); }
    QString serverName() const { return server.address().section(QStringLiteral("://"), 1); }

    BoardSimulator board;
    TlsSite tls;
    Ser2netServer server;
};

QString loginNameOf(const QSslCertificate &certificate)
{
    return certificate.subjectInfo(QSslCertificate::CommonName).value(0);
}

QString keyPath(const QString &home)
{
    return home + QStringLiteral("/config/zunro-programmer/chave.pem");
}

QString pinsPath(const QString &home)
{
    return home + QStringLiteral("/config/zunro-programmer/servidores-confiaveis");
}

int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

const QString kCaption = QStringLiteral("Impressão digital SHA-256: ");

// The lines of a message that begin with the fingerprint's caption.
QStringList captionLines(const QByteArray &message)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(message).split(u'\n')) {
        if (line.startsWith(kCaption))
            lines << line;
    }
    return lines;
}

// What a server that wants to pass for another writes into its own name:
// our caption and the genuine server's fingerprint, then line breaks to push
// its own fingerprint out of sight.
QByteArray fakeCaption(const QString &genuine)
{
    return "srvA\n" + kCaption.toUtf8() + genuine.toUtf8() + "\n" + QByteArray(40, '\n');
}

} // namespace

class TestCliTls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void certificadoPrintsThePemAndTheSteps();
    void certificadoRefusesAKeyOthersCanRead();
    void unknownServerRefusedWithItsFingerprint();
    void confiarChecksWhatTheServerPresents();
    void backupOfTlsSitesAsCronRunsIt();
    void serverNamesStayOnOneLine_data();
    void serverNamesStayOnOneLine();
    void expiredPinnedCertificateIsTold();
    void pinsThatCannotBeReadStopTheConnection_data();
    void pinsThatCannotBeReadStopTheConnection();
    void modesWhateverTheUmask();
    void filesThatOthersCanChangeAreRefused_data();
    void filesThatOthersCanChangeAreRefused();
    void fifosAreRefusedAtOnce_data();
    void fifosAreRefusedAtOnce();

private:
    Run cli(const QStringList &args) { return runCli(args, m_home->path()); }
    // This computer's certificate, as zunro-cli made it.
    QSslCertificate ourCertificate();
    // The same, once the site allows it; null when it could not.
    QSslCertificate allowUs(Site &site);

    std::unique_ptr<QTemporaryDir> m_home;
};

void TestCliTls::initTestCase()
{
    if (!Ser2netServer::isInstalled())
        QFAIL("ser2net is not installed: scripts/test.sh installs it (Debian package ser2net)");
    if (!TlsSite::isOpensslInstalled())
        QFAIL("the openssl command is missing: scripts/test.sh installs it (Debian package openssl)");
}

void TestCliTls::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

QSslCertificate TestCliTls::ourCertificate()
{
    const Run r = cli({QStringLiteral("certificado")});
    return r.code == 0 ? QSslCertificate(r.out, QSsl::Pem) : QSslCertificate();
}

QSslCertificate TestCliTls::allowUs(Site &site)
{
    const QSslCertificate ours = ourCertificate();
    return site.tls.allow(loginNameOf(ours), ours) ? ours : QSslCertificate();
}

// The PEM alone on standard output, so that "> arquivo.crt" makes the file
// for the site; the rest on standard error.
void TestCliTls::certificadoPrintsThePemAndTheSteps()
{
    const Run first = cli({QStringLiteral("certificado")});
    QCOMPARE(first.code, 0);
    const QSslCertificate certificate(first.out, QSsl::Pem);
    QVERIFY2(!certificate.isNull(), first.out.constData());
    QVERIFY(first.out.startsWith("-----BEGIN CERTIFICATE-----\n"));
    QVERIFY(first.out.endsWith("-----END CERTIFICATE-----\n"));
    QCOMPARE(first.out, fileBytes(m_home->filePath(QStringLiteral("config/zunro-programmer/certificado.pem"))));
    QCOMPARE(QFile(keyPath(m_home->path())).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());

    const QString err = QString::fromUtf8(first.err);
    const QString user = certificate.subjectInfo(QSslCertificate::CommonName).value(0);
    for (const QString &part : {fingerprintText(sha256Fingerprint(certificate)),
                                QStringLiteral("/etc/ser2net/auth/%1/allowed_certs").arg(user),
                                QStringLiteral("openssl rehash")})
        QVERIFY2(err.contains(part), qPrintable(part + QStringLiteral(" in ") + err));

    const Run second = cli({QStringLiteral("certificado")});
    QCOMPARE(second.code, 0);
    QCOMPARE(second.out, first.out);
}

void TestCliTls::certificadoRefusesAKeyOthersCanRead()
{
    QVERIFY(!ourCertificate().isNull());
    const QString key = keyPath(m_home->path());
    QVERIFY(::chmod(QFile::encodeName(key).constData(), 0644) == 0);
    const Run r = cli({QStringLiteral("certificado")});
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("chmod 600 " + key.toUtf8()), r.err.constData());
}

// Exit 3 with the fingerprint and the command that trusts it, nothing read.
void TestCliTls::unknownServerRefusedWithItsFingerprint()
{
    Site site(Mode::Rfc2217);
    QVERIFY(site.tls.allow(loginNameOf(ourCertificate()), ourCertificate()));
    const Run r = cli({QStringLiteral("ler"), site.server.address()});
    QCOMPARE(r.code, 3);
    QVERIFY(r.out.isEmpty());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(site.fingerprint()), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("zunro-cli confiar ") + site.server.address()), qPrintable(err));
}

void TestCliTls::confiarChecksWhatTheServerPresents()
{
    Site site(Mode::Raw);
    const QSslCertificate ours = ourCertificate();
    QVERIFY(site.tls.allow(loginNameOf(ours), ours));
    const QString address = site.server.address();
    const QString other = fingerprintText(sha256Fingerprint(ours));

    // Another fingerprint: refused, and nothing kept.
    Run r = cli({QStringLiteral("confiar"), address, QStringLiteral("--impressao"), other});
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains(site.fingerprint().toUtf8()) && r.err.contains(other.toUtf8()), r.err.constData());
    QCOMPARE(cli({QStringLiteral("ler"), address}).code, 3);

    // Its own, as a person may copy it: lower case, no colons.
    r = cli({QStringLiteral("confiar"), address, QStringLiteral("--impressao"),
             site.fingerprint().toLower().remove(u':')});
    QCOMPARE(r.code, 0);
    r = cli({QStringLiteral("ler"), address});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(r.out, BoardSimulator::defaultDump() + '\n');

    // A pin is changed only on purpose: forget it first.
    r = cli({QStringLiteral("confiar"), address, QStringLiteral("--impressao"), other});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("zunro-cli esquecer"), r.err.constData());
    QCOMPARE(cli({QStringLiteral("esquecer"), address}).code, 0);
    r = cli({QStringLiteral("ler"), address});
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains(site.fingerprint().toUtf8()), r.err.constData());

    // Only TLS addresses have a certificate to trust.
    r = cli({QStringLiteral("confiar"), QString(address).remove(QStringLiteral("+tls")),
             QStringLiteral("--impressao"), site.fingerprint()});
    QCOMPARE(r.code, 2);
}

// What a sysop's crontab runs: nothing in the environment but HOME and PATH.
void TestCliTls::backupOfTlsSitesAsCronRunsIt()
{
    BoardSimulator::Options second;
    second.dump = "PY2XYZ    20072119999045" "4321" "1011";
    Site raw(Mode::Raw);
    Site rfc2217(Mode::Rfc2217, second);

    QProcessEnvironment cron;
    cron.insert(QStringLiteral("HOME"), m_home->path());
    cron.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    const Run made = runCliWithEnvironment({QStringLiteral("certificado")}, cron, m_home->path());
    QCOMPARE(made.code, 0);
    const QSslCertificate ours(made.out, QSsl::Pem);
    for (Site *site : {&raw, &rfc2217}) {
        QVERIFY(site->tls.allow(loginNameOf(ours), ours));
        const Run trusted = runCliWithEnvironment(
            {QStringLiteral("confiar"), site->server.address(), QStringLiteral("--impressao"), site->fingerprint()},
            cron, m_home->path());
        QVERIFY2(trusted.code == 0, trusted.err.constData());
    }

    const QString list = m_home->filePath(QStringLiteral("sitios.txt"));
    QFile f(list);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("serra " + raw.server.address().toUtf8() + "\npico " + rfc2217.server.address().toUtf8() + "\n");
    f.close();
    const QString folder = m_home->filePath(QStringLiteral("copias"));
    const Run backup = runCliWithEnvironment(
        {QStringLiteral("backup"), list, QStringLiteral("--pasta"), folder}, cron, m_home->path());
    QVERIFY2(backup.code == 0, backup.err.constData());

    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    QVERIFY(files.at(0).startsWith(QStringLiteral("pico-")));
    QCOMPARE(fileBytes(QDir(folder).filePath(files.at(0))), second.dump);
    QCOMPARE(fileBytes(QDir(folder).filePath(files.at(1))), BoardSimulator::defaultDump());
}

void TestCliTls::serverNamesStayOnOneLine_data()
{
    QTest::addColumn<QByteArray>("commonName");

    const QString genuine = fingerprintText(QByteArray(32, '\xab'));
    QTest::newRow("line breaks that fake our caption") << fakeCaption(genuine);
    QTest::newRow("carriage returns and a paragraph separator")
        << QByteArray("srvA\r" + kCaption.toUtf8() + genuine.toUtf8() + "\xe2\x80\xa9" + QByteArray(30, '\r'));
    QTest::newRow("a right-to-left override") << QByteArray("\xe2\x80\xae" + genuine.toUtf8() + " :" + kCaption.toUtf8());
    QTest::newRow("invisible marks") << QByteArray("srv\xe2\x80\x8b\xe2\x81\xa0\xef\xbb\xbf" "A\xe2\x81\xa6x");
    QTest::newRow("a very long name") << QByteArray(3000, 'A') + kCaption.toUtf8() + genuine.toUtf8();
    QTest::newRow("control bytes") << QByteArray("srv\x1b[2J\x07\x7f" "A");
}

// The refusal and confiar's answer give the server's own name on one line,
// escaped and short; the one line under the fingerprint's caption holds the
// certificate's real fingerprint, and that is what confiar keeps.
void TestCliTls::serverNamesStayOnOneLine()
{
    QFETCH(QByteArray, commonName);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Site site(Mode::Raw, TlsSite::HandMade{commonName, now.addDays(-1), now.addDays(30)});
    const QSslCertificate ours = allowUs(site);
    QVERIFY(!ours.isNull());

    const Run refused = cli({QStringLiteral("ler"), site.server.address()});
    QCOMPARE(refused.code, 3);
    const Run trusted = cli({QStringLiteral("confiar"), site.server.address(), QStringLiteral("--impressao"),
                             site.fingerprint()});
    QVERIFY2(trusted.code == 0, trusted.err.constData());
    for (const Run &r : {refused, trusted}) {
        QCOMPARE(captionLines(r.err), QStringList{kCaption + site.fingerprint()});
        const QStringList lines = QString::fromUtf8(r.err).split(u'\n');
        QVERIFY2(lines.size() < 12, r.err.constData());
        const QStringList named = lines.filter(QStringLiteral("Nome no certificado"));
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().size() <= 60 + 50, qPrintable(named.first()));
        // Nothing that acts instead of showing reaches the terminal.
        for (const char *mark : {"\r", "\x1b", "\x07", "\xe2\x80\xae", "\xe2\x80\x8b", "\xef\xbb\xbf", "\xe2\x80\xa9"})
            QVERIFY2(!r.err.contains(mark), r.err.toHex(' ').constData());
    }
    QVERIFY(fileBytes(pinsPath(m_home->path())).contains(site.fingerprint().toLatin1()));
    const Run read = cli({QStringLiteral("ler"), site.server.address()});
    QVERIFY2(read.code == 0, read.err.constData());
}

// The pin is what is trusted: an expired certificate still connects once
// pinned, and every connection says that it has expired. First contact
// shows its dates.
void TestCliTls::expiredPinnedCertificateIsTold()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime expired = now.addDays(-10);
    Site site(Mode::Rfc2217, TlsSite::HandMade{"localhost", now.addDays(-400), expired});
    const QSslCertificate ours = allowUs(site);
    QVERIFY(!ours.isNull());
    const QString lastDay = expired.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));

    Run r = cli({QStringLiteral("ler"), site.server.address()});
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains(QStringLiteral("Validade: de %1 a %2 (vencido)")
                                .arg(now.addDays(-400).toLocalTime().toString(QStringLiteral("dd/MM/yyyy")), lastDay)
                                .toUtf8()),
             r.err.constData());
    r = cli({QStringLiteral("confiar"), site.server.address(), QStringLiteral("--impressao"), site.fingerprint()});
    QVERIFY2(r.code == 0, r.err.constData());

    r = cli({QStringLiteral("ler"), site.server.address()});
    QVERIFY2(r.code == 0, r.err.constData());
    QCOMPARE(r.out, BoardSimulator::defaultDump() + '\n');
    QVERIFY2(r.err.contains(QStringLiteral("o certificado do servidor de %1 venceu em %2")
                                .arg(site.server.address(), lastDay)
                                .toUtf8()),
             r.err.constData());

    // A backup of many boards says it for the board's name.
    writeBytes(m_home->filePath(QStringLiteral("lista.txt")), "serra " + site.server.address().toUtf8() + "\n");
    r = cli({QStringLiteral("backup"), m_home->filePath(QStringLiteral("lista.txt")), QStringLiteral("--pasta"),
             m_home->filePath(QStringLiteral("copias"))});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY2(r.err.contains(QStringLiteral("o certificado do servidor de serra venceu em %1").arg(lastDay).toUtf8()),
             r.err.constData());
}

void TestCliTls::pinsThatCannotBeReadStopTheConnection_data()
{
    QTest::addColumn<QString>("pins"); // @pin: a pin for the server that differs from its certificate
    QTest::addColumn<QString>("said");

    QTest::newRow("a folder in its place") << "@folder" << "é uma pasta";
    QTest::newRow("a FIFO in its place") << "@fifo" << "é um FIFO";
    QTest::newRow("a pin after a line of 1.1 MB") << "@oversize" << "grande demais";
    QTest::newRow("a line that is not a pin") << "# meus\nserra sem-porta\n@pin\n" << "linha 2";
    QTest::newRow("two pins for the server") << "@good\n@pin\n" << "linha 2";
    // A comment after the pin is a comment: the pin holds, and the server,
    // whose certificate is another, is refused as changed.
    QTest::newRow("a comment after the pin") << "@pin   # serra\n" << "mudou";
    QTest::newRow("writable by others") << "@pin\n@mode666" << "chmod go-w";
}

// Never the question or the code of a server not yet known: the connection
// stops, naming the file (and the line), and nothing reaches the board.
void TestCliTls::pinsThatCannotBeReadStopTheConnection()
{
    QFETCH(QString, pins);
    QFETCH(QString, said);
    Site site(Mode::Raw);
    const QSslCertificate ours = allowUs(site);
    QVERIFY(!ours.isNull());
    const QString file = pinsPath(m_home->path());
    const QByteArray pin = site.serverName().toUtf8() + ' ' + fingerprintText(sha256Fingerprint(ours)).toLatin1();
    const QByteArray good = site.serverName().toUtf8() + ' ' + site.fingerprint().toLatin1();
    QFile::remove(file);
    if (pins == u"@folder") {
        QVERIFY(QDir().mkpath(file));
    } else if (pins == u"@fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (pins == u"@oversize") {
        writeBytes(file, QByteArray(1100 * 1024, '#') + "\n" + pin + "\n");
    } else {
        writeBytes(file, pins.toUtf8().replace("@pin", pin).replace("@good", good).replace("@mode666", ""));
        if (pins.contains(u"@mode666"))
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    }

    for (const QStringList &args : {QStringList{QStringLiteral("ler"), site.server.address()},
                                    QStringList{QStringLiteral("esquecer"), site.server.address()}}) {
        if (said == u"mudou" && args.first() == u"esquecer")
            continue; // a file that can be read: forgetting is allowed
        const Run r = cli(args);
        QVERIFY2(r.code == (args.first() == u"ler" ? 3 : 2), r.err.constData());
        QVERIFY2(r.err.contains(said.toUtf8()), r.err.constData());
        if (said != u"mudou")
            QVERIFY2(r.err.contains(file.toUtf8()), r.err.constData());
        QVERIFY2(!r.err.contains("ainda não conhece") && !r.err.contains("zunro-cli confiar"), r.err.constData());
    }
    QVERIFY(site.board.received().isEmpty());
}

// certificado and confiar under umask 000: the folder its owner's only, and
// each file with its own mode.
void TestCliTls::modesWhateverTheUmask()
{
    Site site(Mode::Raw);
    const mode_t before = ::umask(0);
    const QSslCertificate ours = ourCertificate();
    const bool allowed = site.tls.allow(loginNameOf(ours), ours);
    const Run r = cli({QStringLiteral("confiar"), site.server.address(), QStringLiteral("--impressao"),
                       site.fingerprint()});
    ::umask(before);
    QVERIFY(allowed);
    QVERIFY2(r.code == 0, r.err.constData());
    const QString folder = m_home->filePath(QStringLiteral("config/zunro-programmer"));
    QCOMPARE(modeOf(m_home->filePath(QStringLiteral("config"))), 0700);
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(keyPath(m_home->path())), 0600);
    QCOMPARE(modeOf(folder + QStringLiteral("/certificado.pem")), 0644);
    QCOMPARE(modeOf(pinsPath(m_home->path())), 0600);
}

void TestCliTls::filesThatOthersCanChangeAreRefused_data()
{
    QTest::addColumn<QString>("relative"); // to the configuration folder
    QTest::addColumn<int>("mode");

    QTest::newRow("the trusted servers, writable by all") << "servidores-confiaveis" << 0666;
    QTest::newRow("the trusted servers, writable by the group") << "servidores-confiaveis" << 0620;
    QTest::newRow("the certificate, writable by all") << "certificado.pem" << 0646;
    QTest::newRow("the folder, writable by all") << "." << 0777;
    QTest::newRow("the folder, writable by the group") << "." << 0770;
}

// As SSH refuses its files: the command that fixes it is given, and nothing
// is sent to the server.
void TestCliTls::filesThatOthersCanChangeAreRefused()
{
    QFETCH(QString, relative);
    QFETCH(int, mode);
    Site site(Mode::Raw);
    const QSslCertificate ours = allowUs(site);
    QVERIFY(!ours.isNull());
    QCOMPARE(cli({QStringLiteral("confiar"), site.server.address(), QStringLiteral("--impressao"),
                  site.fingerprint()})
                 .code,
             0);
    const QString path = QDir::cleanPath(m_home->filePath(QStringLiteral("config/zunro-programmer/") + relative));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    const Run r = cli({QStringLiteral("ler"), site.server.address()});
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.contains("chmod go-w " + path.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QVERIFY(site.board.received().isEmpty());
}

void TestCliTls::fifosAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("fifo");
    QTest::addColumn<QStringList>("args"); // @address: the site's
    QTest::addColumn<int>("code");

    QTest::newRow("servidores-confiaveis, esquecer") << "servidores-confiaveis"
                                                    << QStringList{"esquecer", "@address"} << 2;
    QTest::newRow("servidores-confiaveis, ler") << "servidores-confiaveis" << QStringList{"ler", "@address"} << 3;
    QTest::newRow("chave.pem, certificado") << "chave.pem" << QStringList{"certificado"} << 2;
    QTest::newRow("chave.pem, ler") << "chave.pem" << QStringList{"ler", "@address"} << 3;
    QTest::newRow("certificado.pem, certificado") << "certificado.pem" << QStringList{"certificado"} << 2;
}

// A FIFO among the program's own files would hold a command for ever: it is
// refused at once, named.
void TestCliTls::fifosAreRefusedAtOnce()
{
    QFETCH(QString, fifo);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    Site site(Mode::Raw);
    QVERIFY(!ourCertificate().isNull());
    const QString path = m_home->filePath(QStringLiteral("config/zunro-programmer/") + fifo);
    QFile::remove(path);
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    for (QString &a : args) {
        if (a == u"@address")
            a = site.server.address();
    }
    const Run r = runCli(args, m_home->path(), 10000);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(path.toUtf8()) && r.err.contains("é um FIFO"), r.err.constData());
}

QTEST_GUILESS_MAIN(TestCliTls)

#include "tst_clitls.moc"
