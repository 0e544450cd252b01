// SPDX-License-Identifier: GPL-3.0-or-later
// The board session through a real ser2net with TLS and client
// certificates (ssl(...,clientauth) with an authdir), raw and RFC 2217, in
// front of the simulated board: a trusted server carries the board as a
// plain one does; an unknown server, a changed certificate, a certificate of
// ours that the site does not allow, and the wrong scheme for a port each
// end the opening with their own reason.
#include "config/configstring.h"
#include "link/boardcommands.h"
#include "link/boardsession.h"
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "link/networkaddress.h"
#include "link/serverpins.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/opensslserver.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/slowlink.h"
#include "tests/support/tlssite.h"
#include "words/boardwords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using Mode = Ser2netServer::Mode;
using Failure = BoardSession::Failure;
using Placement = BoardSimulator::DumpPlacement;

Q_DECLARE_METATYPE(Ser2netServer::Mode)
Q_DECLARE_METATYPE(BoardSession::Failure)
Q_DECLARE_METATYPE(BoardSimulator::DumpPlacement)

namespace {

// Longer than any deadline of the session: only catches a wait that hangs.
constexpr int kOutcomeMs = 20000;

// How a session's opening ended.
struct Outcome
{
    std::optional<QByteArray> dump;
    std::optional<Failure> failure;
    QString message; // the fault, as both front ends word it
};

Outcome openAndWait(BoardSession &session, const QString &address)
{
    Outcome outcome;
    const auto a = QObject::connect(&session, &BoardSession::dumpReady, &session,
                                    [&](const BoardDump &taken) { outcome.dump = taken.bytes; });
    const auto b = QObject::connect(&session, &BoardSession::failed, &session, [&](Failure f, const BoardFault &fault) {
        outcome.failure = f;
        outcome.message = BoardWords::fault(fault);
    });
    session.open(address);
    // An opening that never ends shows as neither, below.
    static_cast<void>(QTest::qWaitFor([&] { return outcome.dump || outcome.failure; }, kOutcomeMs));
    QObject::disconnect(a);
    QObject::disconnect(b);
    return outcome;
}

bool writeAndWait(BoardSession &session, const QByteArray &bytes)
{
    bool written = false;
    const auto c = QObject::connect(&session, &BoardSession::written, &session, [&] { written = true; });
    const bool taken = session.write(bytes);
    static_cast<void>(QTest::qWaitFor([&] { return written; }, kOutcomeMs));
    QObject::disconnect(c);
    return taken && written;
}

// A site: the board behind ser2net, its first connection with TLS and its
// second, to the same board, plain.
struct Site
{
    std::unique_ptr<BoardSimulator> board;
    std::unique_ptr<TlsSite> tls;
    std::unique_ptr<Ser2netServer> server;

    QString tlsAddress() const { return server->address(0); }
    QString plainAddress() const { return server->address(1); }
    QString serverOf(const QString &address) const { return parseNetworkAddress(address)->server(); }
};

QString withoutTls(QString address)
{
    return address.replace(QStringLiteral("+tls://"), QStringLiteral("://"));
}

QString withTls(QString address)
{
    return address.replace(QStringLiteral("://"), QStringLiteral("+tls://"));
}

} // namespace

class TestRemoteTls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void trustedServerCarriesTheBoard_data();
    void trustedServerCarriesTheBoard();
    void firstContactRefusedUntilTrusted_data();
    void firstContactRefusedUntilTrusted();
    void changedCertificateRefused_data();
    void changedCertificateRefused();
    void ourCertificateNotAllowed_data();
    void ourCertificateNotAllowed();
    void twoComputersOfOneUser();
    void wrongSchemeForThePort_data();
    void wrongSchemeForThePort();
    void serverStoppedIsALostBoard_data();
    void serverStoppedIsALostBoard();
    void tlsVersionsOfOtherServers_data();
    void tlsVersionsOfOtherServers();
    void opensOverASlowLink_data();
    void opensOverASlowLink();

private:
    Site startSite(Mode mode, Placement placement = Placement::ThirdLine);
    void trust(const Site &site);

    QTemporaryDir m_config;
    LocalIdentity m_identity;
};

