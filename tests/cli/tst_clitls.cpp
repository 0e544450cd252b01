// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli toward boards behind ser2net with TLS, as a process: this
// computer's certificate, trusting a server by its fingerprint and forgetting
// it, and a backup of TLS sites run as cron runs it (no display, no session,
// only HOME and PATH).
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

// A board behind ser2net with TLS.
struct Site
{
    Site(Mode mode, const BoardSimulator::Options &options = {})
        : board(options)
        , server(mode, board.portPath())
    {
        if (!board.isValid() || !tls.isValid())
            qFatal("%s%s", qPrintable(board.errorString()), qPrintable(tls.errorString()));
        server.setTls(tls.files());
        if (!server.start())
            qFatal("%s", qPrintable(server.errorString()));
    }

    QString fingerprint() const { return fingerprintText(sha256Fingerprint(tls.serverCertificate())); }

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

private:
    Run cli(const QStringList &args) { return runCli(args, m_home->path()); }
    // This computer's certificate, as zunro-cli made it.
    QSslCertificate ourCertificate();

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

QTEST_GUILESS_MAIN(TestCliTls)
#include "tst_clitls.moc"
