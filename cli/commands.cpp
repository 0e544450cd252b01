// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "cli/backuprun.h"
#include "cli/boardchanges.h"
#include "cli/boardverbs.h"
#include "cli/clitext.h"
#include "cli/commandrun.h"
#include "cli/commandtable.h"
#include "cli/configsource.h"
#include "cli/console.h"
#include "cli/settingvalues.h"
#include "cli/siteverbs.h"
#include "cli/trustverbs.h"
#include "config/atomicwrite.h"
#include "config/configfields.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/sitehistory.h"
#include "config/visibletext.h"
#include "link/boardsession.h"
#include "link/boardwrite.h"

#include "link/portlisting.h"

// Carries out the commands that list ports, show, compare and change configurations, and put a
// site's recorded configuration back, and starts any command by its name. Work on a file or on the
// port list ends in finish() here, while changes to boards are handed to runBoardChange() with a
// rule that decides what to write over each dump. Arguments are checked before that hand-over, and
// a bad one is thrown as an error instead of being reported through the run.
void runPortas(CommandRun *run, const Invocation &)
{
    QString out;
    for (const SystemPort &port : systemPorts()) {
        out += port.device + QLatin1Char('\t') + portDescription(port.details);
        // A line has two columns separated by tabs, and a third only when the port has a stable
        // name.
        if (!port.stableName.isEmpty())
            out += QLatin1Char('\t') + port.stableName;
        out += QLatin1Char('\n');
    }
    // Finding no port is not a failure: the notice goes out as a message, the result stays empty
    // and the status is still Concluido.
    if (out.isEmpty())
        printMessage(Cli::tr("Nenhuma porta serial encontrada."));
    printResult(out);
    run->finish(Concluido);
}

void runMostrar(CommandRun *run, const Invocation &inv)
{
    const bool json = inv.has(QStringLiteral("json"));
    readConfigSources(run, {inv.arguments.at(0)}, [run, json](const QList<ConfigPlaca> &configs) {
        if (json)
            printJson(settingsJson(configs.at(0)));
        else
            printResult(settingsText(configs.at(0)));
        run->finish(Concluido);
    });
}

void runComparar(CommandRun *run, const Invocation &inv)
{
    // The callback reads entries 0 and 1, so it needs one configuration for each of the two
    // arguments, in their order.
    readConfigSources(run, inv.arguments.mid(0, 2), [run](const QList<ConfigPlaca> &configs) {
        const QString differences = differencesText(configs.at(0), configs.at(1));
        if (differences.isEmpty()) {
            printMessage(Cli::tr("As configurações são iguais."));
            run->finish(Concluido);
            return;
        }
        printResult(differences);
        // The exit status alone tells a script the answer: Concluido for equal, Diferente when
        // there is something to list.
        run->finish(Diferente);
    });
}

namespace {

// Starts from the file's settings, or from a default ConfigPlaca with --novo, applies the
// assignments in order and writes the whole configuration back. The checks all come before
// writeConfigFile(), so a refused assignment or callsign leaves the file untouched.
ExitCode alterarArquivo(const QString &path, const QStringList &assignments, const Invocation &inv)
{
    const bool novo = inv.has(QStringLiteral("novo"));
    // With --novo no assignment is needed: the defaults alone make a file.
    if (assignments.isEmpty() && !novo)
        throw missingInUsage(Cli::tr("Falta ao menos um campo=valor para alterar."));
    ConfigPlaca config;
    if (!novo) {
        // A short file would be written back whole, its missing settings
        // made up.
        const QByteArray bytes = readConfigBytes(path);
        // Only a short file is refused here; a longer one goes on to decodeConfigFile().
        if (bytes.size() < TamanhoStringConfig)
            throw usoInvalido(Cli::tr("O arquivo \"%1\" está incompleto: %2. Nada foi alterado.")
                                  .arg(path, fileLengthText(bytes.size())));
        config = decodeConfigFile(bytes, path);
    }
    const ConfigField &callsign = *findConfigField(u"indicativo");
    // Taken in its built form before the assignments, so that giving the callsign the file already
    // holds counts as no change and skips the check.
    const QByteArray callsignBefore = buildConfigField(callsign, config);
    for (const QString &assignment : assignments)
        applyAssignment(config, assignment);
    // Only a callsign given here: a file's own is checked where it is written.
    if (const QByteArray callsignAfter = buildConfigField(callsign, config); callsignAfter != callsignBefore)
        checkCallsign(callsignAfter, inv.has(QStringLiteral("aceitar-indicativo")));
    // A target that cannot take the file (a folder, a FIFO, a device, a
    // read-only file) is bad input; what fails while writing is the output's
    // failure.
    checkFileCanBeWritten(path);
    writeConfigFile(path, buildConfigString(config));
    return Concluido;
}

// "campo=valor" for a field of the configuration: where the targets end.
bool isAssignment(const QString &argument)
{
    // The name before the sign must be a known field. For "indicativo=X", eq is 10 and the first
    // ten characters are looked up; "=X" gives 0 and a plain name gives -1, and both are targets.
    // A path with "=" in it is also a target, unless a field name precedes the sign.
    const qsizetype eq = argument.indexOf(u'=');
    return eq > 0 && findConfigField(QStringView(argument).left(eq));
}

ChangeOptions changeOptions(const Invocation &inv)
{
    ChangeOptions options;
    options.simulate = inv.has(QStringLiteral("simular"));
    options.yes = inv.has(QStringLiteral("sim"));
    options.json = inv.has(QStringLiteral("json"));
    options.limit = parallelLimit(inv);
    options.acceptOtherBoard = inv.has(QStringLiteral("outra-placa"));
    return options;
}

} // namespace