void TestRemoteTls::initTestCase()
{
    if (!Ser2netServer::isInstalled())
        QFAIL("ser2net is not installed: scripts/test.sh installs it (Debian package ser2net)");
    if (!TlsSite::isOpensslInstalled())
        QFAIL("the openssl command is missing: scripts/test.sh installs it (Debian package openssl)");
    // This computer's certificate and the pins live in the test's own folder.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_identity = loadOrMakeIdentity();
    QVERIFY(!m_identity.certificate.isNull());
}

void TestRemoteTls::init()
{
    QFile::remove(ServerPins().file());
}

Site TestRemoteTls::startSite(Mode mode, Placement placement)
{
    Site site;
    BoardSimulator::Options options;
    options.placement = placement;
    site.board = std::make_unique<BoardSimulator>(options);
    if (!site.board->isValid())
        qFatal("no pseudo-terminal: %s", qPrintable(site.board->errorString()));
    site.tls = std::make_unique<TlsSite>();
    if (!site.tls->isValid())
        qFatal("%s", qPrintable(site.tls->errorString()));
    site.server = std::make_unique<Ser2netServer>(mode, QStringList{site.board->portPath(), site.board->portPath()});
    site.server->setTls(site.tls->files());
    site.server->keepPlain(1);
    if (!site.server->start())
        qFatal("%s", qPrintable(site.server->errorString()));
    return site;
}

void TestRemoteTls::trust(const Site &site)
{
    ServerPins().trust(site.serverOf(site.tlsAddress()), sha256Fingerprint(site.tls->serverCertificate()));
}

void TestRemoteTls::trustedServerCarriesTheBoard_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("raw") << Mode::Raw;
    QTest::newRow("rfc2217") << Mode::Rfc2217;
}

// The dump, the exact 32 bytes of a configuration and the beep, each
// written() only once it has left.
void TestRemoteTls::trustedServerCarriesTheBoard()
{
    QFETCH(Mode, mode);
    Site site = startSite(mode);
    QVERIFY2(site.tls->allow(loginName(), m_identity.certificate), qPrintable(site.tls->errorString()));
    trust(site);
    QVERIFY(site.tlsAddress().contains(QStringLiteral("+tls://")));

    BoardSession session;
    QByteArray received;
    connect(&session, &BoardSession::received, &session, [&](const QByteArray &bytes) { received += bytes; });
    const Outcome outcome = openAndWait(session, site.tlsAddress());
    QVERIFY2(outcome.dump, qPrintable(outcome.message));
    QCOMPARE(*outcome.dump, BoardSimulator::defaultDump());
    QCOMPARE(received, site.board->greeting());
    QCOMPARE(session.serverCertificate(), site.tls->serverCertificate());

    ConfigPlaca config;
    config.indicativo = QByteArrayLiteral("PY2XYZ");
    config.beep = 7;
    config.senha = QByteArrayLiteral("4321");
    const QByteArray command = buildConfigString(config);
    QCOMPARE(command.size(), 32);
    QVERIFY(writeAndWait(session, command));
    QCOMPARE(session.pendingBytes(), qint64(0));
    QVERIFY(site.board->waitForReceived(32));
    QCOMPARE(site.board->received(), command);

    site.board->clearReceived();
    QVERIFY(writeAndWait(session, comandoTocarBeep(7)));
    QVERIFY(site.board->waitForReceived(11));
    QCOMPARE(site.board->received(), QByteArray("tocarbeep07"));
    QCOMPARE(session.state(), BoardSession::State::Connected);
}

void TestRemoteTls::opensOverASlowLink_data()
{
    trustedServerCarriesTheBoard_data();
}

// 700 ± 100 ms each way, now and then a segment held for a retransmission:
// the TLS opening takes several round trips, each stage within its bound,
// and opens (a bound that ran out would say which stage in the message).
// Then a configuration goes to the board.
void TestRemoteTls::opensOverASlowLink()
{
    QFETCH(Mode, mode);
    Site site = startSite(mode);
    QVERIFY2(site.tls->allow(loginName(), m_identity.certificate), qPrintable(site.tls->errorString()));
    // Slower than the sites' 400 ms: the TLS and RFC 2217 openings take
    // several round trips of 1.4 s each.
    SlowLink::Profile profile;
    profile.delayMs = 700;
    SlowLink link(parseNetworkAddress(site.tlsAddress())->port, profile);
    QVERIFY2(link.isValid(), qPrintable(link.errorString()));
    const QString address = QStringLiteral("%1+tls://127.0.0.1:%2")
                                .arg(mode == Mode::Raw ? QStringLiteral("socket") : QStringLiteral("rfc2217"))
                                .arg(link.port());
    ServerPins().trust(site.serverOf(address), sha256Fingerprint(site.tls->serverCertificate()));

    BoardSession session;
    const Outcome outcome = openAndWait(session, address);
    QVERIFY2(outcome.dump, qPrintable(outcome.message));
    QCOMPARE(*outcome.dump, BoardSimulator::defaultDump());
    const QByteArray command = buildConfigString(ConfigPlaca{});
    QVERIFY(writeAndWait(session, command));
    QVERIFY(site.board->waitForReceived(32));
    QCOMPARE(site.board->received(), command);
}

