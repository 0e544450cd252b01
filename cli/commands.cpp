// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "cli/backuprun.h"
#include "cli/boardsession.h"
#include "cli/configsource.h"
#include "cli/console.h"
#include "cli/settingvalues.h"
#include "config/configstring.h"
#include "config/fileerror.h"
#include "config/visibletext.h"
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

// "-o -" hands a program the exact bytes; without -o a person reads them.
ExitCode runLer(const Invocation &inv)
{
    const QByteArray dump = readBoardDump(inv.arguments.at(0));
    const QString output = inv.values.value(QStringLiteral("saida"));
    if (output == u"-")
        printResult(QByteArrayView(dump));
    else if (!output.isEmpty())
        writeConfigFile(output, dump);
    else
        printResult(visibleText(dump) + QLatin1Char('\n'));
    return Concluido;
}

// What the window refuses before writing, and the window's limits besides:
// a file is not checked by anyone before it reaches this command. Only a
// whole configuration string goes: the settings past the end of a short file
// would be guessed.
QByteArray configForBoard(const QString &path)
{
    const QByteArray bytes = readConfigBytes(path);
    const qint64 fileSize = bytes.size() < TamanhoStringConfig ? bytes.size() : QFileInfo(path).size();
    if (fileSize != TamanhoStringConfig)
        throw usoInvalido(QStringLiteral("Erro na formulação da String de Configuração:\n%1\n(o arquivo \"%2\" %3)")
                              .arg(visibleText(bytes), path, fileLengthText(fileSize)));
    const ConfigPlaca config = decodeConfigFile(bytes, path);
    checkLimits(config);
    const QByteArray built = buildConfigString(config);
    if (built.size() != TamanhoStringConfig)
        throw usoInvalido(QStringLiteral("Erro na formulação da String de Configuração:\n") + visibleText(built));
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
    const QByteArray config = configForBoard(inv.arguments.at(1));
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
        differences = QStringLiteral("enviado: %1\nna placa: %2\n").arg(visibleText(config), visibleText(stored));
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
    for (const QString &assignment : assignments)
        applyAssignment(config, assignment);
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
