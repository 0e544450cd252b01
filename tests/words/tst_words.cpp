// SPDX-License-Identifier: GPL-3.0-or-later
// What link/ and config/ report, in the words that the window and zunro-cli
// both show: each failure, stage, refusal and advice once, as the user reads
// it. Rows carry the design's Portuguese; a translation adds its column.
#include "link/selfsignedcertificate.h"
#include "link/fingerprint.h"
#include "words/boardwords.h"
#include "words/configwords.h"
#include "words/identitywords.h"
#include "words/linewords.h"

#include <QTest>

// Builds failure values by hand and compares the text made from each with the whole expected
// Portuguese, punctuation and line breaks included. The small helpers wrap a line's fault into a
// board's fault, so a row states only what is special about it, and the prefixes shared by many
// rows are kept in constants. Each table function fills the rows that its test function then
// fetches one by one. The identity errors go through twice: alone, and inside a line's fault,
// where the same words must follow the port.
Q_DECLARE_METATYPE(IdentityError)

namespace {

const QString kPort = QStringLiteral("/dev/ttyUSB0");
const QString kRemote = QStringLiteral("rfc2217+tls://serial.example:7000");
// The host and port of kRemote without its scheme. The trust messages name the server this way and
// their expected texts spell it out, so kRemote, kServer and those texts change together.
const QString kServer = QStringLiteral("serial.example:7000");
// Opens the texts for a port that did not open and for an opening that timed out. A connection
// lost later does not start with it.
const QString kNotAccessible = QStringLiteral("Erro: Porta Serial não acessível!\n");

// Wraps a line's fault as a failure to open. The port is taken from the line, so the two levels
// cannot name different ports.
BoardFault notOpened(LineFault line)
{
    // Braced initialisers run left to right, so the port is copied out before the line is moved.
    // In the other order it would be read from a moved-from fault.
    return {.kind = BoardFault::Kind::NotOpened, .port = line.port, .line = std::move(line)};
}

// A fault of the local port, with no server set. Rows that need more, such as the holders or the
// system's words, fill it in on the returned value.
LineFault local(LineFault::Kind kind)
{
    return {.kind = kind, .port = kPort};
}

// A fault of the remote port, with the server's name beside the full address because some texts
// show one and some the other.
LineFault remote(LineFault::Kind kind)
{
    return {.kind = kind, .port = kRemote, .server = kServer};
}

// One certificate for the whole run, made on the first call. The fault carries it and the expected
// text takes its fingerprint from it, so both must come from the same object.
QSslCertificate serverCertificate()
{
    static const QSslCertificate certificate = [] {
        // The name and the two dates reappear in the "unknown server" text as serial.example and
        // 02/01/2026 a 04/03/2036. Day and month differ in both dates, so swapping them would
        // show. Noon UTC keeps the calendar day the same in any zone less than twelve hours away.
        const SelfSignedCertificate made =
            makeSelfSignedCertificate(QStringLiteral("serial.example"),
                                      QDateTime(QDate(2026, 1, 2), QTime(12, 0), Qt::UTC),
                                      QDateTime(QDate(2036, 3, 4), QTime(12, 0), Qt::UTC));
        return QSslCertificate(made.certificatePem);
    }();
    return certificate;
}

} // namespace

// QTest pairs the slots by name: boardFault_data() supplies the rows of boardFault(), and so on.
// Renaming one of a pair alone leaves the test without the columns that its QFETCH asks for.
class TestWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boardFault_data();
    void boardFault();
    void inFewWords_data();
    void inFewWords();
    void identity_data();
    void identity();
};

