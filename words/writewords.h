// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The sentences about writing to the board that the window and zunro-cli
// both say; each front end goes on from them in its own way (a question,
// an option to name, the port).
class WriteWords
{
    Q_DECLARE_TR_FUNCTIONS(WriteWords)

public:
    // The callsign, and the characters of it that CW cannot send.
    static QString unsendableCallsign(const QString &callsign, const QStringList &characters);
    static QString sent();
    // Followed by the string, on a line of its own.
    static QString badString();
    // Followed by the conversion's words.
    static QString unreadableDump();
};
