// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/linewords.h"

#include "config/visibletext.h"
#include "link/fingerprint.h"
#include "words/identitywords.h"
#include "words/trustwords.h"

#include <QStringList>

namespace {

// Turns the facts of a LineFault, LineAdvice or AddressProblem into translated sentences.
// portReason() puts the port's name before what reason() gives; reason() picks the text by the
// fault's kind, hands socket errors and malformed addresses to their own helpers, and builds a
// LineAdvice for advice() where the user has something to do. The functions keep no state, so the
// text depends on the argument and the installed translation. Most reasons start in lower case and
// end with a full stop, as they follow "Porta X: " and may have advice after them.
QString joined(const QString &text, const QString &separator, const QString &advice)
{
    return text + separator + advice;
}

} // namespace

// Each phrase begins with its article and has no full stop, because advice() sets it inside a
// sentence: Tcp gives "A etapa que ficou sem resposta foi a conexão TCP." The switch has no
// default, which lets a compiler warn of a stage left out; a value outside the enum gives an empty
// string.
QString LineWords::stage(OpeningStage stage)
{
    switch (stage) {
    case OpeningStage::Tcp:
        return tr("a conexão TCP");
    case OpeningStage::Tls:
        return tr("o TLS (o servidor não completou a negociação)");
    case OpeningStage::Acceptance:
        return tr("a resposta do servidor depois do TLS");
    case OpeningStage::Negotiation:
        return tr("a negociação RFC 2217 da porta serial");
    }
    return {};
}

// Reads just the fields that the kind's sentence names, so a caller may leave the others unset. A
// kind outside the enum gives an empty string.
QString LineWords::advice(const LineAdvice &advice)
{
    switch (advice.kind) {
    case LineAdvice::Kind::ReconnectAdapter:
        return tr("Conecte-o de novo e pressione \"1. Conectar\".");
    case LineAdvice::Kind::TrustServer:
        // Both values go in through one arg() call, which replaces the places in a single pass: a
        // "%2" within the address would stay as text and not take the fingerprint.
        return tr("Confira a impressão com quem cuida do servidor. Se for a mesma, confie nele com:\n"
                  "  zunro-cli confiar %1 --impressao %2")
            .arg(advice.address, advice.fingerprint);
    case LineAdvice::Kind::ForgetServer:
        // The command takes the address, while the line to delete by hand is named by the server,
        // so the two fields can't be swapped.
        return tr("Se o certificado foi trocado de propósito, confira a impressão nova com quem cuida "
                  "do servidor, esqueça a antiga com\n"
                  "  zunro-cli esquecer %1\n"
                  "(ou apague a linha \"%2\" de %3) e conecte de novo.")
            .arg(advice.address, advice.server, advice.pinsFile);
    case LineAdvice::Kind::AllowOurCertificate:
        return tr("Peça a quem cuida do servidor que o permita em allowed_certs do usuário \"%1\" (menu "
                  "\"Placa\" > \"Certificado deste computador...\", ou zunro-cli certificado).")
            .arg(advice.user);
    case LineAdvice::Kind::UpgradeServerTls:
        return tr("Este programa exige TLS 1.2 ou 1.3, com troca de chaves efêmera (ECDHE ou DHE) e "
                  "cifra autenticada (AES-GCM ou ChaCha20-Poly1305). Peça a quem cuida do servidor que "
                  "o atualize ou ligue essas opções.");
    // reason() never builds this kind; the caller has to fill in the stage, which becomes the end
    // of the first sentence.
    case LineAdvice::Kind::StageTimedOut:
        return tr("A etapa que ficou sem resposta foi %1. Se o enlace até o servidor é lento (rádio, "
                  "4G, satélite), dê mais tempo a cada etapa com zunro-cli --prazo SEGUNDOS (veja "
                  "Placas remotas).")
            .arg(stage(advice.stage));
    case LineAdvice::Kind::BannerBeforeDump:
        return tr("Um servidor serial pode estar enviando um banner antes dela: veja Placas remotas.");
    case LineAdvice::Kind::RaiseDescriptorLimit:
        // Begins in lower case, unlike the other advice, because reason() returns it alone as the
        // whole reason, right after "Porta X: ".
        return tr("o programa ficou sem descritores de arquivo (o limite de arquivos abertos, ulimit -n); "
                  "nenhum outro programa está usando a porta. Aumente o limite ou abra menos placas ao "
                  "mesmo tempo.");
    }
    return {};
}

