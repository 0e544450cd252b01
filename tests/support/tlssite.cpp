// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/tlssite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>

namespace {

// Makes the files of a TLS server in a temporary folder: one constructor has the openssl command
// make the key and self-signed certificate, the other makes them through libcrypto. Both create
// the authdir first, and files() gives every step the same three paths. Failures are kept in
// m_error, which isValid() reads and nothing clears, so a failed allow() makes the whole object
// invalid too. The folder goes with the object, which must therefore outlive the server that uses
// it.
constexpr int kOpensslTimeoutMs = 30000;

} // namespace

TlsSite::TlsSite(const QString &serverName)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return;
    }
    const Ser2netServer::Tls f = files();
    // The result of openssl() can be ignored here, since a failure is already in m_error. With
    // -nodes the key has no passphrase, so nobody has to type one to load it.
    if (!QDir().mkpath(f.authDir))
        m_error = QStringLiteral("cannot make ") + f.authDir;
    else
        openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), f.keyPath, QStringLiteral("-out"), f.certificatePath,
                 QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=") + serverName});
}

TlsSite::TlsSite(const HandMade &certificate)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return;
    }
    if (!QDir().mkpath(files().authDir))
        m_error = QStringLiteral("cannot make ") + files().authDir;
    else
        makeHandMade(certificate);
}

namespace {

// Makes a stateless unique_ptr deleter out of a libcrypto free function, so the key and the
// certificate are freed on each way out of makeHandMade().
template <auto Free>
struct Deleter
{
    template <typename T>
    void operator()(T *p) const { Free(p); }
};

} // namespace

bool TlsSite::makeHandMade(const HandMade &made)
{
    const std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>> key(EVP_EC_gen("P-256"));
    const std::unique_ptr<X509, Deleter<X509_free>> certificate(X509_new());
    X509 *x = certificate.get();
    // Both pointers are borrowed: certificate owns x, and the name is part of x. The chain below
    // stops at its first failure, so a null key or x reaches none of its calls. Its order matters:
    // the name is filled before it is copied as the issuer, and the signature comes last because
    // it covers the other fields.
    X509_NAME *name = x ? X509_get_subject_name(x) : nullptr;
    // V_ASN1_UTF8STRING, not MBSTRING_UTF8: the bytes go in as they are,
    // without the checks of length and form that the openssl command makes.
    bool ok = key && x && X509_set_version(x, X509_VERSION_3)
        && ASN1_INTEGER_set(X509_get_serialNumber(x), 1)
        && ASN1_TIME_set(X509_getm_notBefore(x), time_t(made.validFrom.toSecsSinceEpoch()))
        && ASN1_TIME_set(X509_getm_notAfter(x), time_t(made.validUntil.toSecsSinceEpoch()))
        && X509_set_pubkey(x, key.get())
        && X509_NAME_add_entry_by_txt(name, "CN", V_ASN1_UTF8STRING,
                                      reinterpret_cast<const unsigned char *>(made.commonName.constData()),
                                      int(made.commonName.size()), -1, 0)
        && X509_set_issuer_name(x, name) && X509_sign(x, key.get(), EVP_sha256());
    const Ser2netServer::Tls f = files();
    // An earlier failure carries on through the file pointer: with ok false nothing is opened, the
    // pointer stays null and ok is false again.
    FILE *keyFile = ok ? std::fopen(QFile::encodeName(f.keyPath).constData(), "w") : nullptr;
    ok = keyFile && PEM_write_PrivateKey(keyFile, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    if (keyFile)
        std::fclose(keyFile);
    FILE *certificateFile = ok ? std::fopen(QFile::encodeName(f.certificatePath).constData(), "w") : nullptr;
    ok = certificateFile && PEM_write_X509(certificateFile, x);
    if (certificateFile)
        std::fclose(certificateFile);
    if (!ok)
        m_error = QStringLiteral("libcrypto could not make the certificate");
    return ok;
}

bool TlsSite::isOpensslInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

Ser2netServer::Tls TlsSite::files() const
{
    return {m_dir.filePath(QStringLiteral("ser2net.key")), m_dir.filePath(QStringLiteral("ser2net.crt")),
            m_dir.filePath(QStringLiteral("auth"))};
}

QSslCertificate TlsSite::serverCertificate() const
{
    QFile file(files().certificatePath);
    if (!file.open(QIODevice::ReadOnly))
        return QSslCertificate();
    return QSslCertificate(file.readAll(), QSsl::Pem);
}

bool TlsSite::allow(const QString &user, const QSslCertificate &certificate, const QString &name)
{
    const QString folder = QDir(files().authDir).filePath(user + QStringLiteral("/allowed_certs"));
    QFile file(QDir(folder).filePath(name + QStringLiteral(".crt")));
    const QByteArray pem = certificate.toPem();
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size()) {
        m_error = QStringLiteral("cannot write ") + file.fileName();
        return false;
    }
    // Closed first, because openssl reads the file from its own process and the bytes may still be
    // in QFile's buffer. The rehash adds the hash-named links by which OpenSSL finds a certificate
    // in a folder.
    file.close();
    return openssl({QStringLiteral("rehash"), folder});
}

bool TlsSite::openssl(const QStringList &arguments)
{
    QProcess process;
    // Merged, so that the message below includes what openssl wrote to its error output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(kOpensslTimeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2 %3")
                      .arg(arguments.value(0), process.errorString(), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}
