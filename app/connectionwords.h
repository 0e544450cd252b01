// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/connectioncontroller.h"
#include "app/settingsorigin.h"

#include <QString>
#include <QStringList>

// The main window's words for what its connection reports, each written
// once: the lines of its log, its messages and its questions.

// A log line; name is the connection as connectionName() gives it.
QString noteText(ConnectionController::Note note, const QString &name, const QString &fact);
QString failureNote(BoardSession::Failure failure, const QString &name);
// A line of the program's own in the log, with the local time.
QString stampedMark(const QString &text);

// Shows the news to the user, modally.
void tellNews(ConnectionController::News news, const QStringList &facts);
void tellSettingsNews(SettingsOrigin::News news, const QStringList &facts);

// The window's title, naming the connection while its line is open.
QString connectionTitle(const QString &base, bool open, const QString &name);

// The questions, as the window's message boxes ask them.
class WindowQuestions final : public ConnectionQuestions
{
public:
    bool writeUnsendableCallsign(const QString &callsign, const QStringList &characters) override;
    bool writeWithoutCopy(const QString &why) override;
    bool keepBoardSettings(const QStringList &differences) override;
    bool trustServer(const QString &server, const QSslCertificate &certificate) override;
    bool restoreRecord(const QStringList &differences) override;
    bool writeOverOtherBoard(const QString &site, const QString &found, const QString &expected) override;
};
