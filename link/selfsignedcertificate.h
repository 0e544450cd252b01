// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// A key pair and a self-signed certificate for it, in PEM, as a serial
// server that pins its clients' certificates (ser2net's allowed_certs) takes
// them: an EC key on the P-256 curve (RSA of 3072 bits on Windows, where
// Qt's TLS takes no EC key of ours), an X.509 v3 certificate with the given
// common name as subject and issuer, a random serial number, key
// identifiers, not a CA, for client authentication only, signed with
// SHA-256. Made by OpenSSL's libcrypto.
struct SelfSignedCertificate
{
    QByteArray certificatePem;
    QByteArray privateKeyPem; // PKCS #8, not encrypted
};

// libcrypto failed; what() is UTF-8, in Portuguese.
class CertificateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

SelfSignedCertificate makeSelfSignedCertificate(const QString &commonName, const QDateTime &validFrom,
                                                const QDateTime &validUntil);

// A certificate as above, in PEM, for a key that exists already (PEM, not
// encrypted). Throws CertificateError when the key cannot be read.
QByteArray makeCertificateForKey(const QByteArray &privateKeyPem, const QString &commonName,
                                 const QDateTime &validFrom, const QDateTime &validUntil);

// Whether the private key (PEM) is the one of the certificate (PEM).
bool keyMatchesCertificate(const QByteArray &certificatePem, const QByteArray &privateKeyPem);
