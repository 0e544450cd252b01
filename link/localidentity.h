// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include "link/selfsignedcertificate.h"

#include <optional>
#include <stdexcept>
#include <utility>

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

// Why the identity cannot be used or made, with its facts; the front ends
// word it and what to do (words/). what() is only for a developer's log.
class IdentityError : public std::runtime_error
{
public:
    enum class Kind {
        FileProblem,        // a file or the folder: detail, as the file's error tells it
        OpenToOthers,       // others may change a file or a folder above it: detail, as the check tells it
        Missing,            // path does not exist
        KeyReadable,        // others may read the key at path: command makes it the owner's only
        NotMade,            // libcrypto could not make it (certificate)
        CertificateNotMade, // no certificate, and none could be made for the key at path (certificate)
        NotAPair,           // the key at path and the certificate at otherPath do not match
        Busy,               // another program is making it in the folder at path
    };

    struct Facts
    {
        QString path{};
        QString otherPath{};
        QString command{};
        QString detail{};
        std::optional<CertificateError> certificate{};
    };

    IdentityError(Kind kind, Facts facts)
        : std::runtime_error("IdentityError")
        , m_kind(kind)
        , m_facts(std::move(facts))
    {
    }
    Kind kind() const { return m_kind; }
    const Facts &facts() const { return m_facts; }

private:
    Kind m_kind;
    Facts m_facts;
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

// Where a site keeps this certificate among its allowed ones: ser2net's
// folder for the user, and the file's name in it. The front ends word the
// steps that put it there (words/).
struct AllowedCertificatePlace
{
    QString user;   // the certificate's common name
    QString folder; // under the authdir of the guide's configuration
    QString file;   // user-machine.crt
};
AllowedCertificatePlace allowedCertificatePlace(const LocalIdentity &identity);
