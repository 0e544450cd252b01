// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// One command line, taken apart. Throws CliError (UsoInvalido) for an unknown
// command or option, a missing or extra argument, or an option without its
// value. "--help" anywhere before "--" asks for help and skips the other
// checks; "--" ends the options.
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

// The commands, in the order in which the help lists them.
QStringList commandNames();
