// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "cli/backuprun.h"
#include "cli/boardsession.h"
#include "cli/configsource.h"
#include "cli/console.h"
#include "cli/settingvalues.h"
#include "config/configfile.h"
#include "config/configfields.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "link/boardcommands.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <QFileInfo>
#include <QSerialPortInfo>

#include "config/boardcopy.h"

namespace {

// Between writing and reading back: the board greets again only once it has
// seen the port closed, its control lines dropped, for a moment.
constexpr int kReopenPauseMs = 250;

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

ExitCode runPortas()
{
    QString out;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        QStringList known;
        for (const QString &part : {port.description(), port.manufacturer()}) {
            if (!part.isEmpty() && !known.contains(part))
                known.append(part);
        }
        if (!port.serialNumber().isEmpty())
            known.append(QStringLiteral("nº de série ") + port.serialNumber());
        if (port.hasVendorIdentifier() && port.hasProductIdentifier())
            known.append(QStringLiteral("%1:%2")
                             .arg(port.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                             .arg(port.productIdentifier(), 4, 16, QLatin1Char('0')));
        out += port.systemLocation() + QLatin1Char('\t') + known.join(QStringLiteral(", ")) + QLatin1Char('\n');
    }
    if (out.isEmpty())
        printMessage(QStringLiteral("Nenhuma porta serial encontrada."));
    printResult(out);
    return Concluido;
}

ExitCode runLer(const Invocation &inv)
{
    const QByteArray dump = readBoardDump(inv.arguments.at(0));
    if (inv.values.contains(QStringLiteral("saida"))) {
        writeConfigFile(inv.values.value(QStringLiteral("saida")), dump);
        return Concluido;
    }
    printResult(QByteArrayView(dump + '\n'));
    return Concluido;
}

// The beacon sends the callsign as the station's legal identification; the
// window asks before writing one that CW cannot send, and a script has no one
// to ask.
void checkCallsign(const Invocation &inv, QByteArrayView callsign)
{
    const QStringList unsendable = cwUnsendable(callsign);
    if (unsendable.isEmpty() || inv.has(QStringLiteral("aceitar-indicativo")))
        return;
    throw usoInvalido(QStringLiteral("O indicativo \"%1\" tem caracteres que o beacon CW não transmite: %2.\n"
                                     "Use --aceitar-indicativo para aceitá-lo assim mesmo.")
                          .arg(readableCallsign(callsign), unsendable.join(QStringLiteral(", "))));
}

// What the window refuses before writing, and the window's limits besides:
// a file is not checked by anyone before it reaches this command.
QByteArray configForBoard(const Invocation &inv, const QString &path)
{
    const ConfigPlaca config = readConfigFile(path);
    if (config.senha.toUtf8().size() != 4)
        throw usoInvalido(QStringLiteral("A senha DTMF deve ser de 4 números!"));
    const QByteArray built = buildConfigString(config);
    const qint64 fileSize = QFileInfo(path).size();
    if (fileSize != TamanhoStringConfig || built.size() != TamanhoStringConfig) {
        const QByteArray shown = fileSize != TamanhoStringConfig ? lerArquivoConfig(path) : built;
        throw usoInvalido(QStringLiteral("Erro na formulação da String de Configuração:\n")
                          + QString::fromUtf8(shown)
                          + QStringLiteral("\n(o arquivo \"%1\" tem %2 bytes; são precisos %3)")
                                .arg(path)
                                .arg(fileSize)
                                .arg(TamanhoStringConfig));
    }
    checkLimits(config);
    checkCallsign(inv, callsignField(built));
    return built;
}

void keepBoardCopy(const QByteArray &dump)
{
    try {
        const std::optional<QString> path =
            saveBoardCopy(boardCopyFolder(), dump.left(TamanhoStringConfig), QDateTime::currentDateTime());
        if (path)
            printMessage(QStringLiteral("Cópia da configuração anterior: %1").arg(*path));
    } catch (const FileError &e) {
        throw CliError(UsoInvalido, QString::fromUtf8(e.what())
                                        + QStringLiteral("\nNada foi gravado na placa (use --sem-copia para "
                                                         "gravar sem guardar a cópia)."));
    }
}

ExitCode runGravar(const Invocation &inv)
{
    const QString port = inv.arguments.at(0);
    const QByteArray config = configForBoard(inv, inv.arguments.at(1));
    {
        BoardSession session(port);
        if (!inv.has(QStringLiteral("sem-copia")))
            keepBoardCopy(session.dump());
        session.send(config);
    }
    if (inv.has(QStringLiteral("sem-conferir"))) {
        printMessage(QStringLiteral("Configuração enviada com sucesso para a placa controladora!"));
        return Concluido;
    }
    pause(kReopenPauseMs);
    const QByteArray stored = readBoardDump(port);
    if (stored == config) {
        printMessage(QStringLiteral("Configuração gravada e conferida na placa controladora."));
        return Concluido;
    }
    printMessage(QStringLiteral("A placa não guardou a configuração enviada.\nPorta: %1").arg(port));
    QString differences = differencesText(parseConfigString(config), decodeBoardDump(stored, port));
    if (differences.isEmpty()) // the same settings, written differently
        differences = QStringLiteral("enviado: %1\nna placa: %2\n")
                          .arg(QString::fromUtf8(config), QString::fromUtf8(stored));
    printResult(differences);
    return Diferente;
}

ExitCode runTocar(const Invocation &inv)
{
    const QString n = inv.arguments.at(1);
    bool ok = n.size() <= 2 && !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar c) { return c.isDigit(); });
    const int beep = ok ? n.toInt(&ok) : -1;
    if (!ok || beep < 0 || beep > 20)
        throw usoInvalido(QStringLiteral("O beep deve ser um número de 0 a 20: \"%1\".").arg(n));
    BoardSession session(inv.arguments.at(0));
    session.send(comandoTocarBeep(beep));
    return Concluido;
}

