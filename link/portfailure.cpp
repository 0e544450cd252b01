// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portfailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Builds the faults of a local port and, on Linux, searches /proc for the processes that have a
// device open. The search makes two passes: it collects the ids of the holders, then names them in
// id order. It never builds a fault itself, so holders get into one only when a caller hands them
// to portFailure().
LineFault portFailure(const QString &device, LineFault::Kind kind, const QList<PortHolder> &holders,
                      const QString &systemText)
{
    return {.kind = kind, .port = device, .detail = systemText, .holders = holders};
}

LineFault lostPort(const QString &device)
{
    return {.kind = LineFault::Kind::StoppedResponding, .port = device};
}

QList<PortHolder> processesHoldingDevice(const QString &device)
{
    QList<PortHolder> holders;
#ifdef Q_OS_LINUX
    // Links are resolved first, because /proc shows the device itself and a by-id name would match
    // nothing. The path is empty when the device does not exist.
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
    // The folder's entries come sorted as text, which puts 1000 before 999.
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        QString name;
        if (comm.open(QIODevice::ReadOnly))
            name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        // A process may have ended since the first pass; its id is still listed.
        if (name.isEmpty())
            name = QStringLiteral("?");
        holders.append({name, pid});
    }
#else
    Q_UNUSED(device);
#endif
    return holders;
}
