// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One message of a Qt Linguist catalogue (.ts), as the tests read it.
struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    QString type; // empty when finished; "unfinished", "vanished", "obsolete"

    bool operator==(const TsMessage &) const = default;
};

// The messages of a .ts file; an empty list with *error set when it cannot
// be read.
QList<TsMessage> readTs(const QString &path, QString *error);

// The same catalogue with every translation "[" + source + "]" and
// finished: loaded, it shows at a glance which texts of a window went
// through it. False with *error when a file fails.
bool writePseudoTranslation(const QString &tsPath, const QString &outPath, QString *error);

// Runs one of Qt's tools to its end (two minutes at most); its exit code,
// -1 when it did not finish, with what it printed in *output.
int runTool(const QString &program, const QStringList &arguments, QString *output);
