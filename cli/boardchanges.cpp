// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/boardchanges.h"

#include "cli/backuplist.h"
#include "cli/boardverbs.h"
#include "cli/clitext.h"
#include "cli/commandrun.h"
#include "cli/console.h"
#include "cli/settingvalues.h"
#include "config/configdiff.h"
#include "config/configfields.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/fileerror.h"
#include "config/sitehistory.h"
#include "link/boardbatch.h"
#include "link/boardwritebatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

#include <unistd.h>

namespace {

// Carries one change to a set of boards: reads them, works out what each should hold, shows the
// differences, asks, writes and reports. ChangeJob drives this from the signals of two batches,
// one for reading and one for writing, and the second is made only when the first has finished.
// The state they share is the list of Row: a row with an empty config is left out of the preview,
// the question and the write, whether its board failed, was refused or already matched. The report
// and the exit code are taken from the rows at the end.
struct Row
{
    ChangeTarget target;
    QByteArray dump;   // what the board held when read
    QByteArray config; // what is to be written; empty: nothing
    QString result;    // in a few words, for the table
    QString error;     // the whole message, when it failed or was refused
    QString historyMissing; // why the record of its write could not be kept
    bool failed = false;
    bool refused = false; // by the change's own rule: nothing was written
    bool unchecked = false;
};

QString rowName(const Row &row)
{
    return row.target.name;
}

class ChangeJob : public QObject
{
public:
    ChangeJob(CommandRun *run, QList<ChangeTarget> targets, ChangeRule rule, const ChangeOptions &options)
        : QObject(run)
        , m_run(run)
        , m_rule(std::move(rule))
        , m_options(options)
    {
        // ports and m_rows grow together, so the index in the read batch's signals is the row's
        // index. A target that isNew() turns down gets neither a port nor a row, and no message.
        QList<BatchBoard> ports;
        BoardsOfARun boards;
        for (ChangeTarget &t : targets) {
            if (!boards.isNew(t.board.site.isEmpty() ? t.name : t.board.site, t.board.port))
                continue;
            ports.append({t.board.port, t.board.openingBound});
            // Moves the target away, so its port and opening bound have to be taken before this.
            m_rows.append({std::move(t), {}, {}, {}, {}, {}, false, false, false});
        }
        auto *batch = new BoardBatch(ports, m_options.limit, this);
        connect(batch, &BoardBatch::boardRead, this, [this](qsizetype i, const BoardDump &dump) { read(i, dump); });
        connect(batch, &BoardBatch::boardFailed, this,
                [this](qsizetype i, BoardSession::Failure failure, const BoardFault &fault) {
                    fail(m_rows[i], Cli::tr("não foi possível ler: ") + BoardWords::inFewWords(failure),
                         boardFailureText(fault));
                });
        // afterReading() can throw, as answer() does without a terminal, so it runs through step()
        // and not straight from the signal.
        connect(batch, &BoardBatch::finished, this, [this] { m_run->step([this] { afterReading(); }); });
        batch->start();
    }

private:
    // Leaves config as it is. After a failed read it is still empty, which keeps the row out of
    // the write; after a failed write it still holds the intended bytes, so the JSON can show the
    // differences.
    void fail(Row &row, const QString &result, const QString &message)
    {
        row.result = result;
        row.error = message;
        row.failed = true;
        printMessage(rowName(row) + QStringLiteral(": ") + message);
    }

    // A policy of the change, the same refusal a command line's own input
    // would meet: bad input, not a board's failure.
    void refuse(Row &row, const QString &message)
    {
        row.result = Cli::tr("recusada");
        row.error = message;
        row.refused = true;
        printMessage(rowName(row) + QStringLiteral(": ") + message);
    }

    void read(qsizetype i, const BoardDump &dump)
    {
        Row &row = m_rows[i];
        // Set before the checks, since otherBoardText() takes the callsign that was found from
        // row.dump.
        row.dump = dump.bytes;
        const QString &site = row.target.board.site;
        if (!site.isEmpty()) {
            // Kept out of the site's history: a run after this one would take
            // the other board's callsign for the site's own.
            if (const QString expected = otherBoardExpected(site, dump.bytes); !expected.isEmpty()) {
                fail(row, Cli::tr("outra placa"), otherBoardText(row, expected));
                return;
            }
            // Noted before the rule is asked, so the read counts for the site even when the change
            // is refused or there is nothing to change.
            noteSiteRead(site, dump.bytes);
        }
        // The rule answers with either a text, which is a refusal, or the whole configuration the
        // board should hold.
        const ChangeDecision decision = m_rule(dump);
        if (const QString *refusal = std::get_if<QString>(&decision)) {
            refuse(row, *refusal);
            return;
        }
        const QByteArray config = std::get<QByteArray>(decision);
        // config stays empty here, so a board that already matches is neither counted in the
        // question nor written.
        if (config == dump.bytes) {
            row.result = Cli::tr("já estava assim");
            return;
        }
        row.config = config;
    }

