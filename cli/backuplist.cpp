// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/backuplist.h"

#include "cli/clitext.h"
#include "cli/exitcode.h"
#include "config/visibletext.h"
#include "words/portcheck.h"
#include "words/sitelistwords.h"

// Does the text work around a backup: reads the list of boards, names the dump files and lays out
// the result table. A fault in the list becomes a usage error that carries its line number. Tables
// go through columnsText(), which measures all cells before it pads any, so cells must arrive in
// the form in which they are printed.
QList<Site> parseBackupList(QByteArrayView text)
{
    QList<Site> boards;
    try {
        boards = parseSiteList(text, portNameProblem);
    } catch (const SiteListError &e) {
        throw usoInvalido(Cli::tr("Lista de placas, linha %1: %2").arg(e.line()).arg(siteListErrorWords(e)));
    }
    if (boards.isEmpty())
        throw usoInvalido(Cli::tr("A lista de placas está vazia."));
    return boards;
}

QString backupFileName(const QString &name, const QDateTime &when)
{
    return name + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"))
        + QStringLiteral(".ro");
}

QString backupTable(const QList<BackupRow> &rows)
{
    QList<QStringList> cells{{Cli::tr("NOME"), Cli::tr("PORTA"), Cli::tr("RESULTADO"),
                              Cli::tr("INDICATIVO")}};
    // The port comes from the list as it was written: shown visibly here,
    // so that the columns are measured as printed.
    for (const BackupRow &r : rows)
        cells.append({r.name, visibleLines(r.port), r.result, r.indicativo});
    return columnsText(cells);
}

QString columnsText(const QList<QStringList> &rows)
{
    QList<qsizetype> widths;
    for (const QStringList &line : rows) {
        // Rows may differ in length: widths grows to the longest so far, and a new column starts
        // at 0.
        widths.resize(std::max(widths.size(), line.size()));
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line.at(c).size());
    }
    QString out;
    for (const QStringList &line : rows) {
        QString text;
        for (qsizetype c = 0; c < line.size(); ++c)
            text += c + 1 < line.size() ? line.at(c).leftJustified(widths[c] + 2) : line.at(c);
        // An empty last cell, such as the callsign of a board that failed, would leave the padding
        // of the cell before it.
        while (text.endsWith(u' '))
            text.chop(1);
        out += text + QLatin1Char('\n');
    }
    return out;
}
