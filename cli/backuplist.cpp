// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/backuplist.h"

#include "cli/exitcode.h"
#include "config/visibletext.h"
#include "link/networkaddress.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

bool isValidName(const QString &name)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    return allowed.match(name).hasMatch();
}

} // namespace

QList<BackupBoard> parseBackupList(QByteArrayView text)
{
    QList<BackupBoard> boards;
    QSet<QString> names;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r]+"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = lines.at(i);
        if (const qsizetype hash = line.indexOf(u'#'); hash >= 0)
            line.truncate(hash);
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const auto bad = [&](const QString &why) {
            return usoInvalido(QStringLiteral("Lista de placas, linha %1: %2").arg(lineNumber).arg(why));
        };
        if (words.size() == 1)
            throw bad(QStringLiteral("falta a porta depois do nome \"%1\".").arg(words.first()));
        if (words.size() > 2)
            throw bad(QStringLiteral("esperados um nome e uma porta, há texto a mais: \"%1\".")
                          .arg(words.mid(2).join(u' ')));
        if (!isValidName(words.first()))
            throw bad(QStringLiteral("o nome \"%1\" só pode ter letras, algarismos, \".\", \"_\" e \"-\", "
                                     "e não pode começar por \".\" nem \"-\".")
                          .arg(words.first()));
        if (names.contains(words.first()))
            throw bad(QStringLiteral("o nome \"%1\" já foi usado.").arg(words.first()));
        QString why;
        if (portKind(words.at(1)) == PortKind::Network && !parseNetworkAddress(words.at(1), &why))
            throw bad(QStringLiteral("porta %1: %2").arg(words.at(1), why));
        names.insert(words.first());
        boards.append({words.at(0), words.at(1), lineNumber});
    }
    if (boards.isEmpty())
        throw usoInvalido(QStringLiteral("A lista de placas está vazia."));
    return boards;
}

QString backupFileName(const QString &name, const QDateTime &when)
{
    return name + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"))
        + QStringLiteral(".ro");
}

QString backupTable(const QList<BackupRow> &rows)
{
    QList<QStringList> cells{{QStringLiteral("NOME"), QStringLiteral("PORTA"), QStringLiteral("RESULTADO"),
                              QStringLiteral("INDICATIVO")}};
    // The port comes from the list as it was written: shown visibly here,
    // so that the columns are measured as printed.
    for (const BackupRow &r : rows)
        cells.append({r.name, visibleLines(r.port), r.result, r.indicativo});
    QList<qsizetype> widths(4, 0);
    for (const QStringList &line : cells) {
        for (qsizetype c = 0; c < 4; ++c)
            widths[c] = std::max(widths[c], line.at(c).size());
    }
    QString out;
    for (const QStringList &line : cells) {
        QString text;
        for (qsizetype c = 0; c < 4; ++c)
            text += c + 1 < 4 ? line.at(c).leftJustified(widths[c] + 2) : line.at(c);
        while (text.endsWith(u' '))
            text.chop(1);
        out += text + QLatin1Char('\n');
    }
    return out;
}
