// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The built zunro-cli as a process, as a script runs it.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
    qint64 peakKb = -1; // its peak resident size, where measured
};

// What a test sets on the process before it starts: where its standard
// streams go, a function that the child runs before the program (a limit).
using PrepareRun = std::function<void(QProcess &process)>;

// Runs zunro-cli in the folder `home` with exactly this environment, as cron
// runs a job. A process still running after timeoutMs is killed: code -1.
inline Run runCliWithEnvironment(const QStringList &args, const QProcessEnvironment &env, const QString &home,
                                 int timeoutMs = 30000, const PrepareRun &prepare = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    if (prepare)
        prepare(p);
    QElapsedTimer clock;
    clock.start();
#ifdef ZUNRO_PEAK_RSS_PATH
    // Through a wrapper that tells this one process's peak memory.
    const QString peakFile = home + QStringLiteral("/peak-rss");
    p.start(QStringLiteral(ZUNRO_PEAK_RSS_PATH), QStringList{peakFile, QStringLiteral(ZUNRO_CLI_PATH)} + args);
#else
    p.start(QStringLiteral(ZUNRO_CLI_PATH), args);
#endif
    Run run;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        qWarning("zunro-cli did not finish: %s", qPrintable(args.join(u' ')));
        return run;
    }
    run.elapsedMs = clock.elapsed();
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
#ifdef ZUNRO_PEAK_RSS_PATH
    QFile peak(peakFile);
    if (peak.open(QIODevice::ReadOnly))
        run.peakKb = peak.readAll().trimmed().toLongLong();
#endif
    return run;
}

// Runs zunro-cli in `home`, with its home, data and configuration folders
// there, so that board copies land in the test's own folder, never in the
// user's.
inline Run runCli(const QStringList &args, const QString &home, int timeoutMs = 30000,
                  const PrepareRun &prepare = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return runCliWithEnvironment(args, env, home, timeoutMs, prepare);
}
