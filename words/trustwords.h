// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSslCertificate>
#include <QString>

// What both front ends say about a serial server's certificate, as the user
// weighs whether to trust it: the same lines in the window's question, in
// zunro-cli's answers and in the message of a server not known yet.
class TrustWords
{
    Q_DECLARE_TR_FUNCTIONS(TrustWords)

public:
    // "este computador ainda não conhece o servidor ...": a message goes on
    // from it; the window's question begins with it, capitalized.
    static QString unknownServer(const QString &server);
    // "Impressão digital SHA-256: AB:CD:..."
    static QString fingerprintLine(const QByteArray &sha256);
    // The name that the certificate gives itself, then its validity, on a
    // line each; " (vencido)" past its last day.
    static QString certificateLines(const QSslCertificate &certificate);
    // "de 16/12/2026 a 15/01/2027", the dates in local time.
    static QString validity(const QSslCertificate &certificate);
    // After the warning that a trusted certificate has expired.
    static QString expiredGoesOn();
};