void TestRemoteTls::tlsVersionsOfOtherServers_data()
{
    QTest::addColumn<QStringList>("serverOptions");
    QTest::addColumn<bool>("opens");
    QTest::newRow("TLS 1.2 only") << QStringList{QStringLiteral("-tls1_2")} << true;
    QTest::newRow("TLS 1.2, forward-secret AEAD suites only")
        << QStringList{QStringLiteral("-tls1_2"), QStringLiteral("-cipher"), QStringLiteral("ECDHE+AESGCM")} << true;
    QTest::newRow("TLS 1.2 without forward secrecy")
        << QStringList{QStringLiteral("-tls1_2"), QStringLiteral("-cipher"), QStringLiteral("AES128-GCM-SHA256")}
        << false;
    // The server's own library refuses TLS 1.0 at its usual security level.
    QTest::newRow("TLS 1.0 only")
        << QStringList{QStringLiteral("-tls1"), QStringLiteral("-cipher"), QStringLiteral("ALL@SECLEVEL=0")} << false;
}

// Servers other than ser2net (a router's, stunnel): TLS 1.2 with a
// forward-secret AEAD suite carries the board once its certificate is
// pinned, as TLS 1.3 does; one that offers less is refused with what the
// program requires, and nothing about certificates.
void TestRemoteTls::tlsVersionsOfOtherServers()
{
    QFETCH(QStringList, serverOptions);
    QFETCH(bool, opens);
    TlsSite keys;
    QVERIFY2(keys.isValid(), qPrintable(keys.errorString()));
    OpensslServer server(keys.files(), serverOptions);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString address = QStringLiteral("socket+tls://127.0.0.1:%1").arg(server.port());

    BoardSession session;
    if (opens) {
        const Outcome first = openAndWait(session, address);
        QCOMPARE(first.failure, std::optional(Failure::UnknownServer));
        QCOMPARE(session.serverCertificate(), keys.serverCertificate());
        ServerPins().trust(parseNetworkAddress(address)->server(), sha256Fingerprint(keys.serverCertificate()));
    }
    // s_server hands its input to the client once connected.
    BoardSimulator greeting;
    server.send(greeting.greeting());
    const Outcome outcome = openAndWait(session, address);
    if (opens) {
        QVERIFY2(outcome.dump, qPrintable(outcome.message));
        QCOMPARE(*outcome.dump, BoardSimulator::defaultDump());
        return;
    }
    QCOMPARE(outcome.failure, std::optional(Failure::OpenFailed));
    QVERIFY2(outcome.message.contains(QStringLiteral("exige TLS 1.2 ou 1.3")), qPrintable(outcome.message));
    QVERIFY2(!outcome.message.contains(QStringLiteral("certificado")), qPrintable(outcome.message));
}

void TestRemoteTls::firstContactRefusedUntilTrusted_data()
{
    trustedServerCarriesTheBoard_data();
}

