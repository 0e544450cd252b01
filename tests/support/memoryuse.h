// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QFile>

// Resident memory, in kilobytes: for tests that a peer cannot make the program
// grow without bound. The bounds such tests set are generous; they tell
// "bounded" from "unbounded", and time nothing.
namespace MemoryUse {

// A "Vm...:" line of /proc/self/status, or -1.
inline qint64 statusKb(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The peak resident size of this process so far.
inline qint64 peakKb()
{
    return statusKb("VmHWM:");
}

inline qint64 residentKb()
{
    return statusKb("VmRSS:");
}

} // namespace MemoryUse
