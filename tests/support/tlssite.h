// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/ser2netserver.h"

#include <QByteArray>
#include <QDateTime>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

// The server side of a site with TLS, made in a temporary folder with the
// openssl command as a sysop makes it: ser2net's key and self-signed
// certificate, and the authdir that admits each user's certificates
// (USER/allowed_certs, rehashed).
class TlsSite
{
public:
    // Makes the server's key and certificate for this common name.
    explicit TlsSite(const QString &serverName = QStringLiteral("localhost"));

    // A certificate made by hand, as someone who wants to be trusted makes
    // one: its common name any bytes at all, beyond the length that the
    // openssl command allows, and any dates, an expired one too. Made with
    // libcrypto, written in PEM beside the key.
    struct HandMade
    {
        QByteArray commonName;
        QDateTime validFrom;
        QDateTime validUntil;
    };
    explicit TlsSite(const HandMade &certificate);

    // False when something could not be made; errorString() tells why.
    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // What Ser2netServer::setTls() takes.
    Ser2netServer::Tls files() const;
    QSslCertificate serverCertificate() const;

    // Admits the certificate for the user: written into the user's
    // allowed_certs as NAME.crt, and the folder rehashed. False, with
    // errorString(), when it cannot.
    bool allow(const QString &user, const QSslCertificate &certificate,
               const QString &name = QStringLiteral("computador"));

    static bool isOpensslInstalled();

private:
    bool openssl(const QStringList &arguments);
    bool makeHandMade(const HandMade &certificate);

    QTemporaryDir m_dir;
    QString m_error;
};
