// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli: the board's settings from the command line, for scripts,
// backups and site computers. No window and no display.
#include "cli/arguments.h"
#include "cli/commandrun.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/helptexts.h"
#include "cli/utf8console.h"
#include "config/appidentity.h"
#include "words/language.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

int runProgram(QCoreApplication &app, const QList<QByteArray> &given)
{
    if (const std::optional<QString> why = argumentBytesProblem(given)) {
        printMessage(QStringLiteral("zunro-cli: ") + *why);
        return UsoInvalido;
    }
    Invocation invocation;
    try {
        invocation = parseArguments(QCoreApplication::arguments().mid(1));
    } catch (const CliError &e) {
        printMessage(QStringLiteral("zunro-cli: ") + e.message());
        const QStringList args = QCoreApplication::arguments();
        printMessage(usageHint(args.size() > 1 ? args.at(1) : QString()));
        return e.code();
    }
    if (invocation.version) {
        printResult(QStringLiteral("zunro-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return Concluido;
    }
    if (invocation.help) {
        printResult(invocation.command.isEmpty() ? programHelp() : commandHelp(invocation.command));
        return Concluido;
    }

    // Every command runs from the one event loop; it ends when the command
    // says so.
    CommandRun run(invocation.command);
    QObject::connect(&run, &CommandRun::done, &app, [](int code) { QCoreApplication::exit(code); },
                     Qt::QueuedConnection);
    QTimer::singleShot(0, &run, [&] { run.step([&] { startCommand(&run, invocation); }); });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    [[maybe_unused]] const Utf8Console console;
    // As the system gave them, before anything decodes them.
    QList<QByteArray> given;
    for (int i = 1; i < argc; ++i)
        given.append(QByteArray(argv[i]));
    QCoreApplication app(argc, argv);
    // Shared with the window, so that both find the same application data
    // (the board copies that gravar keeps).
    AppIdentity::apply();
    QCoreApplication::setApplicationVersion(QStringLiteral(ZUNRO_VERSION));
    // As every command line: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. Qt's own
    // catalogue stays out: its words for system errors ("No space left on
    // device") stay the ones that scripts may look for.
    installCatalogue(systemLanguage());
    // Every way out passes here: a result that did not reach standard output
    // is never a success.
    return closeStandardOutput(runProgram(app, given));
}
