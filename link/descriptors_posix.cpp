// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/descriptors.h"

#include <QDir>
#include <QVarLengthArray>

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Taken for open where the system does not list them.
constexpr int kGuessedOpen = 32;

int openDescriptors()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    return fds.exists() ? int(fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size())
                        : kGuessedOpen;
}

} // namespace

std::optional<qint64> descriptorsLeft()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return qint64(limit.rlim_cur) - openDescriptors();
}

bool descriptorsToSpare(int count)
{
    QVarLengthArray<int, 8> taken;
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