// One row per message. The designated initialisers name only the fields that matter to it; the
// others keep their defaults, and several rows depend on that to show the text when a detail is
// absent.
void TestWords::boardFault_data()
{
    QTest::addColumn<BoardFault>("fault");
    QTest::addColumn<QString>("portuguese");

    // Everything up to the reason, for the local and the remote port. A row adds only the reason,
    // so a change to this opening is made here once.
    const QString porta = kNotAccessible + QStringLiteral("Porta /dev/ttyUSB0: ");
    const QString remota = kNotAccessible + QStringLiteral("Porta rfc2217+tls://serial.example:7000: ");

    // A local port.
    QTest::newRow("permission") << notOpened(local(LineFault::Kind::PermissionDenied))
                                << porta + QStringLiteral("o sistema não deu permissão para abrir a porta. Inclua seu "
                                                          "usuário no grupo dialout com o comando sudo usermod -aG "
                                                          "dialout $USER, depois saia da sessão e entre de novo.");
    // The holder's name and process number must both reach the text: minicom and 812 become
    // "minicom (processo 812)".
    LineFault held = local(LineFault::Kind::InUse);
    held.holders = {{QStringLiteral("minicom"), 812}};
    QTest::newRow("in use, the holder named")
        << notOpened(held)
        << porta + QStringLiteral("a porta está em uso por outro programa: minicom (processo 812). Feche esse "
                                  "programa e tente de novo.");
    QTest::newRow("gone: plug it in again")
        << notOpened(local(LineFault::Kind::Gone))
        << porta + QStringLiteral("a porta não existe mais; o adaptador foi desconectado. Conecte-o de novo e "
                                  "pressione \"1. Conectar\".");
    QTest::newRow("out of descriptors")
        << notOpened(local(LineFault::Kind::NoDescriptors))
        << porta + QStringLiteral("o programa ficou sem descritores de arquivo (o limite de arquivos abertos, "
                                  "ulimit -n); nenhum outro programa está usando a porta. Aumente o limite ou abra "
                                  "menos placas ao mesmo tempo.");
    // The system's detail is shown as it came, with no full stop added. The next row leaves the
    // detail out and gets "erro desconhecido." in its place.
    LineFault system = local(LineFault::Kind::SystemError);
    system.detail = QStringLiteral("Input/output error");
    QTest::newRow("the system's own words") << notOpened(system) << porta + QStringLiteral("Input/output error");
    QTest::newRow("the system without words")
        << notOpened(local(LineFault::Kind::SystemError)) << porta + QStringLiteral("erro desconhecido.");
    // The port had opened before, so the text starts with the loss and not with kNotAccessible.
    // The line's reason follows on a second line.
    QTest::newRow("lost: the cable")
        << BoardFault{.kind = BoardFault::Kind::Lost, .port = kPort, .line = local(LineFault::Kind::StoppedResponding)}
        << QStringLiteral("A conexão com a placa foi perdida (porta /dev/ttyUSB0).\na porta deixou de responder: o "
                          "cabo ou o adaptador pode ter sido desconectado.");
    // Without a line's fault the text ends at the first sentence, with no empty line after it.
    QTest::newRow("lost, no reason") << BoardFault{.kind = BoardFault::Kind::Lost, .port = kPort}
                                     << QStringLiteral("A conexão com a placa foi perdida (porta /dev/ttyUSB0).");
    QTest::newRow("lost while writing")
        << BoardFault{.kind = BoardFault::Kind::LostWhileWriting, .port = kPort}
        << QStringLiteral("A conexão com a placa foi perdida (porta /dev/ttyUSB0).\nOs dados enviados não chegaram "
                          "a sair para a placa.");
    // The three numbers land in their own places: 12 stuck, 32 in total, 5 seconds. All differ, so
    // a swap between them would fail the comparison.
    QTest::newRow("bytes stuck")
        << BoardFault{.kind = BoardFault::Kind::WriteStuck, .port = kPort, .seconds = 5, .stuck = 12, .total = 32}
        << QStringLiteral("Os dados não saíram para a placa: 12 de 32 bytes ficaram parados por 5 segundos.\n"
                          "Porta: /dev/ttyUSB0");
    QTest::newRow("port not open") << BoardFault{.kind = BoardFault::Kind::PortNotOpen, .port = kPort}
                                   << QStringLiteral("Porta /dev/ttyUSB0: a porta não está aberta.");
    // This text stands alone, without the port, and is English even in the Portuguese column. The
    // escape character at the end of the value comes out as the four visible characters \x1B.
    QTest::newRow("dump refused")
        << BoardFault{.kind = BoardFault::Kind::DumpRefused, .port = kPort, .conversion = ConversionError("05x\x1b")}
        << QStringLiteral("\"05x\\x1B\" is an invalid integer");

    // The dump that never came.
    const QString noDump = QStringLiteral("Sem comunicação com a controladora nesta porta serial!\nVerifique as "
                                          "conexões usb/serial, verifique se ela está ligada e verifique se a porta "
                                          "de conexão é a correta.\nPorta: ");
    // The port comes last in this message, and the notes of the next rows start on a new line
    // after it.
    QTest::newRow("no dump") << BoardFault{.kind = BoardFault::Kind::NoDump, .port = kPort}
                             << noDump + kPort;
    QTest::newRow("no dump, misplaced")
        << BoardFault{.kind = BoardFault::Kind::NoDump,
                      .port = kPort,
                      .note = BoardFault::Note::MisplacedDump,
                      .dumpLine = 5}
        << noDump + kPort
            + QStringLiteral("\nA configuração da placa chegou como linha 5. Um servidor serial pode estar "
                             "enviando um banner antes dela: veja Placas remotas.");
    // The carriage return and line feed that end what was heard are dropped before it is quoted.
    // Inside a text they are kept and made visible, as in the row on the server's own words.
    QTest::newRow("no dump, what came")
        << BoardFault{.kind = BoardFault::Kind::NoDump,
                      .port = kRemote,
                      .note = BoardFault::Note::Heard,
                      .heard = QByteArray("Port already in use\r\n")}
        << noDump + kRemote + QStringLiteral("\nO que chegou: \"Port already in use\"");
    // Here not a byte came, so missing TLS is one of the causes offered. The note picks this text:
    // the port's address already says TLS and does not change it.
    QTest::newRow("no dump, raw server silent")
        << BoardFault{.kind = BoardFault::Kind::NoDump, .port = kRemote, .note = BoardFault::Note::ServerSilent}
        << noDump + kRemote
            + QStringLiteral("\nNada chegou do servidor. Se a porta dele usa TLS, use socket+tls://; se outro "
                             "programa está conectado a essa porta do servidor, a placa não se apresenta a uma "
                             "segunda conexão.");
    // The server did answer, so the advice on TLS is gone and only the second connection remains
    // as a cause.
    QTest::newRow("no dump, board silent")
        << BoardFault{.kind = BoardFault::Kind::NoDump, .port = kRemote, .note = BoardFault::Note::BoardSilent}
        << noDump + kRemote
            + QStringLiteral("\nO servidor respondeu, mas nada chegou da placa: se outro programa está conectado a "
                             "essa porta do servidor, a placa não se apresenta a uma segunda conexão.");

    // Each stage that may stay silent, with where the line stalled.
    const QString slowLink = QStringLiteral(". Se o enlace até o servidor é lento (rádio, 4G, satélite), dê mais "
                                            "tempo a cada etapa com zunro-cli --prazo SEGUNDOS (veja Placas remotas).");
    // Ends without punctuation because the rows go on in two ways: with a comma and the general
    // sentence, or with " em 30 segundos:" and a reason of their own.
    const QString timedOut = kNotAccessible + QStringLiteral("Porta rfc2217+tls://serial.example:7000: tempo esgotado");
    // With no line's fault the general sentence is used, and the number of seconds goes into it.
    // The stage then adds its own line, and the advice for slow links closes the text.
    QTest::newRow("stage: tcp")
        << BoardFault{.kind = BoardFault::Kind::OpeningTimedOut, .port = kRemote, .seconds = 5, .stage = OpeningStage::Tcp}
        << timedOut + QStringLiteral(", o servidor não respondeu em 5 segundos. Confira o endereço e a rede.\n"
                                     "A etapa que ficou sem resposta foi a conexão TCP")
            + slowLink;
    // A line's fault replaces the general sentence with what is known: the connection was
    // accepted, but TLS got no answer. The 30 seconds still come from the board's fault.
    QTest::newRow("stage: tls, no answer")
        << BoardFault{.kind = BoardFault::Kind::OpeningTimedOut,
                      .port = kRemote,
                      .line = remote(LineFault::Kind::NoTlsAnswer),
                      .seconds = 30,
                      .stage = OpeningStage::Tls}
        << timedOut + QStringLiteral(" em 30 segundos: o servidor aceitou a conexão, mas não respondeu ao TLS. A "
                                     "porta pode ser de TCP simples: use socket:// ou rfc2217://.\n"
                                     "A etapa que ficou sem resposta foi o TLS (o servidor não completou a "
                                     "negociação)")
            + slowLink;
    // The same general sentence as for TCP, since there is no line's fault either; only the named
    // stage tells the two apart.
    QTest::newRow("stage: acceptance")
        << BoardFault{.kind = BoardFault::Kind::OpeningTimedOut, .port = kRemote, .seconds = 5, .stage = OpeningStage::Acceptance}
        << timedOut + QStringLiteral(", o servidor não respondeu em 5 segundos. Confira o endereço e a rede.\n"
                                     "A etapa que ficou sem resposta foi a resposta do servidor depois do TLS")
            + slowLink;
    QTest::newRow("stage: negotiation")
        << BoardFault{.kind = BoardFault::Kind::OpeningTimedOut,
                      .port = kRemote,
                      .line = remote(LineFault::Kind::NoNegotiation),
                      .seconds = 5,
                      .stage = OpeningStage::Negotiation}
        << timedOut + QStringLiteral(" em 5 segundos: o servidor aceitou a conexão, mas não concluiu a negociação "
                                     "RFC 2217.\nA etapa que ficou sem resposta foi a negociação RFC 2217 da porta "
                                     "serial")
            + slowLink;

    // A serial server's socket and its refusals.
    const auto socket = [](QAbstractSocket::SocketError error, const QString &detail = {}) {
        // Makes a remote fault whose reason is a Qt socket error. The error picks the sentence;
        // the detail matters where the sentence quotes it, as in the two rows with brackets.
        LineFault fault = remote(LineFault::Kind::Socket);
        fault.socketError = error;
        fault.detail = detail;
        return fault;
    };
    QTest::newRow("refused") << notOpened(socket(QAbstractSocket::ConnectionRefusedError))
                             << remota + QStringLiteral("conexão recusada. Confira o endereço e a porta, e se o "
                                                        "ser2net está rodando.");
    QTest::newRow("host not found") << notOpened(socket(QAbstractSocket::HostNotFoundError))
                                    << remota + QStringLiteral("servidor não encontrado. Confira o nome do host.");
    // No seconds here, unlike the stage rows above: the socket reported this time-out itself, and
    // the fault carries no limit to name.
    QTest::newRow("socket time-out") << notOpened(socket(QAbstractSocket::SocketTimeoutError))
                                     << remota + QStringLiteral("tempo esgotado, o servidor não respondeu.");
    QTest::newRow("closed by the server") << notOpened(socket(QAbstractSocket::RemoteHostClosedError))
                                          << remota + QStringLiteral("o servidor encerrou a conexão.");
    QTest::newRow("network")
        << notOpened(socket(QAbstractSocket::NetworkError, QStringLiteral("Network unreachable")))
        << remota + QStringLiteral("falha de rede (Network unreachable).");
    // An error that has no sentence of its own in this table: a general "falha de conexão" with
    // Qt's words in brackets.
    QTest::newRow("other socket error")
        << notOpened(socket(QAbstractSocket::ProxyNotFoundError, QStringLiteral("Proxy not found")))
        << remota + QStringLiteral("falha de conexão (Proxy not found).");
    LineFault closedAfter = remote(LineFault::Kind::ClosedAfterSending);
    // The literal is split after \x07 because a hexadecimal escape takes every hex digit that
    // follows. Written as one, \x07a would be a single character, 0x7A, which is "z".
    closedAfter.heard = QByteArray("Port \x07" "already in use\r\nand more");
    // Control characters must not act on the screen: the bell is shown as \x07 and the line break
    // as \x0D\x0A, so what the server sent stays on one line inside the quotes.
    QTest::newRow("the server's own words, shown visibly")
        << notOpened(closedAfter)
        << remota + QStringLiteral("o servidor encerrou a conexão depois de enviar: \"Port \\x07already in use\\x0D\\x0Aand more\"");
    QTest::newRow("no telnet") << notOpened(remote(LineFault::Kind::ClosedWithoutTelnet))
                               << remota + QStringLiteral("o servidor encerrou a conexão sem responder ao telnet. Se "
                                                          "a porta usa TLS, use rfc2217+tls://.");
    QTest::newRow("too much before setup")
        << notOpened(remote(LineFault::Kind::TooMuchBeforeSetup))
        << remota + QStringLiteral("o servidor enviou dados demais sem preparar a porta serial. Confira se ele fala "
                                   "RFC 2217 (telnet) ou use socket://.");
    QTest::newRow("not receiving") << notOpened(remote(LineFault::Kind::NotReceiving))
                                   << remota + QStringLiteral("o servidor não está recebendo o que lhe é enviado.");
    QTest::newRow("com port refused")
        << notOpened(remote(LineFault::Kind::ComPortRefused))
        << remota + QStringLiteral("o servidor não aceita o controle da porta serial (RFC 2217). Use socket:// ou "
                                   "configure o ser2net com telnet(rfc2217).");
    QTest::newRow("line settings refused")
        << notOpened(remote(LineFault::Kind::LineSettingsRefused))
        << remota + QStringLiteral("o servidor não aplicou 9600 8N1 sem controle de fluxo.");
    // Built without remote() because the port must be the bad address itself, and no server was
    // read from it. For the same reason the expected text cannot start with remota.
    LineFault malformed{.kind = LineFault::Kind::MalformedAddress,
                        .port = QStringLiteral("socket://x"),
                        .address = {AddressProblem::Kind::NoPort}};
    QTest::newRow("malformed address")
        << notOpened(malformed)
        << kNotAccessible
            + QStringLiteral("Porta socket://x: endereço de rede malformado: falta a porta. Use "
                             "socket://HOST:PORTA ou rfc2217://HOST:PORTA (com TLS: socket+tls:// ou rfc2217+tls://).");

    // TLS.
    QTest::newRow("spoke before tls")
        << notOpened(remote(LineFault::Kind::SpokeBeforeTls))
        << remota + QStringLiteral("o servidor falou antes do TLS, como faz uma porta de TCP simples. Use socket:// "
                                   "ou rfc2217:// (sem +tls), ou ligue o TLS no servidor. Nada foi enviado a ele.");
    // Shared by the two faults of a trusted server that did not speak TLS. It warns against
    // connecting without TLS, the opposite of the advice for an untrusted plain port below, so the
    // two must stay apart.
    const QString pinnedPlain = QStringLiteral("ATENÇÃO: o servidor serial.example:7000, em que este computador "
                                               "confia, não respondeu em TLS, como se a porta fosse de TCP simples. "
                                               "Alguém pode estar no meio da conexão, ou a porta do servidor mudou. A "
                                               "conexão foi recusada. Confira com quem cuida do servidor antes de "
                                               "conectar de novo; não conecte a ele sem TLS.");
    QTest::newRow("pinned server, plain") << notOpened(remote(LineFault::Kind::PinnedServerPlain))
                                          << remota + pinnedPlain;
    // The same warning plus one sentence: this server spoke first, so it can be told that nothing
    // was sent to it.
    QTest::newRow("pinned server spoke") << notOpened(remote(LineFault::Kind::PinnedServerSpoke))
                                         << remota + pinnedPlain + QStringLiteral(" Nada foi enviado a ele.");
    // The server is not a trusted one here, so plain TCP is taken as a matter of setup and the
    // text offers the addresses without TLS.
    QTest::newRow("plain tcp port")
        << notOpened(remote(LineFault::Kind::PlainTcpPort))
        << remota + QStringLiteral("a porta não respondeu em TLS: parece ser de TCP simples. Use socket:// ou "
                                   "rfc2217:// (sem +tls), ou ligue o TLS no servidor.");
    LineFault refused = remote(LineFault::Kind::TlsRefused);
    refused.alert = QStringLiteral("handshake failure");
    QTest::newRow("tls refused") << notOpened(refused)
                                 << remota + QStringLiteral("o servidor recusou o TLS (handshake failure).");
    // Starts with a space because it follows a finished sentence, whichever reason came first.
    const QString upgrade = QStringLiteral(" Este programa exige TLS 1.2 ou 1.3, com troca de chaves efêmera (ECDHE "
                                           "ou DHE) e cifra autenticada (AES-GCM ou ChaCha20-Poly1305). Peça a quem "
                                           "cuida do servidor que o atualize ou ligue essas opções.");
    // A copy of the refusal above with another kind and alert; port and server stay as they were.
    // The sentence with the alert is the same, and the upgrade advice is added.
    LineFault tooOld = refused;
    tooOld.kind = LineFault::Kind::TlsTooOld;
    tooOld.alert = QStringLiteral("protocol version");
    QTest::newRow("tls too old, the alert")
        << notOpened(tooOld) << remota + QStringLiteral("o servidor recusou o TLS (protocol version).") + upgrade;
    // Without an alert the reason comes from the socket error, in the same words as the "closed by
    // the server" row, followed by the same advice.
    LineFault tooOldSocket = socket(QAbstractSocket::RemoteHostClosedError);
    tooOldSocket.kind = LineFault::Kind::TlsTooOld;
    QTest::newRow("tls too old, the socket")
        << notOpened(tooOldSocket) << remota + QStringLiteral("o servidor encerrou a conexão.") + upgrade;
    // The user's name is carried by the fault because the text tells whom to add to allowed_certs
    // on the server.
    LineFault ourRefused = remote(LineFault::Kind::CertificateRefused);
    ourRefused.user = QStringLiteral("sysop@shack");
    QTest::newRow("our certificate refused")
        << notOpened(ourRefused)
        << remota + QStringLiteral("o servidor recusou o certificado deste computador. Peça a quem cuida do "
                                   "servidor que o permita em allowed_certs do usuário \"sysop@shack\" (menu "
                                   "\"Placa\" > \"Certificado deste computador...\", ou zunro-cli certificado).");

    // Computed and not written out, since the certificate is made while the test runs. It appears
    // twice in the next text: once to compare by eye and once in the command to copy.
    const QString fingerprint = fingerprintText(sha256Fingerprint(serverCertificate()));
    LineFault unknown = remote(LineFault::Kind::UnknownServer);
    unknown.certificate = serverCertificate();
    QTest::newRow("unknown server: its fingerprint, then how to trust it")
        << notOpened(unknown)
        << remota + QStringLiteral("este computador ainda não conhece o servidor serial.example:7000, e nenhuma "
                                   "autoridade do sistema garante o certificado dele.\n"
                                   "Impressão digital SHA-256: ")
            + fingerprint
            + QStringLiteral("\nNome no certificado (escrito pelo servidor): serial.example\n"
                             "Validade: de 02/01/2026 a 04/03/2036\n"
                             "Confira a impressão com quem cuida do servidor. Se for a mesma, confie nele com:\n"
                             "  zunro-cli confiar rfc2217+tls://serial.example:7000 --impressao ")
            + fingerprint;
    // Copied from the unknown server, so it presents the same certificate; what is added is the
    // fingerprint trusted before and the file that holds it.
    LineFault changed = unknown;
    changed.kind = LineFault::Kind::ChangedServer;
    // 32 bytes, the length of a SHA-256 digest, all of one value so that the trusted fingerprint
    // cannot be mistaken for the presented one if the text swaps them.
    changed.pinned = QByteArray(32, '\xab');
    // Only shown in the text, as the place to delete the server's line by hand; the test does not
    // open it.
    changed.pinsFile = QStringLiteral("/home/sysop/.config/zunro-programmer/servidores");
    QTest::newRow("changed server: both fingerprints, then how to forget the old one")
        << notOpened(changed)
        << remota + QStringLiteral("ATENÇÃO: o certificado do servidor serial.example:7000 mudou! Alguém pode estar "
                                   "no meio da conexão, passando-se pelo servidor. A conexão foi recusada.\n"
                                   "Impressão digital confiada: ")
            + fingerprintText(QByteArray(32, '\xab')) + QStringLiteral("\nImpressão digital apresentada: ")
            + fingerprint
            + QStringLiteral("\nSe o certificado foi trocado de propósito, confira a impressão nova com quem cuida do "
                             "servidor, esqueça a antiga com\n"
                             "  zunro-cli esquecer rfc2217+tls://serial.example:7000\n"
                             "(ou apague a linha \"serial.example:7000\" de "
                             "/home/sysop/.config/zunro-programmer/servidores) e conecte de novo.");
}

