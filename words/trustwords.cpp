// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/trustwords.h"

#include "link/fingerprint.h"

// Words what a user reads when weighing a server's certificate: the unknown server, the
// fingerprint, the name and dates, and the note for an expired one.
QString TrustWords::unknownServer(const QString &server)
{
    return tr("este computador ainda não conhece o servidor %1, e nenhuma autoridade do sistema garante o "
              "certificado dele.")
        .arg(server);
}

QString TrustWords::fingerprintLine(const QByteArray &sha256)
{
    return tr("Impressão digital SHA-256: %1").arg(fingerprintText(sha256));
}

QString TrustWords::certificateLines(const QSslCertificate &certificate)
{
    // One arg() call fills all three places, so a "%2" in the name, which the server chose, stays
    // plain text. The last is empty unless the certificate has expired.
    return tr("Nome no certificado (escrito pelo servidor): %1\nValidade: %2%3")
        .arg(certificateNameLine(certificate), validity(certificate),
             hasExpired(certificate) ? tr(" (vencido)") : QString());
}

QString TrustWords::validity(const QSslCertificate &certificate)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return tr("de %1 a %2")
        .arg(certificate.effectiveDate().toLocalTime().toString(format),
             certificate.expiryDate().toLocalTime().toString(format));
}

QString TrustWords::expiredGoesOn()
{
    return tr("A conexão segue, pois é o certificado confiado; peça a quem cuida do servidor que o renove.");
}