// A file, as ever, or boards: sites of the book, ports, or --todas.
void runAlterar(CommandRun *run, const Invocation &inv)
{
    const bool all = inv.has(QStringLiteral("todas"));
    // The first assignment ends the targets, and whatever follows goes with the assignments: "A B
    // indicativo=X C" gives targets A and B, and leaves C for applyAssignment() to judge.
    const auto firstAssignment = std::find_if(inv.arguments.begin(), inv.arguments.end(), isAssignment);
    const QStringList targets(inv.arguments.begin(), firstAssignment);
    const QStringList assignments(firstAssignment, inv.arguments.end());
    // A single target that resolves to no board is taken as a file path. This comes before the
    // checks below because a file may have no assignments when --novo is given, while boards need
    // at least one.
    if (!all && targets.size() == 1 && !resolveSourceArgument(targets.first())) {
        run->finish(alterarArquivo(targets.first(), assignments, inv));
        return;
    }
    if (all && !targets.isEmpty())
        throw usoInvalido(Cli::tr("Com --todas, não dê nomes de repetidoras: só campo=valor."));
    if (!all && targets.isEmpty())
        throw missingInUsage(Cli::tr("Falta o arquivo, a repetidora ou a porta a alterar."));
    if (assignments.isEmpty())
        throw missingInUsage(Cli::tr("Falta ao menos um campo=valor para alterar."));
    if (inv.has(QStringLiteral("novo")))
        throw usoInvalido(Cli::tr("--novo vale só para um arquivo."));

    QList<ChangeTarget> boards;
    if (all) {
        for (const Site &site : bookSites())
            boards.append({site.name, siteTarget(site)});
    }
    // Empty with --todas, so the list then holds the book's sites alone. Repeated names are not
    // dropped here: runBoardChange() merges targets that lead to one address.
    for (const QString &target : targets) {
        const std::optional<BoardTarget> board = resolveSourceArgument(target);
        if (!board)
            throw usoInvalido(Cli::tr("\"%1\" não é uma repetidora da lista nem uma porta: arquivos se "
                                      "alteram um de cada vez.")
                                  .arg(target));
        boards.append({target, *board});
    }
    // Checked here, before any board is read: every assignment, and a
    // callsign given here as gravar checks one.
    ConfigPlaca probe;
    // The probe is thrown away; applying the assignments to it serves to raise their errors while
    // no port is open.
    for (const QString &assignment : assignments)
        applyAssignment(probe, assignment);
    const ConfigField &callsign = *findConfigField(u"indicativo");
    const bool acceptCallsign = inv.has(QStringLiteral("aceitar-indicativo"));
    // Without a callsign among the assignments the probe holds just the default one, which says
    // nothing about the boards.
    if (std::any_of(assignments.begin(), assignments.end(), [](const QString &a) { return a.startsWith(u"indicativo="); }))
        checkCallsign(buildConfigField(callsign, probe), acceptCallsign);

    // A board's own callsign goes back with the other changes: the same
    // rule holds for it.
    runBoardChange(run, boards, [assignments, acceptCallsign](const BoardDump &dump) -> ChangeDecision {
        const QByteArray config = withAssignments(dump, assignments);
        // The password passed is the one the dump holds, not the one in config, since an
        // assignment may have changed it.
        const WriteCheck check = checkWrite(dump.config.senha, config);
        // Refusals are returned as text, not thrown: that leaves out this board alone, and the
        // others go on.
        if (check.refusal != WriteCheck::Refusal::None)
            return Cli::tr("a configuração com as alterações não teria 32 bytes: %1").arg(visibleText(config));
        if (!check.unsendable.isEmpty() && !acceptCallsign)
            return Cli::tr("o indicativo \"%1\" tem caracteres que o beacon CW não transmite: "
                                  "%2. Use --aceitar-indicativo para gravá-lo assim mesmo.")
                .arg(readableCallsign(callsignField(config)), check.unsendable.join(QStringLiteral(", ")));
        return config;
    }, changeOptions(inv));
}