// Refused, with what the user needs to decide, as often as it is asked,
// until the pin is stored; nothing is stored on its own.
void TestRemoteTls::firstContactRefusedUntilTrusted()
{
    QFETCH(Mode, mode);
    Site site = startSite(mode);
    QVERIFY2(site.tls->allow(loginName(), m_identity.certificate), qPrintable(site.tls->errorString()));
    const QString fingerprint = fingerprintText(sha256Fingerprint(site.tls->serverCertificate()));

    BoardSession session;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Outcome outcome = openAndWait(session, site.tlsAddress());
        QCOMPARE(outcome.failure, std::optional(Failure::UnknownServer));
        QVERIFY2(outcome.message.contains(fingerprint), qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(QStringLiteral("zunro-cli confiar ") + site.tlsAddress()),
                 qPrintable(outcome.message));
        QCOMPARE(session.serverCertificate(), site.tls->serverCertificate());
        QCOMPARE(session.state(), BoardSession::State::Closed);
        QVERIFY(!ServerPins().pinFor(site.serverOf(site.tlsAddress())));
    }

    ServerPins().trust(site.serverOf(site.tlsAddress()), sha256Fingerprint(session.serverCertificate()));
    const Outcome outcome = openAndWait(session, site.tlsAddress());
    QVERIFY2(outcome.dump, qPrintable(outcome.message));
    QCOMPARE(*outcome.dump, BoardSimulator::defaultDump());
}

void TestRemoteTls::changedCertificateRefused_data()
{
    trustedServerCarriesTheBoard_data();
}

// A pin that the server no longer matches: refused with the warning, both
// fingerprints and the way to drop the old pin; the pin stays.
void TestRemoteTls::changedCertificateRefused()
{
    QFETCH(Mode, mode);
    Site site = startSite(mode);
    QVERIFY2(site.tls->allow(loginName(), m_identity.certificate), qPrintable(site.tls->errorString()));
    const QString server = site.serverOf(site.tlsAddress());
    const QByteArray earlier = sha256Fingerprint(TlsSite().serverCertificate()); // the site's former certificate
    ServerPins().trust(server, earlier);

    BoardSession session;
    const Outcome outcome = openAndWait(session, site.tlsAddress());
    QCOMPARE(outcome.failure, std::optional(Failure::OpenFailed));
    for (const QString &part : {QStringLiteral("mudou"), QStringLiteral("no meio"), fingerprintText(earlier),
                                fingerprintText(sha256Fingerprint(site.tls->serverCertificate())),
                                QStringLiteral("zunro-cli esquecer ") + site.tlsAddress()})
        QVERIFY2(outcome.message.contains(part), qPrintable(part + QStringLiteral(" in ") + outcome.message));
    QCOMPARE(ServerPins().pinFor(server), std::optional(earlier));
    QVERIFY(site.board->received().isEmpty());
}

void TestRemoteTls::ourCertificateNotAllowed_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("anotherAllowed");
    QTest::newRow("raw, no folder for the user") << Mode::Raw << false;
    QTest::newRow("rfc2217, no folder for the user") << Mode::Rfc2217 << false;
    QTest::newRow("raw, another certificate allowed") << Mode::Raw << true;
    QTest::newRow("rfc2217, another certificate allowed") << Mode::Rfc2217 << true;
}

// ser2net closes a client it does not admit without a word; the opening
// ends at once, saying where the certificate must go.
void TestRemoteTls::ourCertificateNotAllowed()
{
    QFETCH(Mode, mode);
    QFETCH(bool, anotherAllowed);
    Site site = startSite(mode);
    if (anotherAllowed)
        QVERIFY2(site.tls->allow(loginName(), site.tls->serverCertificate()), qPrintable(site.tls->errorString()));
    trust(site);

    BoardSession session;
    const Outcome outcome = openAndWait(session, site.tlsAddress());
    QCOMPARE(outcome.failure, std::optional(Failure::OpenFailed));
    QVERIFY2(outcome.message.contains(QStringLiteral("recusou o certificado deste computador")),
             qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(QStringLiteral("allowed_certs do usuário \"%1\"").arg(loginName())),
             qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(site.tlsAddress()), qPrintable(outcome.message));
    QVERIFY(site.board->received().isEmpty());
}

// Each computer has a certificate of its own with the same user's name: a
// site that allows both lets both in, whichever the server finds first.
void TestRemoteTls::twoComputersOfOneUser()
{
    Site site = startSite(Mode::Rfc2217);
    QTemporaryDir other;
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const auto useConfiguration = [](const QByteArray &folder) { qputenv("XDG_CONFIG_HOME", folder); };
    useConfiguration(QFile::encodeName(other.path()));
    const LocalIdentity second = loadOrMakeIdentity();
    trust(site);
    useConfiguration(home);
    QCOMPARE(second.certificate.subjectInfo(QSslCertificate::CommonName), QStringList{loginName()});
    QVERIFY(second.certificate != m_identity.certificate);
    QVERIFY2(site.tls->allow(loginName(), m_identity.certificate, QStringLiteral("notebook"))
                 && site.tls->allow(loginName(), second.certificate, QStringLiteral("estacao")),
             qPrintable(site.tls->errorString()));
    trust(site);

    for (const QByteArray &folder : {home, QFile::encodeName(other.path())}) {
        useConfiguration(folder);
        BoardSession session;
        const Outcome outcome = openAndWait(session, site.tlsAddress());
        useConfiguration(home);
        QVERIFY2(outcome.dump, qPrintable(QFile::decodeName(folder) + QStringLiteral(": ") + outcome.message));
        session.close();
        QVERIFY(site.board->waitForToolClosed());
    }
}

