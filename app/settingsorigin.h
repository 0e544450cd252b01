// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"
#include "link/boardwrite.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <optional>

class ConnectionQuestions;
class SettingsAccess;
struct BoardDump;

// Where the window's settings came from: a board (its dump, or what was
// written to it), or the user (a loaded file, or edits since). A dump that
// would replace the user's own asks before they are lost; and settings go
// to a board or a file only in the shape the board takes. Both the
// connection and the window's files work through it.
class SettingsOrigin : public QObject
{
    Q_OBJECT

public:
    // What the user is told, each with its facts in order.
    enum class News {
        ValuesOutOfRange, // one line each
        PasswordLength,
        StringLength,     // the string as text
    };
    Q_ENUM(News)

    SettingsOrigin(SettingsAccess &settings, ConnectionQuestions &questions, QObject *parent = nullptr);

    SettingsAccess &settings() { return m_settings; }

    // A board's dump into the settings; what they could not hold is told.
    // Gives the user's own settings that it replaced, for offerBack().
    [[nodiscard]] std::optional<ConfigPlaca> takeDump(const BoardDump &dump);
    // Asks whether to keep the board's settings, and puts the user's own
    // back if not.
    void offerBack(const ConfigPlaca &own);
    // A record about to go to a board byte for byte, shown as the window
    // shows what it writes.
    void show(const ConfigPlaca &record);
    // These bytes are on a board now: connecting elsewhere loses nothing.
    void wentToBoard(const QByteArray &written);
    // Loaded from a file: the user's own, until a board takes them.
    void load(const ConfigPlaca &decoded);
    // Tells what of a decoded record the settings could not hold.
    void tellValuesOutOfRange(const ConfigPlaca &decoded);
    // Whether the settings, as this string, can go to a board or a file;
    // told when not. The board takes exactly four password bytes and a
    // string of 32, and a file must load back as it was saved.
    bool canGo(const QByteArray &config);
    // The same of a check already made; true (and told) when it refuses.
    bool refuses(WriteCheck::Refusal refusal, const QByteArray &config);

Q_SIGNALS:
    void told(SettingsOrigin::News news, const QStringList &facts);

private:
    SettingsAccess &m_settings;
    ConnectionQuestions &m_questions;
    // The settings as last taken from a board or written to one (or at
    // start); a dump over other ones asks before they are lost.
    QByteArray m_takenFromBoard;
    bool m_loadedSinceDump = false;
};