// A site's board put back as its history keeps it.
void runRestaurar(CommandRun *run, const Invocation &inv)
{
    const QString name = inv.arguments.at(0);
    const std::optional<Site> site = loadSiteBook().find(name);
    if (!site)
        throw usoInvalido(Cli::tr("\"%1\" não é uma repetidora da lista.").arg(name));
    // value() and not at(), because the date may be left out; the choice then concerns what the
    // board had before its last write.
    const QString when = inv.arguments.value(1);
    const RestoreChoice choice = recordToRestore(siteRecords(siteHistoryFolder(site->name)), when);
    const std::optional<SiteRecord> record = choice.record;
    // Each case but None throws, and the code below dereferences record on the strength of that.
    switch (choice.missing) {
    case RestoreChoice::Missing::None:
        break;
    case RestoreChoice::Missing::NoWrite:
        throw usoInvalido(Cli::tr("O histórico de %1 não tem gravação registrada: não há o que desfazer. "
                                  "Dê a DATA de um registro para gravá-lo.")
                              .arg(name));
    case RestoreChoice::Missing::NothingBefore:
        throw usoInvalido(Cli::tr("O histórico de %1 não tem registro do que a placa tinha antes da última "
                                  "gravação. Dê a DATA de um registro para gravá-lo.")
                              .arg(name));
    case RestoreChoice::Missing::NoSuchRecord:
        throw usoInvalido(Cli::tr("O histórico de %1 não tem registro de \"%2\" (use AAAA-MM-DD-HHMM ou "
                                  "DD/MM/AAAA HH:MM).")
                              .arg(name, when));
    }
    // Put back whole, as gravar sends a file: never the first bytes of a
    // longer one.
    const ConfigFileContent file = recordContent(*record);
    if (!file.holdsOneConfiguration())
        throw usoInvalido(Cli::tr("O registro \"%1\" não é uma configuração: %2. Nada foi gravado.")
                              .arg(record->path, fileLengthText(file.size)));
    const QByteArray config = file.bytes;
    const ConfigPlaca decoded = decodeConfigFile(config, record->path);
    // The right length is not enough: the decoded password must also have four characters before
    // it is given to checkWrite().
    if (decoded.senha.size() != 4)
        throw usoInvalido(Cli::tr("O registro \"%1\" não é uma configuração completa.").arg(record->path));
    // Printed ahead of the callsign check, so the user knows which record was chosen even when it
    // is then refused.
    printMessage(Cli::tr("%1: o registro de %2 (%3)").arg(name, recordTimeText(record->when), record->path));
    // As gravar: refused before the port opens.
    checkCallsign(checkWrite(decoded.senha, config).unsendable, callsignField(config),
                  inv.has(QStringLiteral("aceitar-indicativo")));
    ChangeOptions options = changeOptions(inv);
    // There is a single board, so the parallel limit read from the command line is overridden.
    options.limit = 1;
    // The rule ignores the dump and returns the record's bytes unchanged, so every setting is
    // replaced, where runAlterar() keeps the board's own for the fields not named.
    runBoardChange(run, {{site->name, siteTarget(*site)}},
                   [config](const BoardDump &) -> ChangeDecision { return config; }, options);
}

namespace {

// --prazo: how long each stage of a network opening may stay silent, for
// every board of this run, a site's with a bound of its own too.
void applyOpeningBound(const Invocation &inv)
{
    if (!inv.values.contains(QStringLiteral("prazo")))
        return;
    const QString text = inv.values.value(QStringLiteral("prazo"));
    const std::optional<std::chrono::seconds> bound = parseOpeningBound(text);
    if (!bound)
        throw usoInvalido(Cli::tr("--prazo deve ser um número de segundos de %1 a %2: \"%3\".")
                              .arg(MinOpeningBound.count())
                              .arg(MaxOpeningBound.count())
                              .arg(text));
    // openBoard() gives each session its target's openingBound, so the session default alone may
    // not reach a site with its own; the bound is therefore set for the run as well.
    BoardSession::setDefaultOpeningBound(*bound);
    setRunOpeningBound(bound);
}

} // namespace

void startCommand(CommandRun *run, const Invocation &inv)
{
    // Has to come first: the command resolves its targets and may open boards as soon as it runs,
    // and a bad --prazo must stop it before that.
    applyOpeningBound(inv);
    commandNamed(inv.command).run(run, inv);
}
