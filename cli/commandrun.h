// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/exitcode.h"

#include <QObject>
#include <QString>

#include <functional>

// One command, run from the event loop. It ends by finish() or fail(), once;
// done() then carries its exit status and main() leaves the loop with it.
// Each step of a command runs through step(), so that an error it throws
// ends the command with its message and status, and never crosses the loop.
class CommandRun : public QObject
{
    Q_OBJECT

public:
    // command: for the usage hint that follows a missing argument.
    explicit CommandRun(const QString &command = QString(), QObject *parent = nullptr)
        : QObject(parent)
        , m_command(command)
    {
    }

    void step(const std::function<void()> &work);
    void finish(ExitCode code);
    // Prints the message on standard error, and how to use the command
    // when the hint asks for it, and finishes with the status.
    void fail(ExitCode code, const QString &message, CliError::Hint hint = CliError::Hint::None);

Q_SIGNALS:
    void done(int code);

private:
    QString m_command;
    bool m_finished = false;
};
