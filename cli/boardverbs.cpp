// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/boardverbs.h"

#include "cli/commandrun.h"
#include "cli/configsource.h"
#include "cli/console.h"
#include "cli/settingvalues.h"
#include "cli/sites.h"
#include "config/atomicwrite.h"
#include "config/boardcopy.h"
#include "config/configfile.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/visibletext.h"
#include "link/boardcommands.h"
#include "link/boardsession.h"
#include "link/fingerprint.h"
#include "link/portcheck.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

void checkPortArgument(const QString &port)
{
    if (const QString why = portNameProblem(port); !why.isEmpty())
        throw usoInvalido(QStringLiteral("Porta %1: %2").arg(port, why));
}

void warnIfCertificateExpired(const QString &port, const QSslCertificate &certificate)
{
    if (!hasExpired(certificate))
        return;
    printMessage(QStringLiteral("Atenção: o certificado do servidor de %1 venceu em %2. A conexão segue, pois é o "
                                "certificado confiado; peça a quem cuida do servidor que o renove.")
                     .arg(port, certificate.expiryDate().toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))));
}

BoardSession *openBoard(CommandRun *run, const QString &port,
                        std::function<void(BoardSession *session, const QByteArray &dump)> then)
{
    checkPortArgument(port);
    auto *session = new BoardSession(run);
    QObject::connect(session, &BoardSession::opened, run, [session] {
        warnIfCertificateExpired(session->device(), session->serverCertificate());
    });
    QObject::connect(session, &BoardSession::dumpReady, run, [run, session, then](const QByteArray &dump) {
        run->step([&] { then(session, dump); });
    });
    QObject::connect(session, &BoardSession::failed, run,
                     [run](BoardSession::Failure, const QString &message) { run->fail(FalhaNaPlaca, message); });
    session->open(port);
    return session;
}

namespace {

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

// The line is open: a refusal here is the line's own failure.
void send(BoardSession *session, const QByteArray &bytes)
{
    if (!session->write(bytes))
        throw CliError(FalhaNaPlaca, QStringLiteral("Não foi possível enviar para a placa.\nPorta: %1")
                                         .arg(session->device()));
}

} // namespace

void runLer(CommandRun *run, const Invocation &inv)
{
    const QString output = inv.values.value(QStringLiteral("saida"));
    const BoardTarget target = resolvePortArgument(inv.arguments.at(0));
    // A target that cannot take the dump (a folder, a FIFO, a device) is
    // refused before the board is opened.
    if (!output.isEmpty() && output != u"-") {
        try {
            checkFileCanBeWritten(output);
        } catch (const FileError &e) {
            throw usoInvalido(QString::fromUtf8(e.what()) + QStringLiteral("\nA placa não foi lida."));
        }
    }
    // "-o -" hands a program the exact bytes; without -o a person reads them.
    openBoard(run, target.port, [run, output, target](BoardSession *session, const QByteArray &line) {
        session->close();
        const QByteArray dump = line.left(TamanhoStringConfig);
        if (!target.site.isEmpty())
            noteSiteRead(target.site, dump);
        if (output == u"-")
            printResult(QByteArrayView(dump));
        else if (!output.isEmpty())
            writeConfigFile(output, dump);
        else
            printResult(visibleText(dump) + QLatin1Char('\n'));
        run->finish(Concluido);
    });
}

void runGravar(CommandRun *run, const Invocation &inv)
{
    const BoardTarget target = resolvePortArgument(inv.arguments.at(0));
    const QString port = target.port;
    const QByteArray config = configForBoard(inv.arguments.at(1));
    // A script has no one to ask: a callsign that the beacon cannot send is
    // refused before the port is opened, unless accepted on the command line.
    checkCallsign(callsignField(config), inv.has(QStringLiteral("aceitar-indicativo")));
    const bool keepCopy = !inv.has(QStringLiteral("sem-copia"));
    const bool verify = !inv.has(QStringLiteral("sem-conferir"));

    BoardSession *session =
        openBoard(run, port, [keepCopy, config, target](BoardSession *s, const QByteArray &dump) {
            // A site's history holds what its board had: that is its copy.
            if (!target.site.isEmpty()) {
                if (const std::optional<SiteRecord> record =
                        noteSiteRead(target.site, dump.left(TamanhoStringConfig), keepCopy))
                    printMessage(QStringLiteral("Cópia da configuração anterior: %1").arg(record->path));
            } else if (keepCopy) {
                keepBoardCopy(dump);
            }
            send(s, config);
        });
    QObject::connect(session, &BoardSession::written, run, [run, session, verify, config, target] {
        run->step([&] {
            if (!target.site.isEmpty())
                noteSiteWrite(target.site, config);
            if (verify) {
                session->verify();
                return;
            }
            session->close();
            printMessage(QStringLiteral("Configuração enviada com sucesso para a placa controladora!"));
            run->finish(Concluido);
        });
    });
    QObject::connect(session, &BoardSession::verified, run,
                     [run, session, port, config, target](const QByteArray &line) {
        run->step([&] {
            session->close();
            const QByteArray stored = line.left(TamanhoStringConfig);
            if (!target.site.isEmpty()) {
                try {
                    recordSiteRead(target.site, stored);
                } catch (const FileError &e) {
                    printMessage(target.site + QStringLiteral(": a leitura não pôde ser registrada no histórico: ")
                                 + QString::fromUtf8(e.what()));
                }
            }
            if (stored == config) {
                printMessage(QStringLiteral("Configuração gravada e conferida na placa controladora."));
                run->finish(Concluido);
                return;
            }
            printMessage(QStringLiteral("A placa não guardou a configuração enviada.\nPorta: %1").arg(port));
            QString differences = differencesText(parseConfigString(config), decodeBoardDump(stored, port));
            if (differences.isEmpty()) // the same settings, written differently
                differences = QStringLiteral("enviado: %1\nna placa: %2\n").arg(visibleText(config), visibleText(stored));
            printResult(differences);
            run->finish(Diferente);
        });
    });
}

void runTocar(CommandRun *run, const Invocation &inv)
{
    const QString n = inv.arguments.at(1);
    bool ok = n.size() <= 2 && !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar c) { return c.isDigit(); });
    const int beep = ok ? n.toInt(&ok) : -1;
    if (!ok || beep < 0 || beep > 20)
        throw usoInvalido(QStringLiteral("O beep deve ser um número de 0 a 20: \"%1\".").arg(n));
    const BoardTarget target = resolvePortArgument(inv.arguments.at(0));
    BoardSession *session = openBoard(run, target.port, [beep, target](BoardSession *s, const QByteArray &dump) {
        if (!target.site.isEmpty())
            noteSiteRead(target.site, dump.left(TamanhoStringConfig));
        send(s, comandoTocarBeep(beep));
    });
    QObject::connect(session, &BoardSession::written, run, [run, session] {
        session->close();
        run->finish(Concluido);
    });
}
