// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/console.h"

#include "cli/clitext.h"
#include "cli/exitcode.h"
#include "cli/jsontext.h"
#include "config/visibletext.h"

#include <cerrno>
#include <cstdio>

namespace {

// Sends results to standard output and messages to standard error, flushing after each write. Text
// and JSON are made displayable first, then go through the byte overload of printResult(), which
// marks the shared StandardOutput record as written and lets noteFailure() store an errno in it.
// closeStandardOutput() reads that record to choose the exit status and closes the stream, so no
// result may be printed after it.
struct StandardOutput
{
    bool written = false; // something was printed on it
    int error = 0;        // errno of the first failure
};

StandardOutput &standardOutput()
{
    static StandardOutput out;
    return out;
}

void noteFailure(int error)
{
    StandardOutput &out = standardOutput();
    // The first failure is kept, as later ones may only follow from it. A zero errno becomes EIO,
    // because 0 here means that nothing failed.
    if (out.error == 0)
        out.error = error != 0 ? error : EIO;
}

void writeError(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void printResult(QByteArrayView bytes)
{
    standardOutput().written = true;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0)
        noteFailure(errno);
}

void printResult(const QString &text)
{
    printResult(QByteArrayView(visibleLines(text).toUtf8()));
}

void printJson(QByteArrayView json)
{
    printResult(QByteArrayView(withActingCharactersEscaped(json)));
}

void printMessage(const QString &text)
{
    writeError(visibleLines(text).toUtf8() + '\n');
}

void printPrompt(const QString &text)
{
    writeError(visibleLines(text).toUtf8());
}

int closeStandardOutput(int code)
{
    StandardOutput &out = standardOutput();
    errno = 0;
    // The stream's error flag stays set after a failed write, so ferror() still reports it when
    // this flush has nothing left to send.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        noteFailure(errno);
    errno = 0;
    // A closed standard output that nothing was printed on is no failure.
    if (std::fclose(stdout) != 0 && !(errno == EBADF && !out.written))
        noteFailure(errno);
    if (out.error == 0)
        return code;
    printMessage(Cli::tr("zunro-cli: não foi possível escrever na saída padrão: %1.")
                     .arg(qt_error_string(out.error)));
    return code == Concluido || code == Diferente ? SaidaNaoEscrita : code;
}
