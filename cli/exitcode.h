// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// The same status for the same kind of outcome, whatever the command.
enum ExitCode : int {
    Concluido = 0,      // done
    Diferente = 1,      // settings differ: comparar, or gravar's verification
    UsoInvalido = 2,    // bad usage or bad input; nothing was written
    FalhaNaPlaca = 3,   // the port or the board failed
    NaoConferida = 4,   // a configuration was sent, but the board could not be read back to check it
    HistoricoAusente = 5, // written and checked, but the site's history could not keep the record of it
    NaoConfirmada = 6,  // the question was declined, or standard input closed: nothing was written
    SaidaNaoEscrita = 7, // the output (standard output, the -o file) could not be written
};

// Ends a command with a message for people (Portuguese) and a status.
class CliError : public std::runtime_error
{
public:
    // Whether the message is followed by the hint on how to use the command.
    enum class Hint { None, Usage };

    CliError(ExitCode code, const QString &message, Hint hint = Hint::None)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_hint(hint)
    {
    }
    ExitCode code() const { return m_code; }
    QString message() const { return QString::fromStdString(what()); }
    Hint hint() const { return m_hint; }

private:
    ExitCode m_code;
    Hint m_hint;
};

// Bad usage or bad input.
inline CliError usoInvalido(const QString &message)
{
    return CliError(UsoInvalido, message);
}

// The command line lacks something the command needs: an argument, an
// option, a value. How to use the command follows the message.
inline CliError missingInUsage(const QString &message)
{
    return CliError(UsoInvalido, message, CliError::Hint::Usage);
}
