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
#include "link/boardwrite.h"
#include "link/fingerprint.h"
#include "words/portcheck.h"
#include "link/sitelockwait.h"
#include "words/boardwords.h"
#include "words/trustwords.h"
#include "words/writewords.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

// The context of this file's words in the translations.
class BoardVerbs
{
    Q_DECLARE_TR_FUNCTIONS(BoardVerbs)
};

// A line that is no configuration is refused with the conversion's own
// message, and nothing of it is kept or written over.
QString boardFailureText(const BoardFault &fault)
{
    if (fault.kind != BoardFault::Kind::DumpRefused)
        return BoardWords::fault(fault);
    return WriteWords::unreadableDump() + QLatin1Char(' ')
        + BoardVerbs::tr("%1\nPorta: %2").arg(BoardWords::fault(fault), fault.port);
}

void checkPortArgument(const QString &port)
{
    if (const std::optional<QString> why = portNameProblem(port))
        throw usoInvalido(BoardVerbs::tr("Porta %1: %2").arg(port, *why));
}

void warnIfCertificateExpired(const QString &port, const QSslCertificate &certificate)
{
    if (!hasExpired(certificate))
        return;
    printMessage(BoardVerbs::tr("Atenção: o certificado do servidor de %1 venceu em %2.")
                     .arg(port, certificate.expiryDate().toLocalTime().toString(QStringLiteral("dd/MM/yyyy")))
                 + QLatin1Char(' ') + TrustWords::expiredGoesOn());
}

BoardSession *openBoard(CommandRun *run, const BoardTarget &board,
                        std::function<void(BoardSession *session, const BoardDump &dump)> then)
{
    const QString port = board.port;
    checkPortArgument(port);
    auto *session = new BoardSession(run);
    session->setOpeningBound(board.openingBound);
    QObject::connect(session, &BoardSession::opened, run, [session] {
        warnIfCertificateExpired(session->device(), session->serverCertificate());
    });
    QObject::connect(session, &BoardSession::dumpReady, run, [run, session, then](const BoardDump &dump) {
        run->step([&] { then(session, dump); });
    });
    // Once a write has begun, its workflow tells how it ended.
    QObject::connect(session, &BoardSession::failed, run,
                     [run, session](BoardSession::Failure, const BoardFault &fault) {
                         if (!session->findChild<BoardWrite *>())
                             run->fail(FalhaNaPlaca, boardFailureText(fault));
                     });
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
    const ConfigFileContent file = readWholeConfigFile(path);
    if (!file.holdsOneConfiguration())
        throw usoInvalido(WriteWords::badString() + QLatin1Char('\n')
                          + BoardVerbs::tr("%1\n(o arquivo \"%2\" %3)")
                                .arg(visibleText(file.bytes), path, fileLengthText(file.size)));
    const ConfigPlaca config = decodeConfigFile(file.bytes, path);
    checkLimits(config);
    const QByteArray built = buildConfigString(config);
    if (built.size() != TamanhoStringConfig)
        throw usoInvalido(WriteWords::badString() + QLatin1Char('\n') + visibleText(built));
    return built;
}

// What the board held, kept before it is overwritten: as the site's read in
// its history, or among the board copies. A script has no one to ask: without
// the copy nothing is written, unless --sem-copia says so.
void keepBoardCopy(const QByteArray &dump, const QString &site)
{
    std::optional<QString> path;
    try {
        path = keepBoardBeforeWrite(dump, site);
    } catch (const FileError &e) {
        if (site.isEmpty())
            throw usoInvalido(QString::fromUtf8(e.what())
                              + BoardVerbs::tr("\nNada foi gravado na placa (use --sem-copia para gravar sem "
                                               "guardar a cópia)."));
        throw usoInvalido(historyFailureText(HistoryStep::KeepRead, site, QString::fromUtf8(e.what()))
                          + BoardVerbs::tr("\nNada foi gravado na placa (use --sem-copia para gravar sem registrar "
                                           "o que ela tinha)."));
    }
    if (path)
        printMessage(BoardVerbs::tr("Cópia da configuração anterior: %1").arg(*path));
    if (!site.isEmpty()) {
        if (const QString drift = driftText(site); !drift.isEmpty())
            printMessage(drift);
    }
}

// The line is open: a refusal here is the line's own failure.
void send(BoardSession *session, const QByteArray &bytes)
{
    if (!session->write(bytes))
        throw CliError(FalhaNaPlaca, BoardVerbs::tr("Não foi possível enviar para a placa.\nPorta: %1")
                                         .arg(session->device()));
}

