// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <stdexcept>

// This computer's identity toward serial servers that admit only the
// certificates they know (ser2net with clientauth and allowed_certs): a key
// and a self-signed certificate whose common name is the login name, made
// the first time one is needed and kept in the program's configuration
// folder. The key is readable by its owner only; a key that others can read
// is not used, nor one that others can change.
struct LocalIdentity
{
    QSslCertificate certificate;
    QSslKey key;
    QString certificatePath;
    QString keyPath;
};

// Why the identity cannot be used or made; what() is UTF-8, in Portuguese,
// and says what to do.
class IdentityError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How long a new certificate is valid: a site allows it once for years.
inline constexpr int IdentityValidYears = 10;

// The files in the folder: "certificado.pem" and "chave.pem".
QString identityCertificatePath(const QString &folder);
QString identityKeyPath(const QString &folder);

// The identity kept in the folder (the configuration folder when empty).
// Made there first when there is no key: the folder for its owner only
// (0700), the key with mode 600, the certificate with mode 644, whatever the
// umask. An existing key is never replaced: when only its certificate is
// missing, the certificate is made again for it. Refused, with what to do: a
// key that others can read, a key, a certificate or a folder above them that
// others can change, a link that leads nowhere, anything that is not a
// regular file, a pair that does not match. Throws IdentityError.
LocalIdentity loadOrMakeIdentity(const QString &folder = QString());

// The user's login name: the certificate's common name, and so the folder
// of allowed certificates at the server.
QString loginName();

// The three steps that allow this certificate at a site, for the person who
// runs its ser2net (the authdir of the guide's configuration).
QString allowingSteps(const LocalIdentity &identity);
