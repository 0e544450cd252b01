// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/backuprun.h"

#include "cli/backuplist.h"
#include "cli/boardverbs.h"
#include "cli/clitext.h"
#include "cli/commandrun.h"
#include "cli/console.h"
#include "cli/sites.h"
#include "config/atomicwrite.h"
#include "config/configstring.h"
#include "config/ownfiles.h"
#include "link/boardbatch.h"
#include "link/descriptors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Runs a backup: takes the boards from a list file or the site book, reads them through one
// BoardBatch and saves each dump as it arrives. The list, the limit and the folder are settled
// first, so a refusal there comes before the batch starts. From then on BackupJob, a child of the
// CommandRun, is driven by the batch's signals, which name a board by its index. The closing table
// and the exit code are both drawn from the rows those signals fill in.
constexpr qint64 kMaxListBytes = 1 << 20;

QList<Site> readList(const QString &path)
{
    std::optional<QByteArray> text;
    try {
        // Two ways to fail: a FileError is passed on with its own words as a usage error, while a
        // file that does not exist comes back as an empty optional and is told below.
        text = readOwnFile(path, kMaxListBytes);
    } catch (const FileError &e) {
        throw usoInvalido(QString::fromUtf8(e.what()));
    }
    if (!text)
        throw usoInvalido(Cli::tr("A lista de placas \"%1\" não existe.").arg(path));
    return parseBackupList(*text);
}

// Keeps the order of the sites: the index in the batch's signals is also used for m_boards and
// m_rows.
QList<BatchBoard> boardsOf(const QList<Site> &sites)
{
    QList<BatchBoard> boards;
    for (const Site &site : sites)
        boards.append({site.address, siteOpeningBound(site)});
    return boards;
}

// One backup, from the event loop.
class BackupJob : public QObject
{
public:
    // The batch is built from m_boards because the boards parameter has been moved from by then.
    // This relies on m_boards being declared before m_batch, as members are initialised in that
    // order.
    BackupJob(CommandRun *run, QList<Site> boards, int limit, QString folder, bool history)
        : QObject(run)
        , m_run(run)
        , m_boards(std::move(boards))
        , m_folder(std::move(folder))
        , m_history(history)
        , m_batch(new BoardBatch(boardsOf(m_boards), limit, this))
    {
        // The rows exist before the first answer, so results may come in any order. A row whose
        // result stays empty counts as failed in finish().
        for (const Site &b : m_boards)
            m_rows.append({b.name, b.address, QString(), QString()});
        connect(m_batch, &BoardBatch::boardRead, this,
                [this](qsizetype i, const BoardDump &dump) { saved(i, dump.bytes); });
        connect(m_batch, &BoardBatch::boardFailed, this,
                [this](qsizetype i, BoardSession::Failure failure, const BoardFault &fault) {
                    m_rows[i].result = BoardWords::inFewWords(failure);
                    printMessage(m_boards.at(i).name + QStringLiteral(": ") + boardFailureText(fault));
                });
        // An expired certificate is only warned of: the row's result is left to the read itself.
        connect(m_batch, &BoardBatch::serverCertificateExpired, this,
                [this](qsizetype i, const QSslCertificate &certificate) {
                    warnIfCertificateExpired(m_boards.at(i).name, certificate);
                });
        connect(m_batch, &BoardBatch::finished, this, &BackupJob::finish);
    }

    void start() { m_batch->start(); }

private:
    void saved(qsizetype i, const QByteArray &dump)
    {
        BackupRow &row = m_rows[i];
        const QString &name = m_boards.at(i).name;
        // Taken back in the catch below when a file cannot be written; the callsign stays in the
        // row even then.
        row.result = QStringLiteral("ok");
        row.indicativo = recordCallsign(dump);
        try {
            // A new file, never over or through what is in the folder.
            if (!m_folder.isNull())
                writeNewFile(m_folder, backupFileName(name, QDateTime::currentDateTime()), dump);
            // A failed write to the folder jumps past this, so that read does not enter the
            // history either.
            if (m_history) {
                recordSiteRead(name, dump);
                warnOfSkippedHistoryFiles(name);
                if (const QString drift = driftText(name); !drift.isEmpty())
                    printMessage(drift);
            }
        } catch (const FileError &e) {
            row.result = Cli::tr("erro ao gravar");
            printMessage(name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }

    void finish()
    {
        printResult(backupTable(m_rows));
        // The table's word is also the record of success: this must match the untranslated "ok"
        // that saved() sets.
        const bool anyFailed =
            std::any_of(m_rows.begin(), m_rows.end(), [](const BackupRow &r) { return r.result != u"ok"; });
        m_run->finish(anyFailed ? FalhaNaPlaca : Concluido);
    }

    CommandRun *m_run;
    QList<Site> m_boards;
    QString m_folder; // null: no folder
    bool m_history;
    BoardBatch *m_batch;
    QList<BackupRow> m_rows;
};

} // namespace

int parallelLimit(const Invocation &inv)
{
    if (!inv.values.contains(QStringLiteral("paralelo")))
        return kDefaultParallelBoards;
    const QString text = inv.values.value(QStringLiteral("paralelo"));
    bool ok = false;
    const int n = text.toInt(&ok);
    // toInt() would take "+4", so the sign is refused apart. "0", "-2", "4x" and a number too
    // large for an int fail the other tests.
    if (!ok || n < 1 || text.startsWith(u'+'))
        throw usoInvalido(Cli::tr("--paralelo deve ser um número de 1 em diante: \"%1\".").arg(text));
    if (const int ceiling = boardDescriptorCeiling(); n > ceiling) {
        printMessage(Cli::tr("--paralelo %1 passa do que o limite de arquivos abertos deste processo "
                             "(ulimit -n) permite: serão no máximo %2 placas ao mesmo tempo.")
                         .arg(n)
                         .arg(ceiling));
        return ceiling;
    }
    return n;
}

QList<Site> bookSites()
{
    const QList<Site> sites = loadSiteBook().sites();
    if (sites.isEmpty())
        throw usoInvalido(Cli::tr("A lista de repetidoras está vazia: %1")
                              .arg(QDir::toNativeSeparators(siteBookPath())));
    return sites;
}

void runBackup(CommandRun *run, const Invocation &inv)
{
    // Without a list, the book's sites, each into its history as well.
    const bool fromBook = inv.arguments.isEmpty();
    // Null means that --pasta was not given: parseArguments() has already refused an empty value.
    const QString folder = inv.values.value(QStringLiteral("pasta"));
    if (!fromBook && folder.isNull())
        throw missingInUsage(Cli::tr("Falta a opção \"--pasta\" para \"backup\" com uma lista."));
    const QList<Site> boards = fromBook ? bookSites() : readList(inv.arguments.at(0));
    const int limit = parallelLimit(inv);
    // Made only after the list and the limit have passed, so a refusal there leaves no new folder
    // behind. mkpath() also succeeds when the folder already exists.
    if (!folder.isNull() && !QDir().mkpath(folder))
        throw usoInvalido(Cli::tr("Não foi possível criar a pasta \"%1\".").arg(folder));
    (new BackupJob(run, boards, limit, folder, fromBook))->start();
}