// How a write of gravar ended, as the exit status tells it.
void finishWrite(CommandRun *run, const BoardWrite &write, const QString &port)
{
    for (const QString &problem : write.historyProblems())
        printMessage(historyFailureText(HistoryStep::Keep, QString(), problem));
    // On the board, but not in its history: not undone by restaurar, nor
    // seen by verificar.
    const ExitCode done = write.historyMissing() ? HistoricoAusente : Concluido;
    if (write.historyMissing())
        printMessage(BoardVerbs::tr("A gravação não ficou registrada no histórico."));
    switch (write.outcome()) {
    case BoardWrite::Outcome::Sent:
        printMessage(WriteWords::sent());
        run->finish(done);
        return;
    case BoardWrite::Outcome::Kept:
        printMessage(BoardVerbs::tr("Configuração gravada e conferida na placa controladora."));
        run->finish(done);
        return;
    case BoardWrite::Outcome::NotKept: {
        printMessage(BoardVerbs::tr("A placa não guardou a configuração enviada.\nPorta: %1").arg(port));
        QString differences =
            differencesText(parseConfigString(write.sent()), write.boardHolds().config);
        if (differences.isEmpty()) // the same settings, written differently
            differences = BoardVerbs::tr("enviado: %1\nna placa: %2\n")
                              .arg(visibleText(write.sent()), visibleText(write.boardHolds().bytes));
        printResult(differences);
        run->finish(Diferente);
        return;
    }
    case BoardWrite::Outcome::Unchecked:
        run->fail(NaoConferida, BoardVerbs::tr("A configuração foi enviada à placa, mas não foi possível "
                                               "conferi-la: a placa não pôde ser lida de novo.\n")
                      + BoardWords::fault(write.failure()));
        return;
    case BoardWrite::Outcome::NotSent:
        run->fail(FalhaNaPlaca, BoardWords::fault(write.failure()));
        return;
    }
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
            throw usoInvalido(QString::fromUtf8(e.what()) + BoardVerbs::tr("\nA placa não foi lida."));
        }
    }
    // "-o -" hands a program the exact bytes; without -o a person reads them.
    openBoard(run, target, [run, output, target](BoardSession *session, const BoardDump &dump) {
        session->close();
        if (!target.site.isEmpty())
            noteSiteRead(target.site, dump.bytes);
        if (output == u"-")
            printResult(QByteArrayView(dump.bytes));
        else if (!output.isEmpty())
            writeConfigFile(output, dump.bytes);
        else
            printResult(visibleText(dump.bytes) + QLatin1Char('\n'));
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
    checkCallsign(checkWrite(parseConfigString(config).senha, config).unsendable, callsignField(config),
                  inv.has(QStringLiteral("aceitar-indicativo")));
    const bool keepCopy = !inv.has(QStringLiteral("sem-copia"));
    const bool readBack = !inv.has(QStringLiteral("sem-conferir"));

    // A site's board is written under its lock, held to the end of the run.
    auto *lock = new SiteLockWait(target.site, run);
    QObject::connect(lock, &SiteLockWait::waiting, run,
                     [target](qint64 holder) { printMessage(historyWaitText(target.site, holder)); });
    QObject::connect(lock, &SiteLockWait::busy, run,
                     [run, target](qint64 holder) {
                         run->fail(FalhaNaPlaca, target.site + QStringLiteral(": ") + historyBusyText(holder));
                     });
    QObject::connect(lock, &SiteLockWait::failed, run, [run, target](const QString &why) {
        run->fail(UsoInvalido, historyFailureText(HistoryStep::Keep, target.site, why)
                                   + BoardVerbs::tr("\nNada foi gravado na placa."));
    });
    QObject::connect(lock, &SiteLockWait::taken, run, [run, keepCopy, readBack, config, target, port] {
        run->step([&] {
            openBoard(run, target, [run, keepCopy, readBack, config, target, port](BoardSession *s, const BoardDump &dump) {
                if (keepCopy)
                    keepBoardCopy(dump.bytes, target.site);
                else if (!target.site.isEmpty())
                    noteSiteRead(target.site, dump.bytes);
                auto *write = new BoardWrite(s, s);
                QObject::connect(write, &BoardWrite::finished, run, [run, s, write, port] {
                    run->step([&] {
                        s->close();
                        finishWrite(run, *write, port);
                    });
                });
                write->start(config, target.site, readBack);
            });
        });
    });
    lock->start();
}

void runTocar(CommandRun *run, const Invocation &inv)
{
    const QString n = inv.arguments.at(1);
    bool ok = n.size() <= 2 && !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar c) { return c.isDigit(); });
    const int beep = ok ? n.toInt(&ok) : -1;
    if (!ok || beep < 0 || beep > 20)
        throw usoInvalido(BoardVerbs::tr("O beep deve ser um número de 0 a 20: \"%1\".").arg(n));
    const BoardTarget target = resolvePortArgument(inv.arguments.at(0));
    BoardSession *session = openBoard(run, target, [beep, target](BoardSession *s, const BoardDump &dump) {
        if (!target.site.isEmpty())
            noteSiteRead(target.site, dump.bytes);
        send(s, comandoTocarBeep(beep));
    });
    QObject::connect(session, &BoardSession::written, run, [run, session] {
        session->close();
        run->finish(Concluido);
    });
}
