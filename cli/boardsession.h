// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class BoardReader;

// One opening of a board's port for a command: it waits for the dump, keeps
// the port open for what follows, and closes it when destroyed. Runs the
// event loop while it waits. Failures are thrown as CliError (FalhaNaPlaca).
class BoardSession
{
public:
    explicit BoardSession(const QString &port);
    ~BoardSession();

    // The dump line, whole.
    QByteArray dump() const;

    // Sends bytes and returns once the line has taken them all.
    void send(const QByteArray &bytes);

private:
    std::unique_ptr<BoardReader> m_reader;
};

// The first TamanhoStringConfig bytes of the board's dump, port closed after.
QByteArray readBoardDump(const QString &port);