// The switch picks a short clause and the return sets it in one common sentence with the accepted
// forms. The clause has no capital or full stop of its own: BadPort with the text "70000" gives
// "endereço de rede malformado: a porta "70000" não é um número de 1 a 65535. Use ...".
QString LineWords::addressProblem(const AddressProblem &problem)
{
    using Kind = AddressProblem::Kind;
    QString reason;
    switch (problem.kind) {
    case Kind::NoScheme:
        reason = tr("falta o esquema");
        break;
    case Kind::UnknownScheme:
        reason = tr("esquema \"%1\" desconhecido").arg(problem.text);
        break;
    case Kind::NoClosingBracket:
        reason = tr("falta o \"]\" do endereço IPv6");
        break;
    case Kind::NoPort:
        reason = tr("falta a porta");
        break;
    case Kind::NotIpv6:
        reason = tr("\"%1\" não é um endereço IPv6").arg(problem.text);
        break;
    case Kind::NoHost:
        reason = tr("falta o host");
        break;
    case Kind::Ipv6WithoutBrackets:
        reason = tr("um endereço IPv6 vai entre colchetes, como [::1]");
        break;
    case Kind::NotIpv4:
        reason = tr("\"%1\" não é um endereço IPv4").arg(problem.text);
        break;
    case Kind::NotHostName:
        reason = tr("\"%1\" não é um nome de host").arg(problem.text);
        break;
    case Kind::BadPort:
        reason = tr("a porta \"%1\" não é um número de 1 a 65535").arg(problem.text);
        break;
    }
    return tr("endereço de rede malformado: %1. Use socket://HOST:PORTA ou rfc2217://HOST:PORTA "
              "(com TLS: socket+tls:// ou rfc2217+tls://).")
        .arg(reason);
}

// Serves both a plain socket fault and a TLS refusal that came without an alert. The sentences
// must stay complete, since reason() may add advice after them. The fault's detail is shown just
// for a network error and for errors without a sentence here; the named ones don't need it.
QString LineWords::socketReason(const LineFault &fault)
{
    switch (fault.socketError) {
    case QAbstractSocket::ConnectionRefusedError:
        return tr("conexão recusada. Confira o endereço e a porta, e se o ser2net está rodando.");
    case QAbstractSocket::HostNotFoundError:
        return tr("servidor não encontrado. Confira o nome do host.");
    case QAbstractSocket::SocketTimeoutError:
        return tr("tempo esgotado, o servidor não respondeu.");
    case QAbstractSocket::RemoteHostClosedError:
        return tr("o servidor encerrou a conexão.");
    case QAbstractSocket::NetworkError:
        return tr("falha de rede (%1).").arg(fault.detail);
    default:
        return tr("falha de conexão (%1).").arg(fault.detail);
    }
}

// A server that this computer trusts by its pin and that answers in plain
// text is never to be reached without TLS: it may not be the server at all.
QString LineWords::pinnedServerPlain(const QString &server)
{
    return tr("ATENÇÃO: o servidor %1, em que este computador confia, não respondeu em TLS, como se a "
              "porta fosse de TCP simples. Alguém pode estar no meio da conexão, ou a porta do servidor "
              "mudou. A conexão foi recusada. Confira com quem cuida do servidor antes de conectar de "
              "novo; não conecte a ele sem TLS.")
        .arg(server);
}

