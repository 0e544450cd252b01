// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/localidentity.h"

#include "config/appidentity.h"
#include "config/atomicwrite.h"
#include "config/filenode.h"
#include "config/ownfiles.h"
#include "link/selfsignedcertificate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// Far more than a key or a certificate takes; a larger file is not ours.
constexpr qint64 kMaxFileBytes = 64 * 1024;
// Another program making the identity at the same moment takes well under this.
constexpr int kLockWaitMs = 10000;
constexpr int kKeyMode = 0600;
// The certificate is for anyone to see; only its owner may change it.
constexpr int kCertificateMode = 0644;

using Kind = IdentityError::Kind;

[[noreturn]] void refuse(Kind kind, IdentityError::Facts facts = {})
{
    throw IdentityError(kind, std::move(facts));
}

[[noreturn]] void refuseFile(const FileError &e)
{
    refuse(Kind::FileProblem, {.detail = QString::fromUtf8(e.what())});
}

// Anything at the name, a link that leads nowhere included.
bool standsThere(const QString &path)
{
    return nodeKind(path, false) != NodeKind::Missing;
}

QByteArray readIdentityFile(const QString &path)
{
    try {
        if (std::optional<QByteArray> bytes = readOwnFile(path, kMaxFileBytes))
            return *bytes;
    } catch (const FileError &e) {
        refuseFile(e);
    }
    refuse(Kind::Missing, {.path = path});
}

// The folder above which nobody else may change anything: the
// configuration folder for the program's own identity.
QString topFolder(const QString &folder)
{
    const QString config = QDir::cleanPath(AppIdentity::configFolder());
    const QString path = QDir::cleanPath(folder);
    return path == config || path.startsWith(config + QLatin1Char('/')) ? config : folder;
}

// Whoever can change the key or the certificate can be this computer
// toward every server that allows it.
void checkNobodyElseCanChange(const QString &folder, const QString &path)
{
    if (const std::optional<OpenToOthers> open = openToOthers(path, topFolder(folder)))
        refuse(Kind::OpenToOthers, {.detail = openToOthersText(*open)});
}

// The key, for its owner's eyes only.
QByteArray readKey(const QString &folder, const QString &keyPath)
{
    // Anything but a file is refused for what it is, when it is read.
    if (QFileInfo(keyPath).isFile() && othersMayRead(keyPath))
        refuse(Kind::KeyReadable, {.path = keyPath, .command = ownerOnlyCommand(keyPath)});
    checkNobodyElseCanChange(folder, keyPath);
    return readIdentityFile(keyPath);
}

QDateTime validFrom()
{
    return QDateTime::currentDateTimeUtc();
}

// A new key and its certificate, where there is no key: the key first, so
// that a certificate is only ever written for the key beside it. The key
// takes a name where nothing stands, never over one; a certificate without
// its key is of no use to anyone, and the new one takes its place.
void makeIdentity(const QString &folder)
{
    const QDateTime now = validFrom();
    SelfSignedCertificate made;
    try {
        made = makeSelfSignedCertificate(loginName(), now, now.addYears(IdentityValidYears));
    } catch (const CertificateError &e) {
        refuse(Kind::NotMade, {.certificate = e});
    }
    try {
        createFileAtomically(identityKeyPath(folder), made.privateKeyPem, kKeyMode);
        replaceFileAtomically(identityCertificatePath(folder), made.certificatePem, kCertificateMode);
    } catch (const FileError &e) {
        refuseFile(e);
    }
}

// The key is there and its certificate is not: the certificate is made
// again for the same key, so that the servers that allow this computer
// still know it by its key.
void makeCertificateAgain(const QString &folder)
{
    const QString keyPath = identityKeyPath(folder);
    const QByteArray keyPem = readKey(folder, keyPath);
    const QDateTime now = validFrom();
    QByteArray certificatePem;
    try {
        certificatePem = makeCertificateForKey(keyPem, loginName(), now, now.addYears(IdentityValidYears));
    } catch (const CertificateError &e) {
        refuse(Kind::CertificateNotMade, {.path = keyPath, .certificate = e});
    }
    try {
        createFileAtomically(identityCertificatePath(folder), certificatePem, kCertificateMode);
    } catch (const FileError &e) {
        refuseFile(e);
    }
}

LocalIdentity load(const QString &folder)
{
    LocalIdentity identity;
    identity.certificatePath = identityCertificatePath(folder);
    identity.keyPath = identityKeyPath(folder);

    const QByteArray keyPem = readKey(folder, identity.keyPath);
    checkNobodyElseCanChange(folder, identity.certificatePath);
    const QByteArray certificatePem = readIdentityFile(identity.certificatePath);
    identity.certificate = QSslCertificate(certificatePem, QSsl::Pem);
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        identity.key = QSslKey(keyPem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!identity.key.isNull())
            break;
    }
    if (identity.certificate.isNull() || identity.key.isNull()
        || !keyMatchesCertificate(certificatePem, keyPem))
        refuse(Kind::NotAPair, {.path = identity.keyPath, .otherPath = identity.certificatePath});
    return identity;
}

bool bothFilesStand(const QString &folder)
{
    return standsThere(identityKeyPath(folder)) && standsThere(identityCertificatePath(folder));
}

} // namespace

QString identityCertificatePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("certificado.pem"));
}

QString identityKeyPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("chave.pem"));
}

LocalIdentity loadOrMakeIdentity(const QString &folderGiven)
{
    const QString folder = folderGiven.isEmpty() ? AppIdentity::configFolder() : folderGiven;
    if (!bothFilesStand(folder)) {
        try {
            makePrivateFolder(folder);
        } catch (const FileError &e) {
            refuseFile(e);
        }
        // Both front ends may need it for the first time at once: one
        // makes it, the other then finds it made.
        QLockFile lock(QDir(folder).filePath(QStringLiteral("identidade.lock")));
        if (!lock.tryLock(kLockWaitMs))
            refuse(Kind::Busy, {.path = folder});
        if (!standsThere(identityKeyPath(folder)))
            makeIdentity(folder);
        else if (!standsThere(identityCertificatePath(folder)))
            makeCertificateAgain(folder);
    }
    return load(folder);
}

QString loginName()
{
#ifdef Q_OS_UNIX
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    // Windows names its user in USERNAME.
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("zunro");
}

AllowedCertificatePlace allowedCertificatePlace(const LocalIdentity &identity)
{
    const QString user = identity.certificate.subjectInfo(QSslCertificate::CommonName).value(0);
    QString machine = QSysInfo::machineHostName().section(u'.', 0, 0);
    machine.removeIf([](QChar c) { return !c.isLetterOrNumber() && c != u'-' && c != u'_'; });
    const QString folder = QStringLiteral("/etc/ser2net/auth/%1/allowed_certs").arg(user);
    const QString file = user + (machine.isEmpty() ? QString() : QLatin1Char('-') + machine) + QStringLiteral(".crt");
    return {user, folder, file};
}
