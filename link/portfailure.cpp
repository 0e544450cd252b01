// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portfailure.h"

#include "link/lineadvice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

QString portFailureText(const QString &device, PortFailure reason, const QStringList &holders,
                        const QString &systemText)
{
    const QString porta = QStringLiteral("Porta %1: ").arg(device);
    switch (reason) {
    case PortFailure::PermissionDenied:
        return porta
            + QStringLiteral("o sistema não deu permissão para abrir a porta. Inclua seu usuário no grupo "
                             "dialout com o comando sudo usermod -aG dialout $USER, depois saia da sessão "
                             "e entre de novo.");
    case PortFailure::InUse:
        if (holders.isEmpty())
            return porta
                + QStringLiteral("a porta está em uso por outro programa. Feche esse programa e tente de "
                                 "novo.");
        return porta + QStringLiteral("a porta está em uso por outro programa: %1. Feche esse programa e "
                                      "tente de novo.")
                           .arg(holders.join(QStringLiteral(", ")));
    case PortFailure::Gone:
        return withLineAdvice(porta + QStringLiteral("a porta não existe mais; o adaptador foi desconectado."),
                              QStringLiteral(" "), {.kind = LineAdvice::Kind::ReconnectAdapter, .address = device});
    case PortFailure::NoDescriptors: {
        const QString words = lineAdviceText({.kind = LineAdvice::Kind::RaiseDescriptorLimit, .address = device});
        return porta + (words.isEmpty() ? qt_error_string(EMFILE) : words);
    }
    case PortFailure::Other:
        break;
    }
    return porta + (systemText.isEmpty() ? QStringLiteral("erro desconhecido.") : systemText);
}

QString lostPortText()
{
    return QStringLiteral("a porta deixou de responder: o cabo ou o adaptador pode ter sido desconectado.");
}

QStringList processesHoldingDevice(const QString &device)
{
    QStringList holders;
#ifdef Q_OS_LINUX
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return holders;
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        // Unreadable for other users' processes unless privileged: those stay unnamed.
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        const QStringList fdNames = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        const bool holds = std::any_of(fdNames.cbegin(), fdNames.cend(), [&](const QString &fd) {
            return QFile::symLinkTarget(fds.filePath(fd)) == target;
        });
        if (holds)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        QString name;
        if (comm.open(QIODevice::ReadOnly))
            name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("?");
        holders.append(QStringLiteral("%1 (processo %2)").arg(name).arg(pid));
    }
#else
    Q_UNUSED(device);
#endif
    return holders;
}
