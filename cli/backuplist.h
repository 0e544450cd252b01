// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

// One board of a backup list: "NOME  PORTA", one per line.
struct BackupBoard
{
    QString name;
    QString port;
    int line = 0; // in the list, from 1

    friend bool operator==(const BackupBoard &, const BackupBoard &) = default;
};

// Parses a backup list: one board per line, a name, blanks (spaces or tabs)
// and a port or network address; "#" starts a comment that runs to the end of
// the line; empty lines are skipped. The name becomes part of a file name, so
// it may hold letters, digits, ".", "_" and "-" only, must not begin with "."
// or "-", and is used once. A network address must be well formed. Throws CliError (UsoInvalido) naming the line.
QList<BackupBoard> parseBackupList(QByteArrayView text);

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
