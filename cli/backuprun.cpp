// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/backuprun.h"

#include "cli/backuplist.h"
#include "cli/boardverbs.h"
#include "cli/commandrun.h"
#include "cli/console.h"
#include "config/atomicwrite.h"
#include "config/configstring.h"
#include "config/visibletext.h"
#include "link/boardsession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

constexpr qint64 kMaxListBytes = 1 << 20;

QList<BackupBoard> readList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw usoInvalido(QStringLiteral("Não foi possível abrir a lista de placas \"%1\": %2")
                              .arg(path, file.errorString()));
    const QByteArray text = file.read(kMaxListBytes + 1);
    if (text.size() > kMaxListBytes)
        throw usoInvalido(QStringLiteral("A lista de placas \"%1\" é grande demais.").arg(path));
    return parseBackupList(text);
}

int parallelLimit(const Invocation &inv)
{
    if (!inv.values.contains(QStringLiteral("paralelo")))
        return kDefaultParallelBoards;
    const QString text = inv.values.value(QStringLiteral("paralelo"));
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || text.startsWith(u'+'))
        throw usoInvalido(QStringLiteral("--paralelo deve ser um número de 1 em diante: \"%1\".").arg(text));
    return n;
}

QString shortReason(BoardSession::Failure failure)
{
    switch (failure) {
    case BoardSession::Failure::OpenFailed:
        return QStringLiteral("porta não abre");
    case BoardSession::Failure::UnknownServer:
        return QStringLiteral("servidor desconhecido");
    case BoardSession::Failure::TimedOut:
        return QStringLiteral("sem resposta");
    case BoardSession::Failure::ConnectionLost:
    case BoardSession::Failure::WriteFailed:
        return QStringLiteral("conexão perdida");
    }
    return QStringLiteral("falhou");
}

// One backup, from the event loop: a board is started when another ends, so
// the stack never grows with the list.
class BackupJob : public QObject
{
public:
    BackupJob(CommandRun *run, QList<BackupBoard> boards, int limit, QString folder)
        : QObject(run)
        , m_run(run)
        , m_boards(std::move(boards))
        , m_limit(limit)
        , m_folder(std::move(folder))
    {
        for (const BackupBoard &b : m_boards)
            m_rows.append({b.name, b.port, QString(), QString()});
    }

    void start() { startMore(); }

private:
    void startMore()
    {
        while (m_running < m_limit && m_next < m_boards.size()) {
            const qsizetype i = m_next++;
            ++m_running;
            auto *session = new BoardSession(this);
            connect(session, &BoardSession::dumpReady, this,
                    [this, session, i](const QByteArray &dump) { saved(session, i, dump); });
            connect(session, &BoardSession::failed, this,
                    [this, session, i](BoardSession::Failure failure, const QString &message) {
                        failed(session, i, failure, message);
                    });
            session->open(m_boards.at(i).port);
        }
        if (m_running == 0)
            finish();
    }

    void saved(BoardSession *session, qsizetype i, const QByteArray &line)
    {
        const QByteArray dump = line.left(TamanhoStringConfig);
        BackupRow &row = m_rows[i];
        try {
            // A new file, never over or through what is in the folder.
            writeNewFile(m_folder, backupFileName(m_boards.at(i).name, QDateTime::currentDateTime()), dump);
            row.result = QStringLiteral("ok");
            try {
                row.indicativo = visibleText(parseConfigString(dump).indicativo);
            } catch (const ConversionError &) {
                row.indicativo = QStringLiteral("?"); // saved all the same: it is what the board holds
            }
        } catch (const FileError &e) {
            row.result = QStringLiteral("erro ao gravar");
            printMessage(m_boards.at(i).name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        ended(session, i);
    }

    void failed(BoardSession *session, qsizetype i, BoardSession::Failure failure, const QString &message)
    {
        m_rows[i].result = shortReason(failure);
        printMessage(m_boards.at(i).name + QStringLiteral(": ") + message);
        ended(session, i);
    }

    void ended(BoardSession *session, qsizetype i)
    {
        m_anyFailed = m_anyFailed || m_rows.at(i).result != u"ok";
        session->close();
        session->disconnect(this);
        // Not destroyed here: this runs inside the session's own signal.
        session->deleteLater();
        --m_running;
        // The next boards start from the event loop, not from inside this
        // board's signal.
        QMetaObject::invokeMethod(this, [this] { startMore(); }, Qt::QueuedConnection);
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        printResult(backupTable(m_rows));
        m_run->finish(m_anyFailed ? FalhaNaPlaca : Concluido);
    }

    CommandRun *m_run;
    QList<BackupBoard> m_boards;
    int m_limit;
    QString m_folder;
    QList<BackupRow> m_rows;
    qsizetype m_next = 0;
    int m_running = 0;
    bool m_anyFailed = false;
    bool m_finished = false;
};

} // namespace

void runBackup(CommandRun *run, const Invocation &inv)
{
    const QList<BackupBoard> boards = readList(inv.arguments.at(0));
    const int limit = parallelLimit(inv);
    const QString folder = inv.values.value(QStringLiteral("pasta"));
    if (!QDir().mkpath(folder))
        throw usoInvalido(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    (new BackupJob(run, boards, limit, folder))->start();
}