// Compares the complete text, so a lost space or line break between two joined parts fails just as
// a wrong word does.
void TestWords::boardFault()
{
    QFETCH(BoardFault, fault);
    QFETCH(QString, portuguese);
    QCOMPARE(BoardWords::fault(fault), portuguese);
}

// The short form depends on the kind of failure alone: there is no port, server or detail in the
// input.
void TestWords::inFewWords_data()
{
    QTest::addColumn<BoardSession::Failure>("failure");
    QTest::addColumn<QString>("portuguese");
    using Failure = BoardSession::Failure;
    QTest::newRow("open") << Failure::OpenFailed << QStringLiteral("porta não abre");
    QTest::newRow("unknown server") << Failure::UnknownServer << QStringLiteral("servidor desconhecido");
    QTest::newRow("timed out") << Failure::TimedOut << QStringLiteral("sem resposta");
    QTest::newRow("lost") << Failure::ConnectionLost << QStringLiteral("conexão perdida");
    // Shares its words with the row above: in short form a failed write reads as a lost
    // connection.
    QTest::newRow("write failed") << Failure::WriteFailed << QStringLiteral("conexão perdida");
    QTest::newRow("dump refused") << Failure::DumpRefused << QStringLiteral("configuração ilegível");
}

void TestWords::inFewWords()
{
    QFETCH(BoardSession::Failure, failure);
    QFETCH(QString, portuguese);
    QCOMPARE(BoardWords::inFewWords(failure), portuguese);
}

