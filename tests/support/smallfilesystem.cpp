// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/smallfilesystem.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString s_unavailable = QStringLiteral("PrivateMounts::enter() was not called");

QString systemError(const char *what)
{
    return QString::fromLatin1(what) + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// A user namespace of the process's own, in which it is still itself (the
// same user and group, no other) but may mount, with the mount namespace
// that it owns.
bool enterUserNamespace()
{
    const QByteArray uid = QByteArray::number(::geteuid());
    const QByteArray gid = QByteArray::number(::getegid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProcFile("/proc/self/setgroups", "deny")
        && writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
        && writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1");
}

} // namespace

void PrivateMounts::enter()
{
    // Root has the right to mount; another user gets it in a user namespace,
    // where the system allows those.
    if (::unshare(CLONE_NEWNS) != 0 && !enterUserNamespace()) {
        s_unavailable = systemError("no private mount namespace (unshare)")
            + QLatin1String("; mounting needs root, CAP_SYS_ADMIN or user namespaces");
        return;
    }
    // Without this, mounts made here would propagate to the rest of the
    // machine through shared mount points.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        s_unavailable = systemError("cannot make the mount namespace private");
        return;
    }
    s_unavailable.clear();
}

QString PrivateMounts::unavailableReason()
{
    return s_unavailable;
}

QString PrivateMounts::makeReadOnly(const QString &folder)
{
    if (!s_unavailable.isEmpty())
        return s_unavailable;
    const QByteArray path = QFile::encodeName(folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return systemError("cannot bind the folder onto itself");
    // Only this mount of it: files open for writing elsewhere do not stop it.
    if (::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
        return systemError("cannot make the folder read-only");
    return {};
}

void PrivateMounts::unmount(const QString &folder)
{
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

SmallFilesystem::SmallFilesystem(qint64 bytes)
{
    if (!PrivateMounts::unavailableReason().isEmpty()) {
        m_error = PrivateMounts::unavailableReason();
        return;
    }
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_error = systemError("cannot mount a tmpfs");
        return;
    }
    m_mounted = true;
}

SmallFilesystem::~SmallFilesystem()
{
    // Lazy, so that a file a failed test left open cannot keep it mounted.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallFilesystem::fill()
{
    const QByteArray filler = QFile::encodeName(filePath(fillerName()));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = systemError("cannot create the filler file");
        return false;
    }
    const QByteArray chunk(4096, 'x');
    int savedErrno = 0;
    for (;;) {
        const ssize_t written = ::write(fd, chunk.constData(), size_t(chunk.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            savedErrno = errno;
            break;
        }
    }
    ::close(fd);
    if (savedErrno != ENOSPC) {
        errno = savedErrno;
        m_error = systemError("the filler stopped before the disk was full");
        return false;
    }
    return freeBytes() == 0;
}

std::optional<qint64> SmallFilesystem::freeBytes() const
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &info) != 0)
        return std::nullopt;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}