    // The callsign the site's history expects, when the board holds
    // another and that is not accepted; else an empty text.
    QString otherBoardExpected(const QString &site, const QByteArray &dump) const
    {
        // With another board accepted the history is not consulted at all, and read() goes on to
        // note the dump under this site.
        if (m_options.acceptOtherBoard)
            return {};
        QByteArray expected;
        try {
            expected = lastKnownCallsign(siteRecords(siteHistoryFolder(site)));
        } catch (const FileError &) {
            return {}; // an unreadable history is told as the read is kept
        }
        return holdsAnotherCallsign(expected, dump) ? readableCallsign(expected) : QString();
    }

    static QString otherBoardText(const Row &row, const QString &expected)
    {
        return Cli::tr("a placa lida tem o indicativo \"%1\", mas o histórico de %2 espera \"%3\": o "
                       "endereço %4 pode levar à placa de outra repetidora. Nada foi gravado nela; confira o "
                       "endereço na lista, ou use --outra-placa para gravar assim mesmo.")
            .arg(readableCallsign(callsignField(row.dump)), row.target.board.site, expected, row.target.board.port);
    }

    qsizetype toWrite() const
    {
        return std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return !r.config.isEmpty(); });
    }

    void preview() const
    {
        QString out;
        for (const Row &row : m_rows) {
            if (row.config.isEmpty())
                continue;
            out += QStringLiteral("%1 (%2):\n").arg(row.target.name, row.target.board.port);
            for (const SettingDifference &d : compareConfigStrings(row.dump, row.config))
                out += QStringLiteral("    %1: %2 → %3\n").arg(d.label, d.valueA, d.valueB);
        }
        // In JSON mode this text would mix with the document; finish() gives the same differences
        // there under "diferencas".
        if (!m_options.json)
            printResult(out);
    }

    void afterReading()
    {
        preview();
        // With nothing to write no question is asked, and the exit code rests on the rows alone:
        // Concluido when the boards were already as wanted.
        const qsizetype count = toWrite();
        if (count == 0) {
            finish();
            return;
        }
        // Tested before m_options.yes, so --simular together with -y still writes nothing.
        // Diferente lets a script see that a real run would have changed some board.
        if (m_options.simulate) {
            finishUnwritten(Cli::tr("seria gravada"), Cli::tr("Nada foi gravado (--simular)."),
                            Diferente);
            return;
        }
        if (!m_options.yes) {
            switch (answer(count)) {
            case Answer::Yes:
                break;
            case Answer::No:
                finishUnwritten(Cli::tr("não foi gravada"), Cli::tr("Nada foi gravado."), NaoConfirmada);
                return;
            case Answer::Closed:
                // Ctrl-D leaves the cursor after the question.
                printMessage(QString());
                finishUnwritten(Cli::tr("não foi gravada"),
                                Cli::tr("Nada foi gravado: a entrada foi fechada sem resposta."), NaoConfirmada);
                return;
            }
        }
        write();
    }

    enum class Answer { Yes, No, Closed };

    // A script has no one to ask: without -y nothing is written.
    Answer answer(qsizetype count)
    {
        // By now the boards have been read and preview() has run, so this refusal stops only the
        // writing.
        if (!::isatty(STDIN_FILENO))
            throw usoInvalido(Cli::tr("Nada foi gravado: não há um terminal na entrada para confirmar "
                                      "a gravação. Use -y para gravar sem perguntar, ou --simular para só ver "
                                      "as diferenças."));
        printPrompt(count == 1 ? Cli::tr("Gravar em 1 placa? [s/N] ") : Cli::tr("Gravar em %1 placas? [s/N] ").arg(count));
        QTextStream in(stdin);
        const QString line = in.readLine();
        // Null means the end of the input. A bare Enter gives an empty text that is not null, and
        // falls through to No.
        if (line.isNull())
            return Answer::Closed;
        // Trimmed and in lower case, " SIM " counts as yes. Any other word, a mistyped one
        // included, counts as no.
        const QString answer = line.trimmed().toLower();
        // Yes in either language, whatever the question's.
        return answer == u"s" || answer == u"sim" || answer == u"y" || answer == u"yes" ? Answer::Yes : Answer::No;
    }

    // Every board that would have been written is told so, and nothing is.
    // `status`: what the run ends with when no board failed.
    void finishUnwritten(const QString &result, const QString &message, ExitCode status)
    {
        // Rows without a config keep the result they have, such as a failed read or a refusal.
        for (Row &row : m_rows) {
            if (!row.config.isEmpty())
                row.result = result;
        }
        printMessage(message);
        // status() looks at this last: a simulation in which one board could not be read ends with
        // FalhaNaPlaca, not with Diferente.
        m_unwritten = status;
        finish();
    }

    void write()
    {
        QList<BoardWriteBatch::Item> items;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const Row &row = m_rows.at(i);
            if (!row.config.isEmpty()) {
                items.append({row.target.board.port, row.target.board.site, row.dump, row.config,
                              row.target.board.openingBound});
                // Leads from the write batch's index back to the row. When row 1 of rows 0, 1 and
                // 2 has nothing to write, m_written is {0, 2}, and a signal for item 1 belongs to
                // row 2.
                m_written.append(i);
            }
        }
        auto *batch = new BoardWriteBatch(items, m_options.limit, this);
        connect(batch, &BoardWriteBatch::boardWaiting, this, [this](qsizetype i, qint64 holder) {
            printMessage(historyWaitText(m_rows.at(m_written.at(i)).target.name, holder));
        });
        connect(batch, &BoardWriteBatch::boardDone, this,
                [this](qsizetype i, const BoardWriteBatch::Result &result) { written(m_rows[m_written.at(i)], result); });
        // As after the reading, the last stage goes through step(). finish() is called here only
        // when the whole write batch is over, so the table covers the boards that failed as well.
        connect(batch, &BoardWriteBatch::finished, this, [this] { m_run->step([this] { finish(); }); });
        batch->start();
    }

    void written(Row &row, const BoardWriteBatch::Result &result)
    {
        using Kind = BoardWriteBatch::Result::Kind;
        if (!result.copyPath.isEmpty())
            printMessage(Cli::tr("%1: cópia da configuração anterior: %2").arg(row.target.name, result.copyPath));
        for (const QString &problem : result.historyProblems)
            printMessage(historyFailureText(HistoryStep::Keep, row.target.name, problem));
        // Problems are printed in any case, but go into the row only when the record is missing:
        // the row's text is what makes status() return HistoricoAusente.
        if (result.historyMissing)
            row.historyMissing = result.historyProblems.join(u'\n');
        switch (result.kind) {
        // A missing history record changes the words and the exit code, but the row is not marked
        // as failed: the board does hold the new configuration.
        case Kind::Kept:
            row.result = result.historyMissing ? Cli::tr("gravada e conferida, sem histórico")
                                               : Cli::tr("gravada e conferida");
            break;
        case Kind::Busy:
            fail(row, Cli::tr("histórico em uso"), historyBusyText(result.holder));
            break;
        case Kind::NotKept: {
            QStringList lines;
            // The sent configuration is compared with what the board holds now, not with the
            // earlier dump: each line reads "sent → held".
            for (const SettingDifference &d : compareConfigStrings(row.config, result.boardHolds))
                lines << QStringLiteral("    %1: %2 → %3").arg(d.label, d.valueA, d.valueB);
            fail(row, Cli::tr("a placa guardou outra coisa"),
                 Cli::tr("a placa não guardou a configuração enviada:\n") + lines.join(u'\n'));
            break;
        }
        // Not passed to fail(), because the bytes did leave for the board. The row's error stays
        // empty, so "erro" is null in the JSON, and status() tells the case apart as NaoConferida.
        case Kind::Unchecked:
            row.result = Cli::tr("enviada, não conferida");
            row.unchecked = true;
            printMessage(Cli::tr("%1: a configuração foi enviada à placa, mas não foi possível conferi-la: "
                                        "a placa não pôde ser lida de novo.\n%2")
                             .arg(row.target.name, BoardWords::fault(result.fault)));
            break;
        case Kind::NotSent:
            fail(row, Cli::tr("não foi gravada"), BoardWords::fault(result.fault));
            break;
        case Kind::Changed:
            fail(row, Cli::tr("mudou desde a leitura"),
                 Cli::tr("a placa mudou entre a leitura e a gravação; nada foi gravado nela."));
            break;
        case Kind::NoCopy:
            fail(row, Cli::tr("sem cópia, não foi gravada"),
                 result.message + Cli::tr("\nNada foi gravado nessa placa: o que ela tinha não pôde ser guardado."));
            break;
        // failure is dereferenced without a test, so a result of this kind has to carry one.
        case Kind::NotRead:
            fail(row, Cli::tr("não foi possível ler: ") + BoardWords::inFewWords(*result.failure),
                 boardFailureText(result.fault));
            break;
        }
    }

    QByteArray json() const
    {
        QJsonArray array;
        for (const Row &row : m_rows) {
            QJsonArray differences;
            // A board that was not read, was refused or already matched gets an empty array here,
            // not null.
            if (!row.dump.isEmpty() && !row.config.isEmpty()) {
                // Worked out from the dump of the first read and the intended bytes, so this shows
                // the change that was meant, even when it was only simulated or the write failed.
                for (const SettingDifference &d : compareConfigStrings(row.dump, row.config))
                    differences.append(QJsonObject{
                        {QStringLiteral("campo"), d.field.isEmpty() ? QJsonValue() : QJsonValue(d.field)},
                        {QStringLiteral("rotulo"), d.label},
                        {QStringLiteral("placa"), d.valueA},
                        {QStringLiteral("novo"), d.valueB}});
            }
            // The keys are the same in each language, while "resultado" holds the translated words
            // of the table.
            array.append(QJsonObject{{QStringLiteral("nome"), row.target.name},
                                     {QStringLiteral("endereco"), row.target.board.port},
                                     {QStringLiteral("resultado"), row.result},
                                     {QStringLiteral("diferencas"), differences},
                                     {QStringLiteral("erro"), row.failed || row.refused ? QJsonValue(row.error) : QJsonValue()},
                                     {QStringLiteral("historicoAusente"),
                                      row.historyMissing.isEmpty() ? QJsonValue() : QJsonValue(row.historyMissing)}});
        }
        return QJsonDocument(array).toJson(QJsonDocument::Indented);
    }

    // The one way out of a run that got past the reading without an exception: called when there
    // is nothing to write, when the writing was declined or simulated, or when the write batch is
    // done.
    void finish()
    {
        if (m_options.json) {
            printJson(json());
        } else {
            QList<QStringList> table{{Cli::tr("NOME"), Cli::tr("PORTA"), Cli::tr("RESULTADO")}};
            for (const Row &row : m_rows)
                table.append({row.target.name, row.target.board.port, row.result});
            printResult(columnsText(table));
        }
        m_run->finish(status());
    }

    // The worst that happened: a board failed, one was written but not
    // checked, one was written without its history record, one was refused,
    // the change was not confirmed or only simulated; or done.
    ExitCode status() const
    {
        const auto any = [this](auto pred) { return std::any_of(m_rows.begin(), m_rows.end(), pred); };
        // The order of these tests is the ranking: with one board failed and another unchecked,
        // the run ends with FalhaNaPlaca.
        if (any([](const Row &r) { return r.failed; }))
            return FalhaNaPlaca;
        if (any([](const Row &r) { return r.unchecked; }))
            return NaoConferida;
        if (any([](const Row &r) { return !r.historyMissing.isEmpty(); }))
            return HistoricoAusente;
        if (any([](const Row &r) { return r.refused; }))
            return UsoInvalido;
        // Still Concluido unless finishUnwritten() has set it.
        return m_unwritten;
    }

    CommandRun *m_run;
    ChangeRule m_rule;
    ChangeOptions m_options;
    // Filled in the constructor and not resized afterwards, so the indexes that the batches'
    // signals bring stay good for the whole run.
    QList<Row> m_rows;
    QList<qsizetype> m_written; // rows, in the order they went to the write batch
    ExitCode m_unwritten = Concluido; // why the boards to change were not written, when they were not
};

} // namespace