// Each error carries only what its sentence needs: a path, a second path, a command, or the step
// of making a certificate that failed.
void TestWords::identity_data()
{
    QTest::addColumn<IdentityError>("error");
    QTest::addColumn<QString>("portuguese");
    using Kind = IdentityError::Kind;
    using Step = CertificateError::Step;
    const QString key = QStringLiteral("/home/sysop/.config/zunro-programmer/chave.pem");
    const QString certificate = QStringLiteral("/home/sysop/.config/zunro-programmer/certificado.pem");
    // The failed step is named in Portuguese, then the library's own words follow unchanged, all
    // inside the brackets.
    const QString notMade = QStringLiteral("Não foi possível criar o certificado deste computador (número de série: "
                                           "error:1 RAND failed).");
    // The detail is the whole message here; nothing is put before or after it.
    QTest::newRow("a file's own words")
        << IdentityError(Kind::FileProblem, {.detail = QStringLiteral("O arquivo está vazio.")})
        << QStringLiteral("O arquivo está vazio.");
    QTest::newRow("missing") << IdentityError(Kind::Missing, {.path = certificate})
                             << QStringLiteral("O arquivo \"%1\" não existe.").arg(certificate);
    // The path appears twice, and arg() fills both because it replaces every "%1". The command
    // arrives ready in the error, path included.
    QTest::newRow("key readable by others")
        << IdentityError(Kind::KeyReadable, {.path = key, .command = QStringLiteral("chmod 600 ") + key})
        << QStringLiteral("A chave deste computador pode ser lida por outros usuários e não será usada: \"%1\".\n"
                          "Deixe-a só para você com:\n  chmod 600 %1")
               .arg(key);
    QTest::newRow("not made: the step in its own words")
        << IdentityError(Kind::NotMade, {.certificate = CertificateError(Step::SerialNumber,
                                                                         QStringLiteral("error:1 RAND failed"))})
        << notMade;
    // The cause is a step with no library text, so its sentence stands alone after the key's path.
    // The text ends by saying that the key was left as it was.
    QTest::newRow("certificate not made again")
        << IdentityError(Kind::CertificateNotMade, {.path = key, .certificate = CertificateError(Step::KeyUnreadable)})
        << QStringLiteral("O certificado deste computador não existe, e não pode ser feito de novo para a chave "
                          "\"%1\": a chave não pôde ser lida: não é uma chave privada em PEM sem senha.\n"
                          "A chave não foi alterada.")
               .arg(key);
    // The key goes in path and the certificate in otherPath. The order matters, since the advice
    // tells the user which of the two to delete. Both are filled by one arg() call, so a "%" in
    // the first path is not taken for a marker.
    QTest::newRow("not a pair")
        << IdentityError(Kind::NotAPair, {.path = key, .otherPath = certificate})
        << QStringLiteral("A chave \"%1\" e o certificado \"%2\" deste computador não formam um par. Para fazer o "
                          "certificado de novo para a chave, apague só o certificado; para criar um par novo, apague "
                          "os dois arquivos (o certificado novo terá de ser permitido de novo em cada servidor).")
               .arg(key, certificate);
    // The path is the folder of the pair and not one of its files.
    QTest::newRow("busy") << IdentityError(Kind::Busy, {.path = QStringLiteral("/home/sysop/.config/zunro-programmer")})
                          << QStringLiteral("Outro programa está criando o certificado deste computador em "
                                            "\"/home/sysop/.config/zunro-programmer\"; tente de novo.");
}

// Takes every row through both routes. QCOMPARE leaves the function when it fails, so the second
// comparison runs only once the error's own words are right.
void TestWords::identity()
{
    QFETCH(IdentityError, error);
    QFETCH(QString, portuguese);
    QCOMPARE(IdentityWords::error(error), portuguese);
    // A line that could not use the identity says so after its port.
    LineFault unusable = remote(LineFault::Kind::IdentityUnusable);
    // The whole error travels inside the line's fault, so BoardWords must give the same sentence
    // as IdentityWords and add only the opening and the port.
    unusable.identity = error;
    QCOMPARE(BoardWords::fault(notOpened(unusable)),
             kNotAccessible + QStringLiteral("Porta rfc2217+tls://serial.example:7000: ") + portuguese);
}

// Runs with a QCoreApplication and no window system, so the test needs no display.
QTEST_GUILESS_MAIN(TestWords)
#include "tst_words.moc"
