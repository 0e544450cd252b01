// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/tcpsocket.h"

#if defined(Q_OS_UNIX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif
#if defined(Q_OS_UNIX)
#include <cerrno>
#endif
#if defined(Q_OS_LINUX)
#include <linux/sockios.h>
#elif defined(Q_OS_FREEBSD)
#include <sys/filio.h>
#endif

// Wraps three per-system socket operations behind plain functions that keep no state of their own.
// Each picks its system call at compile time, and where there is none the parameters are marked
// unused and a fixed answer is returned. The setsockopt results are ignored, so an option the
// system refuses leaves the socket working without it.
void watchForSilentLoss(qintptr socket)
{
#ifdef Q_OS_LINUX
    const int fd = int(socket);
    const int on = 1, idleS = 10, intervalS = 5, probes = 3;
    // Bounds, in milliseconds, how long sent data may stay unacknowledged, a case that keepalive,
    // which probes an idle line, does not cover.
    const unsigned userTimeoutMs = 30000;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleS, sizeof idleS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalS, sizeof intervalS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
#else
    Q_UNUSED(socket);
#endif
}

std::optional<qint64> unacknowledgedBytes(qintptr socket)
{
    if (socket < 0)
        return std::nullopt;
#if defined(Q_OS_LINUX)
    int queued = 0;
    if (::ioctl(int(socket), SIOCOUTQ, &queued) == 0)
        return queued;
#elif defined(Q_OS_MACOS)
    int queued = 0;
    socklen_t size = sizeof queued;
    if (::getsockopt(int(socket), SOL_SOCKET, SO_NWRITE, &queued, &size) == 0)
        return queued;
#elif defined(Q_OS_FREEBSD)
    int queued = 0;
    if (::ioctl(int(socket), FIONWRITE, &queued) == 0)
        return queued;
#else
    Q_UNUSED(socket);
#endif
    return std::nullopt;
}

bool dropReceived(qintptr socket, qint64 atMost)
{
    if (socket < 0)
        return false;
#if defined(Q_OS_UNIX)
    char buffer[4096];
    for (qint64 dropped = 0; dropped < atMost;) {
        const ssize_t n = ::recv(int(socket), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            dropped += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the other end closed in order, and errno says nothing then. EAGAIN or
        // EWOULDBLOCK means the queue is empty on a live socket, hence true.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
#else
    Q_UNUSED(atMost);
#endif
    return true;
}