void runBoardChange(CommandRun *run, QList<ChangeTarget> targets, ChangeRule rule, const ChangeOptions &options)
{
    // The constructor of ChangeJob already starts the reading, so the addresses are checked before
    // the job is made.
    for (const ChangeTarget &t : targets)
        checkPortArgument(t.board.port);
    // Not kept in a variable: the job is a child of run, which deletes it.
    new ChangeJob(run, std::move(targets), std::move(rule), options);
}

QByteArray withAssignments(const BoardDump &dump, const QStringList &assignments)
{
    // The assignments are applied in order to one decoded copy, but only the fields they name are
    // built again below. The other bytes of the dump are passed on untouched, not encoded anew.
    ConfigPlaca changed = dump.config;
    QList<const ConfigField *> named;
    for (const QString &assignment : assignments) {
        applyAssignment(changed, assignment);
        // The name is what stands before the first "=". Without one indexOf() gives -1, so
        // applyAssignment() must have turned such a word away by now.
        const ConfigField *field = findConfigField(QStringView(assignment).left(assignment.indexOf(u'=')));
        // A field assigned twice is listed once: its bytes are built after the loop, from the
        // final state of changed.
        if (!named.contains(field))
            named.append(field);
    }
    // From the end, so that a field of another length moves no field still
    // to be replaced; such a string is refused before it is written.
    std::sort(named.begin(), named.end(), [](const ConfigField *a, const ConfigField *b) { return a->position > b->position; });
    QByteArray out = dump.bytes;
    // position counts from 1 and replace() from 0: a field at position 5 with width 3 takes the
    // bytes at indexes 4 to 6. With fields at 5 and 12, the one at 12 goes first, so a change in
    // its length could not shift the one at 5.
    for (const ConfigField *field : named)
        out.replace(field->position - 1, field->width, buildConfigField(*field, changed));
    return out;
}
