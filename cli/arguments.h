// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// One command line, taken apart. Throws CliError (UsoInvalido) for an unknown
// command or option, a missing, extra or empty argument, or an option without
// its value or with an empty one. "--help" anywhere before "--" asks for help
// and skips the other checks; "--" ends the options.
struct Invocation
{
    QString command;               // empty: the program itself
    QStringList arguments;         // the positional ones, in order
    QSet<QString> flags;           // long names, without "--"
    QHash<QString, QString> values; // long names, without "--"
    bool help = false;
    bool version = false;

    bool has(const QString &flag) const { return flags.contains(flag); }
};

Invocation parseArguments(const QStringList &arguments);

// Why the program's arguments cannot be taken, or nothing: one whose
// bytes would not reach the file system as they are. Qt decodes arguments
// and encodes file names as UTF-8 (QFile::decodeName() and encodeName()),
// so a byte that is not part of valid UTF-8 would come back as another; such
// an argument is refused, never changed.
std::optional<QString> argumentBytesProblem(const QList<QByteArray> &arguments);
