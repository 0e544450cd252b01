// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/descriptors.h"

#include <QDir>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What one board's line may hold open at once: its port or socket, and a
// lock or a file read while it opens.
constexpr int kDescriptorsPerBoard = 2;
// Kept for the program's own files (the book, the history, the pins, the
// identity, a copy being written) and for what the libraries hold.
constexpr int kReservedDescriptors = 32;

int openDescriptors()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    return fds.exists() ? int(fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size())
                        : kReservedDescriptors;
}

} // namespace

bool descriptorsToSpare(int count)
{
    QVarLengthArray<int, kDescriptorsToOpenABoard> taken;
    bool enough = true;
    for (int i = 0; i < count; ++i) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            enough = errno != EMFILE && errno != ENFILE;
            break;
        }
        taken.append(fd);
    }
    for (const int fd : taken)
        ::close(fd);
    return enough;
}

int boardDescriptorCeiling()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    const qint64 free = qint64(limit.rlim_cur) - openDescriptors() - kReservedDescriptors;
    return int(std::clamp<qint64>(free / kDescriptorsPerBoard, 1, std::numeric_limits<int>::max()));
}
