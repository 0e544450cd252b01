// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/tlssite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kOpensslTimeoutMs = 30000;

} // namespace

TlsSite::TlsSite(const QString &serverName)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return;
    }
    const Ser2netServer::Tls f = files();
    if (!QDir().mkpath(f.authDir))
        m_error = QStringLiteral("cannot make ") + f.authDir;
    else
        openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                 QStringLiteral("-keyout"), f.keyPath, QStringLiteral("-out"), f.certificatePath,
                 QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=") + serverName});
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
    file.close();
    return openssl({QStringLiteral("rehash"), folder});
}

bool TlsSite::openssl(const QStringList &arguments)
{
    QProcess process;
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
