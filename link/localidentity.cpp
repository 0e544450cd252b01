// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/localidentity.h"

#include "config/appidentity.h"
#include "config/atomicwrite.h"
#include "link/selfsignedcertificate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>

#include <pwd.h>
#include <unistd.h>

namespace {

// Far more than a key or a certificate takes; a larger file is not ours.
constexpr qint64 kMaxFileBytes = 64 * 1024;
// Another program making the identity at the same moment takes well under this.
constexpr int kLockWaitMs = 10000;

[[noreturn]] void refuse(const QString &message)
{
    throw IdentityError(message.toStdString());
}

// A path as the shell takes it, for a command to copy.
QString shellQuoted(const QString &path)
{
    for (const QChar c : path) {
        if (!c.isLetterOrNumber() && !QStringView(u"/._-+").contains(c))
            return QLatin1Char('\'') + QString(path).replace(u'\'', QStringLiteral("'\\''")) + QLatin1Char('\'');
    }
    return path;
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("Não foi possível ler \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        refuse(QStringLiteral("O arquivo \"%1\" é grande demais para ser uma chave ou um certificado.").arg(path));
    return bytes;
}

// The key exists with no permission for others at any moment: it is written
// to a new file made with mode 600 and then renamed over the old one.
void writeKey(const QString &path, const QByteArray &pem)
{
    const QString temporary = path + QStringLiteral(".novo");
    QFile::remove(temporary);
    QFile file(temporary);
    const auto fail = [&](const QString &why) {
        file.close();
        QFile::remove(temporary);
        refuse(QStringLiteral("Não foi possível gravar a chave deste computador em \"%1\": %2").arg(path, why));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(file.errorString());
    if (file.write(pem) != pem.size() || !file.flush())
        fail(file.errorString());
    if (::fsync(file.handle()) != 0)
        fail(qt_error_string(errno));
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        fail(qt_error_string(errno));
}

void makeIdentity(const QString &folder)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SelfSignedCertificate made;
    try {
        made = makeSelfSignedCertificate(loginName(), now, now.addYears(IdentityValidYears));
    } catch (const CertificateError &e) {
        refuse(QString::fromUtf8(e.what()));
    }
    // The key first: a certificate is only ever written for the key beside it.
    writeKey(identityKeyPath(folder), made.privateKeyPem);
    try {
        writeFileAtomically(identityCertificatePath(folder), made.certificatePem);
    } catch (const FileError &e) {
        refuse(QString::fromUtf8(e.what()));
    }
}

LocalIdentity load(const QString &folder)
{
    LocalIdentity identity;
    identity.certificatePath = identityCertificatePath(folder);
    identity.keyPath = identityKeyPath(folder);

    constexpr QFileDevice::Permissions forOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFileInfo(identity.keyPath).permissions() & forOthers)
        refuse(QStringLiteral("A chave deste computador pode ser lida por outros usuários e não será usada: "
                              "\"%1\".\nDeixe-a só para você com:\n  chmod 600 %2")
                   .arg(identity.keyPath, shellQuoted(identity.keyPath)));

    const QByteArray keyPem = readSmallFile(identity.keyPath);
    const QByteArray certificatePem = readSmallFile(identity.certificatePath);
    identity.certificate = QSslCertificate(certificatePem, QSsl::Pem);
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        identity.key = QSslKey(keyPem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!identity.key.isNull())
            break;
    }
    if (identity.certificate.isNull() || identity.key.isNull()
        || !keyMatchesCertificate(certificatePem, keyPem))
        refuse(QStringLiteral("A chave \"%1\" e o certificado \"%2\" deste computador não formam um par. Para "
                              "criar um par novo, apague os dois arquivos (o certificado novo terá de ser "
                              "permitido de novo em cada servidor).")
                   .arg(identity.keyPath, identity.certificatePath));
    return identity;
}

bool bothFilesExist(const QString &folder)
{
    return QFileInfo::exists(identityKeyPath(folder)) && QFileInfo::exists(identityCertificatePath(folder));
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
    if (!bothFilesExist(folder)) {
        if (!QDir().mkpath(folder))
            refuse(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
        // The window and zunro-cli may both need it for the first time at
        // once: one makes it, the other then finds it made.
        QLockFile lock(QDir(folder).filePath(QStringLiteral("identidade.lock")));
        if (!lock.tryLock(kLockWaitMs))
            refuse(QStringLiteral("Outro programa está criando o certificado deste computador em \"%1\"; "
                                  "tente de novo.")
                       .arg(folder));
        if (!bothFilesExist(folder))
            makeIdentity(folder);
    }
    return load(folder);
}

QString loginName()
{
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    for (const char *variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("zunro");
}

QString allowingSteps(const LocalIdentity &identity)
{
    const QString user = identity.certificate.subjectInfo(QSslCertificate::CommonName).value(0);
    QString machine = QSysInfo::machineHostName().section(u'.', 0, 0);
    machine.removeIf([](QChar c) { return !c.isLetterOrNumber() && c != u'-' && c != u'_'; });
    const QString folder = QStringLiteral("/etc/ser2net/auth/%1/allowed_certs").arg(user);
    const QString file = user + (machine.isEmpty() ? QString() : QLatin1Char('-') + machine) + QStringLiteral(".crt");
    return QStringLiteral(
               "Para permitir este computador num servidor ser2net, no computador do servidor:\n"
               "1. Crie a pasta do usuário \"%1\":\n"
               "   sudo mkdir -p %2\n"
               "2. Grave o certificado, em PEM, num arquivo dessa pasta:\n"
               "   %2/%3\n"
               "3. Atualize o índice da pasta:\n"
               "   sudo openssl rehash %2\n"
               "A pasta /etc/ser2net/auth é o \"authdir\" do ser2net.yaml; se lá for outra, use a de lá.")
        .arg(user, folder, file);
}
