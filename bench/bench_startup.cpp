// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory of the program against its main window's
// design shown with nothing behind it, all measured here in turns:
//   bench_startup [--short] [ROUNDS]
// Each run starts a probe (bench_startup_app, bench_startup_design,
// bench_startup_bare or bench_startup_text, next to this program) and takes
// the time from just before the process is made to the probe's line saying
// that its window has been painted; the probe's peak resident size and the
// processor time it has used come with that line. The design probe is the
// baseline: what the program costs beyond it is our own code. The empty
// window (bare) and the window with one label (text) are context: what Qt
// costs before any design, and what merely drawing text costs over it.
// Each round runs every probe once, in an order that turns by one each
// round, so that no probe always follows the same one; the figures are
// medians over the rounds, after rounds to warm the caches up.
#include "bench/benchtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    double cpuMs;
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
    const QList<QByteArray> figures = line.mid(8).trimmed().split(' ');
    if (figures.size() != 2) {
        std::fprintf(stderr, "%s: unexpected report \"%s\"\n", path.constData(), line.trimmed().constData());
        return std::nullopt;
    }
    return Run{painted - start, figures[0].toDouble(), figures[1].toDouble()};
}

struct Probe
{
    QByteArray path;
    QList<double> ms, kb, cpuMs;
};

} // namespace

int main(int argc, char *argv[])
{
    using namespace Bench;
    takeShortFlag(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = count(argc, argv, 1, 41, 3);
    const int warmUp = shortRun() ? 1 : 3;
    const QDir here(QCoreApplication::applicationDirPath());
    enum { App, Design, Bare, Text, Probes };
    Probe probes[Probes];
    const char *names[Probes] = {"bench_startup_app", "bench_startup_design", "bench_startup_bare",
                                 "bench_startup_text"};
    for (int p = 0; p < Probes; ++p)
        probes[p].path = here.filePath(QString::fromLatin1(names[p])).toLocal8Bit();

    // Every probe starts as on a fresh install, the same each time: no
    // settings, recent addresses or site book from this user.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, QFile::encodeName(home.filePath(QString::fromLatin1(folder))));

    // The warm-up rounds find the libraries, fonts and the display in the
    // state the measured ones will.
    for (int r = -warmUp; r < rounds; ++r) {
        for (int i = 0; i < Probes; ++i) {
            Probe &probe = probes[(i + std::max(r, 0)) % Probes];
            const std::optional<Run> run = runProbe(probe.path);
            if (!run)
                return 1;
            if (r < 0)
                continue;
            probe.ms << run->ms;
            probe.kb << run->peakKb;
            probe.cpuMs << run->cpuMs;
        }
    }

    const auto startRow = [&](const QString &figure, int p, int base, const QString &target = {}, double most = 0) {
        const double r = median(probes[p].ms) / median(probes[base].ms);
        row(figure, ms(median(probes[p].ms)), ms(median(probes[base].ms)), ratio(r), target,
            target.isEmpty() ? QString() : verdict(r <= most));
    };
    const auto memoryRow = [&](const QString &figure, int p, int base, const QString &target = {}, double most = 0) {
        const double r = median(probes[p].kb) / median(probes[base].kb);
        row(figure, mb(median(probes[p].kb)), mb(median(probes[base].kb)), ratio(r), target,
            target.isEmpty() ? QString() : verdict(r <= most));
    };
    startRow(QStringLiteral("start-up to first paint, against the main window's design alone (median of %1)")
                 .arg(rounds),
             App, Design, QStringLiteral("≤ 1.15×"), 1.15);
    memoryRow(QStringLiteral("peak resident size after start-up, against the design alone"), App, Design,
              QStringLiteral("≤ 1.30×"), 1.30);
    const double cpu = median(probes[App].cpuMs);
    const double designCpu = median(probes[Design].cpuMs);
    row(QStringLiteral("context: processor time to first paint, against the design alone"), ms(cpu), ms(designCpu),
        ratio(cpu / designCpu));
    startRow(QStringLiteral("context: the design alone against an empty window, start-up"), Design, Bare);
    memoryRow(QStringLiteral("context: the design alone against an empty window, peak resident size"), Design, Bare);
    startRow(QStringLiteral("context: the program against an empty window, start-up"), App, Bare);
    memoryRow(QStringLiteral("context: the program against an empty window, peak resident size"), App, Bare);
    startRow(QStringLiteral("context: bare window with one label, start-up"), Text, Bare);
    memoryRow(QStringLiteral("context: bare window with one label, peak resident size"), Text, Bare);
    return 0;
}
