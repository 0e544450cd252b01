// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/siteverbs.h"

#include "cli/backuplist.h"
#include "cli/backuprun.h"
#include "cli/boardverbs.h"
#include "cli/clitext.h"
#include "cli/commandrun.h"
#include "cli/console.h"
#include "cli/sites.h"
#include "config/configdiff.h"
#include "config/configstring.h"
#include "config/fileerror.h"
#include "config/sitehistory.h"
#include "config/visibletext.h"
#include "link/boardbatch.h"
#include "words/sitewords.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Lists the site book and checks its boards against their last recorded writes, each as aligned
// text or as JSON. runRepetidoras answers from the history alone, while runVerificar picks the
// sites and hands them to a VerifyJob, which reads the boards through a BoardBatch. The batch
// reports by index, and that index leads to the site's entry in m_checks, filled in as the boards
// answer. Printing and the exit code wait for the batch's finished signal, so the output follows
// the order of the sites, not that of the answers.
QJsonValue isoTime(const std::optional<QDateTime> &when)
{
    return when ? QJsonValue(when->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

// The dash keeps the table's cell filled when there is no such time; the JSON gets null from
// isoTime() instead.
QString shownTime(const std::optional<QDateTime> &when)
{
    return when ? recordTimeText(*when) : QStringLiteral("-");
}

std::optional<QDateTime> timeOf(const std::optional<SiteRecord> &record)
{
    return record ? std::optional<QDateTime>(record->when) : std::nullopt;
}

QByteArray jsonText(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

// One site's outcome in a check.
struct Check
{
    Site site;
    // Stays nullopt too when the board answered but its history could not be read.
    std::optional<SiteStatus> status; // nullopt: not read
    QString failure;                  // why not, in a few words
};

// A child of the run, and the batch is a child of the job, so both are freed with the run. The
// connections name the job as their context, so none of the lambdas is called once it is gone.
class VerifyJob : public QObject
{
public:
    VerifyJob(CommandRun *run, QList<Site> sites, int limit, bool json)
        : QObject(run)
        , m_run(run)
        , m_json(json)
    {
        // Both lists are filled in one pass, so index i means the same site in each. Nothing may
        // reorder or remove entries of m_checks afterwards, or results would land on another site.
        QList<BatchBoard> ports;
        for (const Site &site : sites) {
            m_checks.append({site, std::nullopt, QString()});
            ports.append({site.address, siteOpeningBound(site)});
        }
        auto *batch = new BoardBatch(ports, limit, this);
        connect(batch, &BoardBatch::boardRead, this,
                [this](qsizetype i, const BoardDump &dump) { read(i, dump.bytes); });
        connect(batch, &BoardBatch::boardFailed, this,
                [this](qsizetype i, BoardSession::Failure failure, const BoardFault &fault) {
                    // The short reason waits for the final table; the full fault is told at once,
                    // under the site's name, since boards are read side by side and messages mix.
                    m_checks[i].failure = BoardWords::inFewWords(failure);
                    printMessage(m_checks.at(i).site.name + QStringLiteral(": ") + boardFailureText(fault));
                });
        connect(batch, &BoardBatch::serverCertificateExpired, this,
                [this](qsizetype i, const QSslCertificate &certificate) {
                    warnIfCertificateExpired(m_checks.at(i).site.name, certificate);
                });
        connect(batch, &BoardBatch::finished, this, &VerifyJob::finish);
        m_batch = batch;
    }

    // Kept apart from the constructor so that every connection stands before the batch can report
    // anything.
    void start() { m_batch->start(); }

private:
    void read(qsizetype i, const QByteArray &dump)
    {
        Check &check = m_checks[i];
        const QString folder = siteHistoryFolder(check.site.name);
        try {
            // The read is recorded before the records are loaded below, so that they include it.
            recordRead(folder, dump, QDateTime::currentDateTime());
        } catch (const FileError &e) {
            // The check still holds: it compares with what is on disk.
            printMessage(historyFailureText(HistoryStep::KeepRead, check.site.name, QString::fromUtf8(e.what())));
        }
        warnOfSkippedHistoryFiles(check.site.name);
        try {
            // The dump is handed in beside the records, as the read above may not have been kept.
            check.status = statusAfterRead(siteRecords(folder), dump);
        } catch (const FileError &e) {
            // With no status set, finish() counts this site as FalhaNaPlaca, although its board
            // did answer.
            check.failure = Cli::tr("histórico ilegível");
            printMessage(check.site.name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }

    void finish()
    {
        if (m_json)
            printJson(json());
        else
            printResult(text());
        // A site without a status sets FalhaNaPlaca whatever came before; one that is not Equal
        // sets Diferente only while the code is still Concluido. Sites that are changed, unread
        // and changed, in that order, give Diferente, FalhaNaPlaca and again FalhaNaPlaca.
        ExitCode code = Concluido;
        for (const Check &c : std::as_const(m_checks)) {
            if (!c.status)
                code = FalhaNaPlaca;
            else if (c.status->state != SiteState::Equal && code == Concluido)
                code = Diferente;
        }
        m_run->finish(code);
    }

    QString text() const
    {
        // Pads to the longest name plus two spaces: with "serra" and "serra-145" the width is 9,
        // and both states start after 11 characters.
        qsizetype width = 0;
        for (const Check &c : m_checks)
            width = std::max(width, c.site.name.size());
        QString out;
        for (const Check &c : m_checks) {
            QString line = c.site.name.leftJustified(width + 2);
            if (!c.status) {
                out += line + Cli::tr("não foi lida: ") + c.failure + QLatin1Char('\n');
                continue;
            }
            line += SiteWords::state(c.status->state);
            // Changed has to come with a lastWrite, since it is dereferenced here.
            if (c.status->state == SiteState::Changed)
                line += QStringLiteral(" (%1)").arg(recordTimeText(c.status->lastWrite->when));
            out += line + QLatin1Char('\n');
            if (c.status->state != SiteState::Changed)
                continue;
            for (const QString &d : differenceLines(c.status->written, c.status->board, Cli::tr("gravado"),
                                                    Cli::tr("placa")))
                out += QStringLiteral("    ") + d + QLatin1Char('\n');
        }
        return out;
    }

    // In each object, erro is null exactly when the site has a status. Without one, estado is
    // null, indicativo and ultimaGravacao are left out, and diferencas is an empty array.
    QByteArray json() const
    {
        QJsonArray array;
        for (const Check &c : m_checks) {
            QJsonObject o{{QStringLiteral("nome"), c.site.name}, {QStringLiteral("endereco"), c.site.address}};
            QJsonArray differences;
            if (c.status) {
                o.insert(QStringLiteral("estado"), SiteWords::stateKey(c.status->state));
                o.insert(QStringLiteral("indicativo"), recordCallsign(c.status->board));
                o.insert(QStringLiteral("ultimaGravacao"), isoTime(timeOf(c.status->lastWrite)));
                if (c.status->state == SiteState::Changed) {
                    // A difference without a field name gives a null campo; a reader of the JSON
                    // then has rotulo to go by.
                    for (const SettingDifference &d : compareConfigStrings(c.status->written, c.status->board))
                        differences.append(QJsonObject{
                            {QStringLiteral("campo"), d.field.isEmpty() ? QJsonValue() : QJsonValue(d.field)},
                            {QStringLiteral("rotulo"), d.label},
                            {QStringLiteral("gravado"), d.valueA},
                            {QStringLiteral("placa"), d.valueB}});
                }
                o.insert(QStringLiteral("erro"), QJsonValue());
            } else {
                o.insert(QStringLiteral("estado"), QJsonValue());
                o.insert(QStringLiteral("erro"), c.failure);
            }
            o.insert(QStringLiteral("diferencas"), differences);
            array.append(o);
        }
        return jsonText(array);
    }

    CommandRun *m_run;
    bool m_json;
    QList<Check> m_checks;
    BoardBatch *m_batch = nullptr;
};

} // namespace

void runRepetidoras(CommandRun *run, const Invocation &inv)
{
    const QList<Site> sites = loadSiteBook().sites();
    if (sites.isEmpty())
        printMessage(Cli::tr("A lista de repetidoras está vazia: %1")
                         .arg(QDir::toNativeSeparators(siteBookPath())));
    QList<QStringList> rows{{Cli::tr("NOME"), Cli::tr("ENDEREÇO"), Cli::tr("PRAZO"), QStringLiteral("INDICATIVO"),
                             Cli::tr("ÚLTIMA LEITURA"), Cli::tr("ÚLTIMA GRAVAÇÃO"),
                             Cli::tr("ESTADO")}};
    // The table and the array are built in the same pass, and only one of them is printed at the
    // end.
    QJsonArray array;
    for (const Site &site : sites) {
        const QString folder = siteHistoryFolder(site.name);
        warnOfSkippedHistoryFiles(site.name);
        // When the history cannot be read, this default status stands, so the site still gets its
        // row and the command still ends as Concluido.
        SiteStatus status;
        try {
            status = siteStatus(siteRecords(folder));
        } catch (const FileError &e) {
            printMessage(site.name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        const std::optional<QDateTime> lastRead = lastReadTime(folder);
        const std::optional<QDateTime> lastWrite = timeOf(status.lastWrite);
        const QString callsign = recordCallsign(status.board);
        // Measured as printed: an address written by hand may hold anything.
        const bool ownBound = site.openingBound > std::chrono::seconds::zero();
        // Only the table gets the address through visibleLines(); the JSON below carries it as it
        // stands in the book.
        rows.append({site.name, visibleLines(site.address),
                     ownBound ? QStringLiteral("%1 s").arg(site.openingBound.count()) : QStringLiteral("-"),
                     callsign.isEmpty() ? QStringLiteral("-") : callsign,
                     shownTime(lastRead), shownTime(lastWrite), SiteWords::state(status.state)});
        // With no board content recorded, indicativo is null; recorded content with an empty
        // callsign gives an empty string. The table shows a dash for an empty callsign.
        array.append(QJsonObject{{QStringLiteral("nome"), site.name},
                                 {QStringLiteral("endereco"), site.address},
                                 {QStringLiteral("indicativo"), status.board.isEmpty() ? QJsonValue() : QJsonValue(callsign)},
                                 {QStringLiteral("ultimaLeitura"), isoTime(lastRead)},
                                 {QStringLiteral("ultimaGravacao"), isoTime(lastWrite)},
                                 {QStringLiteral("estado"), SiteWords::stateKey(status.state)},
                                 {QStringLiteral("prazo"), ownBound ? QJsonValue(qint64(site.openingBound.count()))
                                                                    : QJsonValue(QJsonValue::Null)}});
    }
    // With --json an empty book still prints an empty array, so a script gets valid JSON; without
    // it, only the message above is given.
    if (inv.has(QStringLiteral("json")))
        printJson(jsonText(array));
    else if (!sites.isEmpty())
        printResult(columnsText(rows));
    run->finish(Concluido);
}

void runVerificar(CommandRun *run, const Invocation &inv)
{
    const SiteBook book = loadSiteBook();
    QList<Site> named;
    if (inv.arguments.isEmpty()) {
        named = bookSites();
    } else {
        // All names are looked up before the job exists, so one unknown name ends the command
        // before a board is opened.
        for (const QString &name : inv.arguments) {
            const std::optional<Site> site = book.find(name);
            if (!site)
                throw usoInvalido(Cli::tr("Repetidora desconhecida: \"%1\" (não está em %2).")
                                      .arg(name, QDir::toNativeSeparators(siteBookPath())));
            named.append(*site);
        }
    }
    // Keeps the first mention of each board, in the order given: "serra serra" is read once, and
    // of two names for one address only the first is checked.
    QList<Site> sites;
    BoardsOfARun boards;
    for (const Site &site : std::as_const(named)) {
        if (boards.isNew(site.name, site.address))
            sites.append(site);
    }
    // The job outlives this function as a child of the run, and calls run->finish() itself once
    // the batch is done.
    const int limit = parallelLimit(inv);
    (new VerifyJob(run, sites, limit, inv.has(QStringLiteral("json"))))->start();
}