// One case for each way a line can fail. The fields read depend on the kind, so whoever reports a
// fault must fill those that its case uses. None gives an empty string, and a kind outside the
// enum falls through to the fault's detail.
QString LineWords::reason(const LineFault &fault)
{
    using Kind = LineFault::Kind;
    const QString space = QStringLiteral(" ");
    const QString newline = QStringLiteral("\n");
    switch (fault.kind) {
    case Kind::None:
        return {};
    case Kind::PermissionDenied:
        return tr("o sistema não deu permissão para abrir a porta. Inclua seu usuário no grupo "
                  "dialout com o comando sudo usermod -aG dialout $USER, depois saia da sessão "
                  "e entre de novo.");
    case Kind::InUse: {
        // The holders may be unknown, and the sentence must then stand without a list. With them,
        // a holder "minicom" of pid 1234 becomes "minicom (processo 1234)", and several are
        // separated by commas.
        if (fault.holders.isEmpty())
            return tr("a porta está em uso por outro programa. Feche esse programa e tente de novo.");
        QStringList holders;
        for (const PortHolder &holder : fault.holders)
            holders << tr("%1 (processo %2)").arg(holder.name).arg(holder.pid);
        return tr("a porta está em uso por outro programa: %1. Feche esse programa e tente de novo.")
            .arg(holders.join(QStringLiteral(", ")));
    }
    case Kind::Gone:
        return joined(tr("a porta não existe mais; o adaptador foi desconectado."), space,
                      advice({.kind = LineAdvice::Kind::ReconnectAdapter, .address = fault.port}));
    case Kind::NoDescriptors:
        // The advice already says what went wrong, so it stands as the whole reason with nothing
        // before it.
        return advice({.kind = LineAdvice::Kind::RaiseDescriptorLimit, .address = fault.port});
    case Kind::SystemError:
        // The system's own words are shown as they are; the fixed sentence keeps the message from
        // ending after "Porta X: " when there are none.
        return fault.detail.isEmpty() ? tr("erro desconhecido.") : fault.detail;
    case Kind::StoppedResponding:
        return tr("a porta deixou de responder: o cabo ou o adaptador pode ter sido desconectado.");
    case Kind::MalformedAddress:
        return addressProblem(fault.address);
    case Kind::IdentityUnusable:
        // The identity's error is optional and must be tested before it is read; without one the
        // reason is empty.
        return fault.identity ? IdentityWords::error(*fault.identity) : QString();
    case Kind::PinsUnreadable:
        return fault.detail;
    case Kind::Socket:
        return socketReason(fault);
    case Kind::ClosedWithoutTelnet:
        return tr("o servidor encerrou a conexão sem responder ao telnet. Se a porta usa TLS, use rfc2217+tls://.");
    case Kind::ClosedAfterSending:
        return tr("o servidor encerrou a conexão depois de enviar: \"%1\"").arg(visibleLine(fault.heard, 120));
    case Kind::TooMuchBeforeSetup:
        return tr("o servidor enviou dados demais sem preparar a porta serial. Confira se "
                  "ele fala RFC 2217 (telnet) ou use socket://.");
    case Kind::NotReceiving:
        return tr("o servidor não está recebendo o que lhe é enviado.");
    case Kind::ComPortRefused:
        return tr("o servidor não aceita o controle da porta serial (RFC 2217). Use socket:// ou "
                  "configure o ser2net com telnet(rfc2217).");
    case Kind::LineSettingsRefused:
        return tr("o servidor não aplicou 9600 8N1 sem controle de fluxo.");
    case Kind::NoTlsAnswer:
        return tr("o servidor aceitou a conexão, mas não respondeu ao TLS. A porta pode "
                  "ser de TCP simples: use socket:// ou rfc2217://.");
    case Kind::NoNegotiation:
        return tr("o servidor aceitou a conexão, mas não concluiu a negociação RFC 2217.");
    case Kind::SpokeBeforeTls:
        return tr("o servidor falou antes do TLS, como faz uma porta de TCP simples. Use "
                  "socket:// ou rfc2217:// (sem +tls), ou ligue o TLS no servidor. Nada "
                  "foi enviado a ele.");
    case Kind::PinnedServerPlain:
        return pinnedServerPlain(fault.server);
    case Kind::PinnedServerSpoke:
        // Says what the case above says and adds that nothing was sent, which holds for this kind
        // alone.
        return pinnedServerPlain(fault.server) + space + tr("Nada foi enviado a ele.");
    case Kind::UnknownServer: {
        // The fingerprint first, on a line of its own: the name that the
        // server gives itself comes after, on one line that it cannot leave.
        const QByteArray sha256 = sha256Fingerprint(fault.certificate);
        // Designated initializers must follow the order in which LineAdvice declares its fields.
        // The port is trimmed because it becomes part of a command to be copied.
        const LineAdvice trust{.kind = LineAdvice::Kind::TrustServer,
                               .address = fault.port.trimmed(),
                               .fingerprint = fingerprintText(sha256)};
        return TrustWords::unknownServer(fault.server) + newline + TrustWords::fingerprintLine(sha256) + newline
            + TrustWords::certificateLines(fault.certificate) + newline + advice(trust);
    }
    case Kind::ChangedServer: {
        const LineAdvice forget{.kind = LineAdvice::Kind::ForgetServer,
                                .address = fault.port.trimmed(),
                                .server = fault.server,
                                .pinsFile = fault.pinsFile};
        return joined(tr("ATENÇÃO: o certificado do servidor %1 mudou! Alguém pode estar no meio "
                         "da conexão, passando-se pelo servidor. A conexão foi recusada.\n"
                         "Impressão digital confiada: %2\n"
                         "Impressão digital apresentada: %3")
                          .arg(fault.server, fingerprintText(fault.pinned),
                               fingerprintText(sha256Fingerprint(fault.certificate))),
                      newline, advice(forget));
    }
    case Kind::TlsTooOld: {
        // Refused at the handshake's start, the socket's own facts are all
        // there is to tell; refused before the socket failed, nothing.
        const bool socketFailed = fault.socketError != QAbstractSocket::UnknownSocketError;
        // The server's alert comes first, being the more exact cause. Without one, a recorded
        // RemoteHostClosedError gives "o servidor encerrou a conexão.", and the TLS advice follows
        // in either case.
        const QString what = !fault.alert.isEmpty() ? tr("o servidor recusou o TLS (%1).").arg(fault.alert)
            : socketFailed                          ? socketReason(fault)
                                                    : QString();
        return joined(what, space, advice({.kind = LineAdvice::Kind::UpgradeServerTls}));
    }
    case Kind::TlsRefused:
        return tr("o servidor recusou o TLS (%1).").arg(fault.alert);
    case Kind::PlainTcpPort:
        return tr("a porta não respondeu em TLS: parece ser de TCP simples. Use "
                  "socket:// ou rfc2217:// (sem +tls), ou ligue o TLS no servidor.");
    case Kind::CertificateRefused:
        return joined(tr("o servidor recusou o certificado deste computador."), space,
                      advice({.kind = LineAdvice::Kind::AllowOurCertificate, .user = fault.user}));
    }
    return fault.detail;
}

QString LineWords::portReason(const LineFault &fault)
{
    // Port and reason go in through one arg() call, so a "%1" or "%2" in the reason, which may
    // quote the server or the system, is left as it is.
    return tr("Porta %1: %2").arg(fault.port, reason(fault));
}
