// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli: the board's settings from the command line, for scripts,
// backups and site computers. No window and no display.
#include "app/programa.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/helptexts.h"
#include "config/configfile.h"
#include "config/configstring.h"
#include "link/lazserial.h"

#include <QCoreApplication>

#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The window's name, so that both find the same application data (the
    // board copies that gravar keeps).
    QCoreApplication::setApplicationName(Programa::titulo());
    QCoreApplication::setApplicationVersion(QStringLiteral(ZUNRO_VERSION));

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

    try {
        return runCommand(invocation);
    } catch (const CliError &e) {
        printMessage(e.message());
        if (e.code() == UsoInvalido && e.message().startsWith(QStringLiteral("Falta")))
            printMessage(usageHint(invocation.command));
        return e.code();
    } catch (const FileError &e) {
        printMessage(QString::fromUtf8(e.what()));
        return UsoInvalido;
    } catch (const ConversionError &e) {
        printMessage(QString::fromUtf8(e.what()));
        return UsoInvalido;
    } catch (const SerialPortError &e) {
        printMessage(QStringLiteral("Erro: Porta Serial não acessível!\n") + QString::fromUtf8(e.what()));
        return FalhaNaPlaca;
    } catch (const std::exception &e) {
        printMessage(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
        return FalhaNaPlaca;
    }
}
