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

#include <sys/resource.h>

namespace {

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
            rusage used{};
            getrusage(RUSAGE_SELF, &used);
            const double cpuMs = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3
                + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
            std::printf("painted %ld %.3f\n", Bench::statusKb("VmHWM"), cpuMs);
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
