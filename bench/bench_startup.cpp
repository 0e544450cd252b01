// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory of the program against a bare Qt Widgets
// program, both measured here in turns:
//   bench_startup [RUNS]
// Each run starts a probe (bench_startup_app, bench_startup_bare or
// bench_startup_text, next to this program) and takes the time from just
// before the process is made to the probe's line saying that its window has
// been painted; the probe's peak resident size comes with that line. The
// text probe, a bare window showing one label, is context only: what merely
// drawing text costs over the empty window.
#include "bench/benchtable.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kProbeTimeoutMs = 30000;

struct Run
{
    double ms;
    double peakKb;
};

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::optional<Run> runProbe(const QByteArray &path)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Qt's start-up chatter (no XDG_RUNTIME_DIR and the like) stays out of the table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};

    const double start = nowMs();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", path.constData(), std::strerror(spawned));
        return std::nullopt;
    }

    QByteArray line;
    double painted = -1;
    while (!line.endsWith('\n')) {
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, kProbeTimeoutMs) <= 0)
            break;
        char buf[256];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, n);
        if (line.endsWith('\n'))
            painted = nowMs();
    }
    ::close(out[0]);
    if (painted < 0)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    if (painted < 0 || !line.startsWith("painted ")) {
        std::fprintf(stderr, "%s did not report a painted window; run it by hand to see why\n",
                     path.constData());
        return std::nullopt;
    }
    return Run{painted - start, line.mid(8).trimmed().toDouble()};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const QDir here(QCoreApplication::applicationDirPath());
    const QByteArray appProbe = here.filePath(QStringLiteral("bench_startup_app")).toLocal8Bit();
    const QByteArray bareProbe = here.filePath(QStringLiteral("bench_startup_bare")).toLocal8Bit();
    const QByteArray textProbe = here.filePath(QStringLiteral("bench_startup_text")).toLocal8Bit();

    // One discarded run of each first, so both find the libraries, fonts and
    // the display in the same state; then in turns, so that a slow moment of
    // the machine falls on both.
    if (!runProbe(appProbe) || !runProbe(bareProbe) || !runProbe(textProbe))
        return 1;
    QList<double> appMs, bareMs, textMs, appKb, bareKb, textKb;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Run> a = runProbe(appProbe);
        const std::optional<Run> b = runProbe(bareProbe);
        const std::optional<Run> t = runProbe(textProbe);
        if (!a || !b || !t)
            return 1;
        appMs << a->ms;
        appKb << a->peakKb;
        bareMs << b->ms;
        bareKb << b->peakKb;
        textMs << t->ms;
        textKb << t->peakKb;
    }

    using namespace Bench;
    const double startRatio = median(appMs) / median(bareMs);
    row(QStringLiteral("start-up to first paint (median of %1)").arg(runs), ms(median(appMs)),
        ms(median(bareMs)), ratio(startRatio), QStringLiteral("≤ 1.30×"), verdict(startRatio <= 1.30));
    const double memRatio = median(appKb) / median(bareKb);
    row(QStringLiteral("peak resident size after start-up"), mb(median(appKb)), mb(median(bareKb)),
        ratio(memRatio), QStringLiteral("≤ 1.30×"), verdict(memRatio <= 1.30));
    row(QStringLiteral("context: bare window with one label, start-up"), ms(median(textMs)), ms(median(bareMs)),
        ratio(median(textMs) / median(bareMs)));
    row(QStringLiteral("context: bare window with one label, peak resident size"), mb(median(textKb)),
        mb(median(bareKb)), ratio(median(textKb) / median(bareKb)));
    return 0;
}
