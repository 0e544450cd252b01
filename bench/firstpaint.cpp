// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up probe, linked into a program whose own main() stays as it is:
// once the program's first window has been painted, it writes
// "painted <peak resident kB>" on stdout and ends the program. The driver
// (bench_startup) takes the time from starting the process to that line.
#include "bench/benchtable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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
            std::printf("painted %ld\n", Bench::statusKb("VmHWM"));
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
