// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/trustverbs.h"

#include "cli/clitext.h"
#include "cli/commandrun.h"
#include "cli/console.h"
#include "link/boardsession.h"
#include "words/boardwords.h"
#include "words/identitywords.h"
#include "words/linewords.h"
#include "words/trustwords.h"
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "link/networkaddress.h"
#include "link/serverpins.h"

namespace {

// Prints this computer's certificate, pins the fingerprint of a TLS serial server, and drops such
// a pin. Both pin commands pass their address through serverAddress() and use its server() as the
// key, so a pin belongs to the server, not to the text typed. Pinning is the one step that goes
// over the network: runConfiar opens a session and leaves the decision to its signals, storing
// nothing until the presented fingerprint equals the expected one.
NetworkAddress serverAddress(const QString &text, bool tlsOnly)
{
    if (const std::optional<AddressProblem> problem = networkAddressProblem(text))
        throw usoInvalido(LineWords::portReason(
            {.kind = LineFault::Kind::MalformedAddress, .port = text, .address = *problem}));
    // The address has passed the check above, which is why it is dereferenced without a test.
    const std::optional<NetworkAddress> address = parseNetworkAddress(text);
    if (tlsOnly && !address->tls)
        throw usoInvalido(Cli::tr("Porta %1: só um endereço com TLS (socket+tls:// ou rfc2217+tls://) tem "
                                  "certificado para confiar.")
                              .arg(text));
    return *address;
}

} // namespace

void runCertificado(CommandRun *run, const Invocation &)
{
    LocalIdentity identity;
    try {
        identity = loadOrMakeIdentity();
    } catch (const IdentityError &e) {
        // An identity that cannot be loaded or made ends as a usage error, before anything is
        // printed.
        throw usoInvalido(IdentityWords::error(e));
    }
    printResult(QByteArrayView(identity.certificate.toPem()));
    printMessage(Cli::tr("Impressão digital SHA-256: %1\nCertificado: %2\n\n%3")
                     .arg(fingerprintText(sha256Fingerprint(identity.certificate)), identity.certificatePath,
                          IdentityWords::allowingSteps(allowedCertificatePlace(identity))));
    run->finish(Concluido);
}

void runConfiar(CommandRun *run, const Invocation &inv)
{
    const QString text = inv.arguments.at(0);
    const NetworkAddress address = serverAddress(text, true);
    const QString given = inv.values.value(QStringLiteral("impressao"));
    const std::optional<QByteArray> expected = parseFingerprint(given);
    if (!expected)
        throw usoInvalido(Cli::tr("A impressão digital \"%1\" não é um SHA-256: são 32 pares de algarismos "
                                  "hexadecimais, como AB:CD:...")
                              .arg(given));
    // A different pin is refused before any connection is made. An equal one goes on, and the
    // server is checked against it again.
    ServerPins pins;
    const std::optional<QByteArray> pinned = pins.pinFor(address.server());
    if (pinned && *pinned != *expected)
        throw usoInvalido(Cli::tr("O servidor %1 já tem outra impressão digital confiada: %2.\nSe o "
                                  "certificado dele foi trocado de propósito, esqueça a antiga primeiro com\n"
                                  "  zunro-cli esquecer %3")
                              .arg(address.server(), fingerprintText(*pinned), text));

    // The server's certificate is all that is needed: the session ends as
    // soon as the server has presented it, one way or the other.
    auto *session = new BoardSession(run);
    // Serves both outcomes of the opening: even a failed one may have got as far as the server's
    // certificate, and that suffices. The failure text is used only when there is no certificate.
    // Captures are copies because the signals may come after this function has returned.
    const auto decide = [run, session, address, expected](const QString &failure) {
        // The errors below are thrown inside step(), as an exception must not escape from a slot
        // into Qt's event loop.
        run->step([&] {
            // Taken before close(), so the check does not depend on what a closed session still
            // keeps.
            const QSslCertificate presented = session->serverCertificate();
            session->close();
            if (presented.isNull())
                throw CliError(FalhaNaPlaca, failure);
            const QByteArray fingerprint = sha256Fingerprint(presented);
            if (fingerprint != *expected)
                throw CliError(FalhaNaPlaca,
                               Cli::tr("O servidor %1 apresentou outro certificado; nada foi guardado.\n"
                                       "Impressão digital apresentada: %2\n"
                                       "Impressão digital esperada:    %3")
                                   .arg(address.server(), fingerprintText(fingerprint), fingerprintText(*expected)));
            // Uses its own ServerPins, as the one above is local to a function that may be gone by
            // now.
            ServerPins().trust(address.server(), fingerprint);
            printMessage(QCoreApplication::translate("TrustVerbs", "Servidor %1 confiado.").arg(address.server())
                         + QLatin1Char('\n') + TrustWords::fingerprintLine(fingerprint) + QLatin1Char('\n')
                         + TrustWords::certificateLines(presented));
            run->finish(Concluido);
        });
    };
    QObject::connect(session, &BoardSession::opened, run, [decide] { decide(QString()); });
    QObject::connect(session, &BoardSession::failed, run,
                     [decide](BoardSession::Failure, const BoardFault &fault) { decide(BoardWords::fault(fault)); });
    // Opened only after both connections are made, so an early signal is not lost.
    session->open(text);
}

void runEsquecer(CommandRun *run, const Invocation &inv)
{
    // An address without TLS is accepted here, since only the server part is looked up. Having no
    // pin to drop is also a success.
    const NetworkAddress address = serverAddress(inv.arguments.at(0), false);
    ServerPins pins;
    if (pins.forget(address.server()))
        printMessage(Cli::tr("A impressão digital confiada do servidor %1 foi esquecida.").arg(address.server()));
    else
        printMessage(Cli::tr("Nenhuma impressão digital guardada para o servidor %1.").arg(address.server()));
    run->finish(Concluido);
}