void TestRemoteTls::wrongSchemeForThePort_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("tlsPort");
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("nothingSent"); // the handshake never reaches the board

    QTest::newRow("rfc2217:// to a TLS port")
        << Mode::Rfc2217 << true << Placement::ThirdLine << Failure::OpenFailed << "use rfc2217+tls://" << true;
    // ser2net's telnet makes its offers as soon as it takes the connection.
    QTest::newRow("rfc2217+tls:// to a plain port")
        << Mode::Rfc2217 << false << Placement::ThirdLine << Failure::OpenFailed << "falou antes do TLS" << true;
    // The board's greeting comes when ser2net opens its port: before the
    // handshake, or in answer to it.
    QTest::newRow("socket+tls:// to a plain port")
        << Mode::Raw << false << Placement::ThirdLine << Failure::OpenFailed << "de TCP simples" << false;
    QTest::newRow("socket+tls:// to a plain port, silent board")
        << Mode::Raw << false << Placement::Silent << Failure::OpenFailed << "não respondeu ao TLS" << false;
    // Raw TCP cannot tell a TLS server from a silent board: only the wait
    // for the dump ends it.
    QTest::newRow("socket:// to a TLS port")
        << Mode::Raw << true << Placement::ThirdLine << Failure::TimedOut << "use socket+tls://" << true;
}

void TestRemoteTls::wrongSchemeForThePort()
{
    QFETCH(Mode, mode);
    QFETCH(bool, tlsPort);
    QFETCH(Placement, placement);
    QFETCH(Failure, failure);
    QFETCH(QString, reason);
    QFETCH(bool, nothingSent);
    Site site = startSite(mode, placement);
    QVERIFY2(site.tls->allow(loginName(), m_identity.certificate), qPrintable(site.tls->errorString()));
    const QString address = tlsPort ? withoutTls(site.tlsAddress()) : withTls(site.plainAddress());

    BoardSession session;
    const Outcome outcome = openAndWait(session, address);
    QCOMPARE(outcome.failure, std::optional(failure));
    QVERIFY2(outcome.message.contains(reason), qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(address), qPrintable(outcome.message));
    if (nothingSent)
        QVERIFY2(!site.board->waitForReceived(1, 500), printableBytes(site.board->received()).constData());
}

void TestRemoteTls::serverStoppedIsALostBoard_data()
{
    trustedServerCarriesTheBoard_data();
}

// ser2net going away ends the TLS session as it ends a plain one: the board
// is lost, once, for that reason.
void TestRemoteTls::serverStoppedIsALostBoard()
{
    QFETCH(Mode, mode);
    Site site = startSite(mode);
    QVERIFY2(site.tls->allow(loginName(), m_identity.certificate), qPrintable(site.tls->errorString()));
    trust(site);
    BoardSession session;
    const Outcome outcome = openAndWait(session, site.tlsAddress());
    QVERIFY2(outcome.dump, qPrintable(outcome.message));

    QList<Failure> failures;
    QString message;
    connect(&session, &BoardSession::failed, &session, [&](Failure f, const BoardFault &fault) {
        failures << f;
        message = BoardWords::fault(fault);
    });
    site.server->stop();
    QTRY_COMPARE_WITH_TIMEOUT(failures, QList<Failure>{Failure::ConnectionLost}, kOutcomeMs);
    QVERIFY2(message.endsWith(QStringLiteral("o servidor encerrou a conexão.")), qPrintable(message));
    QCOMPARE(session.state(), BoardSession::State::Closed);
}

QTEST_GUILESS_MAIN(TestRemoteTls)
#include "tst_remotetls.moc"
