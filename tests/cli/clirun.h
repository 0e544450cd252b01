// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The built zunro-cli as a process, as a script runs it.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

// Runs zunro-cli with the arguments and exactly this environment, as cron
// runs a job. A process still running after timeoutMs is killed: code -1.
inline Run runCliWithEnvironment(const QStringList &args, const QProcessEnvironment &env, int timeoutMs = 30000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(ZUNRO_CLI_PATH), args);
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
    return run;
}

// Runs zunro-cli with the arguments, its home and data folders in `home`, so
// that board copies land in the test's own folder, never in the user's.
inline Run runCli(const QStringList &args, const QString &home, int timeoutMs = 30000)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return runCliWithEnvironment(args, env, timeoutMs);
}