ExitCode runMostrar(const Invocation &inv)
{
    const ConfigPlaca config = readConfigSource(inv.arguments.at(0));
    if (inv.has(QStringLiteral("json")))
        printResult(QByteArrayView(settingsJson(config)));
    else
        printResult(settingsText(config));
    return Concluido;
}

ExitCode runComparar(const Invocation &inv)
{
    const ConfigPlaca a = readConfigSource(inv.arguments.at(0));
    const ConfigPlaca b = readConfigSource(inv.arguments.at(1));
    const QString differences = differencesText(a, b);
    if (differences.isEmpty()) {
        printMessage(QStringLiteral("As configurações são iguais."));
        return Concluido;
    }
    printResult(differences);
    return Diferente;
}

ExitCode runAlterar(const Invocation &inv)
{
    const QString path = inv.arguments.at(0);
    const QStringList assignments = inv.arguments.mid(1);
    const bool novo = inv.has(QStringLiteral("novo"));
    if (assignments.isEmpty() && !novo)
        throw usoInvalido(QStringLiteral("Falta ao menos um campo=valor para alterar."));
    ConfigPlaca config = novo ? ConfigPlaca{} : readConfigFile(path);
    const ConfigField &callsign = *findConfigField(u"indicativo");
    const QByteArray callsignBefore = buildConfigField(callsign, config);
    for (const QString &assignment : assignments)
        applyAssignment(config, assignment);
    // Only a callsign given here: a file's own is checked where it is written.
    if (const QByteArray callsignAfter = buildConfigField(callsign, config); callsignAfter != callsignBefore)
        checkCallsign(inv, callsignAfter);
    writeConfigFile(path, buildConfigString(config));
    return Concluido;
}

} // namespace

ExitCode runCommand(const Invocation &inv)
{
    const QString &c = inv.command;
    if (c == u"portas")
        return runPortas();
    if (c == u"ler")
        return runLer(inv);
    if (c == u"gravar")
        return runGravar(inv);
    if (c == u"tocar")
        return runTocar(inv);
    if (c == u"mostrar")
        return runMostrar(inv);
    if (c == u"comparar")
        return runComparar(inv);
    if (c == u"alterar")
        return runAlterar(inv);
    if (c == u"backup")
        return runBackup(inv);
    throw usoInvalido(QStringLiteral("Comando desconhecido: \"%1\".").arg(c));
}
