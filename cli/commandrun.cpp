// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandrun.h"

#include "cli/clitext.h"
#include "cli/console.h"
#include "cli/helptexts.h"
#include "config/configstring.h"
#include "config/fileerror.h"
#include "words/configwords.h"

#include <exception>

// Ends a command exactly once: step() turns what the work throws into fail(), fail() prints and
// calls finish(), and finish() emits done(). The three share m_finished, so calls after the end do
// nothing.
void CommandRun::step(const std::function<void()> &work)
{
    if (m_finished)
        return;
    try {
        work();
    } catch (const CliError &e) {
        fail(e.code(), e.message(), e.hint());
    } catch (const FileError &e) {
        fail(UsoInvalido, QString::fromUtf8(e.what()));
    } catch (const ConversionError &e) {
        fail(UsoInvalido, ConfigWords::conversion(e));
    } catch (const std::exception &e) {
        fail(FalhaNaPlaca, Cli::tr("Erro: ") + QString::fromUtf8(e.what()));
    }
}

void CommandRun::finish(ExitCode code)
{
    if (m_finished)
        return;
    // Set before done() is emitted, so that a slot calling back into the run finds it already
    // ended.
    m_finished = true;
    Q_EMIT done(code);
}

void CommandRun::fail(ExitCode code, const QString &message, CliError::Hint hint)
{
    if (m_finished)
        return;
    printMessage(message);
    if (hint == CliError::Hint::Usage)
        printMessage(usageHint(m_command));
    finish(code);
}
