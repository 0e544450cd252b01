// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/sitelist.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Parses a backup list, in the format that the site book shares (see
// config/sitelist.h): one board per line, a name, blanks and a port or
// network address, "#" comments. Throws CliError (UsoInvalido) naming the
// line; an empty list is refused too.
QList<Site> parseBackupList(QByteArrayView text);

// "NOME-AAAAMMDD-HHMMSS.ro", from the local time given; the backup adds "-2",
// "-3"... before ".ro" when the folder already has that name.
QString backupFileName(const QString &name, const QDateTime &when);

// One row of the table that a backup prints at the end.
struct BackupRow
{
    QString name;
    QString port;
    QString result;     // "ok" or why not, in a few words
    QString indicativo; // as visibleText() shows it; empty when not read
};

// The rows in columns, with a heading line: NOME, PORTA, RESULTADO, INDICATIVO.
QString backupTable(const QList<BackupRow> &rows);

// Rows of cells in columns two blanks apart, the first row the heading; no
// blanks end a line.
QString columnsText(const QList<QStringList> &rows);
