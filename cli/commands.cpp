// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "cli/backuprun.h"
#include "cli/boardverbs.h"
#include "cli/commandrun.h"
#include "cli/configsource.h"
#include "cli/console.h"
#include "cli/settingvalues.h"
#include "cli/siteverbs.h"
#include "cli/trustverbs.h"
#include "config/configfields.h"
#include "config/configstring.h"

#include "link/portlisting.h"

namespace {

ExitCode runPortas()
{
    QString out;
    for (const SystemPort &port : systemPorts())
        out += port.device + QLatin1Char('\t') + portDescription(port.details) + QLatin1Char('\n');
    if (out.isEmpty())
        printMessage(QStringLiteral("Nenhuma porta serial encontrada."));
    printResult(out);
    return Concluido;
}

void runMostrar(CommandRun *run, const Invocation &inv)
{
    const bool json = inv.has(QStringLiteral("json"));
    readConfigSources(run, {inv.arguments.at(0)}, [run, json](const QList<ConfigPlaca> &configs) {
        if (json)
            printResult(QByteArrayView(settingsJson(configs.at(0))));
        else
            printResult(settingsText(configs.at(0)));
        run->finish(Concluido);
    });
}

void runComparar(CommandRun *run, const Invocation &inv)
{
    readConfigSources(run, inv.arguments.mid(0, 2), [run](const QList<ConfigPlaca> &configs) {
        const QString differences = differencesText(configs.at(0), configs.at(1));
        if (differences.isEmpty()) {
            printMessage(QStringLiteral("As configurações são iguais."));
            run->finish(Concluido);
            return;
        }
        printResult(differences);
        run->finish(Diferente);
    });
}

ExitCode runAlterar(const Invocation &inv)
{
    const QString path = inv.arguments.at(0);
    const QStringList assignments = inv.arguments.mid(1);
    const bool novo = inv.has(QStringLiteral("novo"));
    if (assignments.isEmpty() && !novo)
        throw usoInvalido(QStringLiteral("Falta ao menos um campo=valor para alterar."));
    ConfigPlaca config;
    if (!novo) {
        // A short file would be written back whole, its missing settings
        // made up.
        const QByteArray bytes = readConfigBytes(path);
        if (bytes.size() < TamanhoStringConfig)
            throw usoInvalido(QStringLiteral("O arquivo \"%1\" está incompleto: %2. Nada foi alterado.")
                                  .arg(path, fileLengthText(bytes.size())));
        config = decodeConfigFile(bytes, path);
    }
    const ConfigField &callsign = *findConfigField(u"indicativo");
    const QByteArray callsignBefore = buildConfigField(callsign, config);
    for (const QString &assignment : assignments)
        applyAssignment(config, assignment);
    // Only a callsign given here: a file's own is checked where it is written.
    if (const QByteArray callsignAfter = buildConfigField(callsign, config); callsignAfter != callsignBefore)
        checkCallsign(callsignAfter, inv.has(QStringLiteral("aceitar-indicativo")));
    writeConfigFile(path, buildConfigString(config));
    return Concluido;
}

} // namespace

void startCommand(CommandRun *run, const Invocation &inv)
{
    const QString &c = inv.command;
    if (c == u"portas")
        run->finish(runPortas());
    else if (c == u"ler")
        runLer(run, inv);
    else if (c == u"gravar")
        runGravar(run, inv);
    else if (c == u"tocar")
        runTocar(run, inv);
    else if (c == u"mostrar")
        runMostrar(run, inv);
    else if (c == u"comparar")
        runComparar(run, inv);
    else if (c == u"alterar")
        run->finish(runAlterar(inv));
    else if (c == u"backup")
        runBackup(run, inv);
    else if (c == u"repetidoras")
        runRepetidoras(run, inv);
    else if (c == u"verificar")
        runVerificar(run, inv);
    else if (c == u"certificado")
        run->finish(runCertificado());
    else if (c == u"confiar")
        runConfiar(run, inv);
    else if (c == u"esquecer")
        run->finish(runEsquecer(inv));
    else
        throw usoInvalido(QStringLiteral("Comando desconhecido: \"%1\".").arg(c));
}
