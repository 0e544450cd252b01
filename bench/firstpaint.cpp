// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up probe, linked into a program whose own main() stays as it is:
// once the program's first window has been painted, it writes
// "painted <peak resident kB> <CPU ms>" on stdout and ends the program: the
// peak resident size and the processor time (user and system, all threads)
// so far. The driver (bench_startup) takes the time from starting the
// process to that line.
#include "bench/benchtable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

// The process's peak resident size in kB and the processor time it has
// used so far in ms (user and system, all threads).
std::pair<long, double> processUse()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const long peakKb = GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)
        ? long(memory.PeakWorkingSetSize / 1024)
        : -1;
    FILETIME created, ended, kernel, user;
    double cpuMs = -1;
    if (GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) {
        const auto ticks = [](const FILETIME &t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
        cpuMs = (ticks(kernel) + ticks(user)) / 1e4; // 100 ns ticks
    }
    return {peakKb, cpuMs};
#else
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const double cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3
        + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    return {Bench::statusKb("VmHWM"), cpuMs};
#endif
}

class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()
            || !static_cast<QWidget *>(watched)->isWindow())
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        // The window's paint event comes before its children's: a zero timer
        // fires once the whole window has been painted and flushed.
        QTimer::singleShot(0, [] {
            const auto [peakKb, cpuMs] = processUse();
            std::printf("painted %ld %.3f\n", peakKb, cpuMs);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }
};

// Runs as soon as the program has made its application object.
void watchFirstPaint()
{
    auto *app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaint(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)
