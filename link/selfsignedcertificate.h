// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <stdexcept>
#include <utility>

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

// libcrypto failed at this step, for this reason of its own (detail()); or
// the key given is none it can read (KeyUnreadable). The front ends word it;
// what() is only for a developer's log.
class CertificateError : public std::runtime_error
{
public:
    enum class Step {
        Key,
        Certificate,
        Version,
        SerialNumber,
        Validity,
        PublicKey,
        Name,
        Issuer,
        Extension,
        Signature,
        Pem,
        KeyUnreadable, // not a private key in PEM without a password
    };

    CertificateError(Step step, QString detail = {})
        : std::runtime_error("CertificateError")
        , m_step(step)
        , m_detail(std::move(detail))
    {
    }
    Step step() const { return m_step; }
    QString detail() const { return m_detail; }

private:
    Step m_step;
    QString m_detail;
};

SelfSignedCertificate makeSelfSignedCertificate(const QString &commonName, const QDateTime &validFrom,
                                                const QDateTime &validUntil);

// A certificate as above, in PEM, for a key that exists already (PEM, not
// encrypted). Throws CertificateError when the key cannot be read.
QByteArray makeCertificateForKey(const QByteArray &privateKeyPem, const QString &commonName,
                                 const QDateTime &validFrom, const QDateTime &validUntil);

// Whether the private key (PEM) is the one of the certificate (PEM).
bool keyMatchesCertificate(const QByteArray &certificatePem, const QByteArray &privateKeyPem);
