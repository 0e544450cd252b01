// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/backuprun.h"

#include "cli/backuplist.h"
#include "cli/configsource.h"
#include "cli/console.h"
#include "config/atomicwrite.h"
#include "config/configstring.h"
#include "config/visibletext.h"
#include "link/boardreader.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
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

int parallelLimit(const Invocation &inv, qsizetype boards)
{
    if (!inv.values.contains(QStringLiteral("paralelo")))
        return int(boards);
    const QString text = inv.values.value(QStringLiteral("paralelo"));
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || text.startsWith(u'+'))
        throw usoInvalido(QStringLiteral("--paralelo deve ser um número de 1 em diante: \"%1\".").arg(text));
    return n;
}

QString shortReason(BoardReader::Outcome outcome)
{
    switch (outcome) {
    case BoardReader::Outcome::OpenFailed:
        return QStringLiteral("porta não abre");
    case BoardReader::Outcome::TimedOut:
        return QStringLiteral("sem resposta");
    case BoardReader::Outcome::ConnectionLost:
        return QStringLiteral("conexão perdida");
    case BoardReader::Outcome::Dump:
    case BoardReader::Outcome::Pending:
        break;
    }
    return QStringLiteral("falhou");
}

} // namespace

ExitCode runBackup(const Invocation &inv)
{
    const QList<BackupBoard> boards = readList(inv.arguments.at(0));
    const int limit = parallelLimit(inv, boards.size());
    const QString folder = inv.values.value(QStringLiteral("pasta"));
    if (!QDir().mkpath(folder))
        throw usoInvalido(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));

    QList<BackupRow> rows;
    for (const BackupBoard &b : boards)
        rows.append({b.name, b.port, QString(), QString()});

    QEventLoop loop;
    qsizetype next = 0;
    int running = 0;
    bool anyFailed = false;
    std::vector<std::unique_ptr<BoardReader>> readers(size_t(boards.size()));

    const auto done = [&](qsizetype i) {
        BoardReader &reader = *readers[size_t(i)];
        BackupRow &row = rows[i];
        if (reader.outcome() == BoardReader::Outcome::Dump) {
            const QByteArray dump = reader.dump().left(TamanhoStringConfig);
            reader.serial().close();
            try {
                // A new file, never over or through what is in the folder.
                writeNewFile(folder, backupFileName(boards.at(i).name, QDateTime::currentDateTime()), dump);
                row.result = QStringLiteral("ok");
                try {
                    row.indicativo = visibleText(parseConfigString(dump).indicativo);
                } catch (const ConversionError &) {
                    row.indicativo = QStringLiteral("?"); // saved all the same: it is what the board holds
                }
            } catch (const FileError &e) {
                row.result = QStringLiteral("erro ao gravar");
                printMessage(boards.at(i).name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
        } else {
            row.result = shortReason(reader.outcome());
            printMessage(boards.at(i).name + QStringLiteral(": ") + reader.failure());
        }
        anyFailed = anyFailed || row.result != u"ok";
    };

    // Started from the event loop, and one more each time one ends.
    std::function<void()> startMore = [&] {
        while (running < limit && next < boards.size()) {
            const qsizetype i = next++;
            ++running;
            readers[size_t(i)] = std::make_unique<BoardReader>(boards.at(i).port);
            QObject::connect(readers[size_t(i)].get(), &BoardReader::finished, &loop, [&, i] {
                done(i);
                --running;
                // Not destroyed here: this runs inside the reader's own signal.
                QMetaObject::invokeMethod(&loop, [&, i] { readers[size_t(i)].reset(); }, Qt::QueuedConnection);
                startMore();
                if (running == 0 && next >= boards.size())
                    loop.quit();
            }, Qt::QueuedConnection);
            readers[size_t(i)]->start();
        }
    };
    QMetaObject::invokeMethod(&loop, startMore, Qt::QueuedConnection);
    loop.exec();

    printResult(backupTable(rows));
    return anyFailed ? FalhaNaPlaca : Concluido;
}
