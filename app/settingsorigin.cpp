// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsorigin.h"

#include "app/connectioncontroller.h"
#include "app/settingsaccess.h"
#include "config/boarddump.h"
#include "config/configdiff.h"
#include "config/configstring.h"
#include "config/outofrange.h"
#include "config/visibletext.h"

namespace {

const QString kBoard = QStringLiteral("placa");
const QString kWindow = QStringLiteral("janela");

} // namespace

// The starting settings serve as the first baseline, so a dump over an untouched window asks
// nothing.
SettingsOrigin::SettingsOrigin(SettingsAccess &settings, ConnectionQuestions &questions, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_questions(questions)
    , m_takenFromBoard(buildConfigString(settings.asRead()))
{
}

// Read without touching the controls: a value the window cannot hold stays
// shown as the board has it until it is written.
std::optional<ConfigPlaca> SettingsOrigin::takeDump(const BoardDump &dump)
{
    // Must be taken before the write below, which replaces what the window shows.
    const ConfigPlaca window = m_settings.asRead();
    const QByteArray fromWindow = buildConfigString(window);
    const bool ownSettings = m_loadedSinceDump || fromWindow != m_takenFromBoard;
    m_settings.write(dump.config);
    // Read back from the window and not taken from the dump: a value that the controls changed
    // would otherwise look like the user's edit at the next dump.
    m_takenFromBoard = buildConfigString(m_settings.asRead());
    m_loadedSinceDump = false;

    tellValuesOutOfRange(dump.config);
    // Nothing is lost when the window already held the same settings as the board.
    if (!ownSettings || fromWindow == m_takenFromBoard)
        return std::nullopt;
    return window;
}

void SettingsOrigin::offerBack(const ConfigPlaca &own)
{
    // The baseline stays the board's, so settings put back here still count as the user's own at
    // the next dump, if they differ from it.
    if (!m_questions.keepBoardSettings(differenceLines(m_takenFromBoard, buildConfigString(own), kBoard, kWindow)))
        m_settings.write(own);
}

void SettingsOrigin::show(const ConfigPlaca &record)
{
    m_settings.write(record);
    tellValuesOutOfRange(record);
}

void SettingsOrigin::wentToBoard(const QByteArray &written)
{
    m_takenFromBoard = written;
    m_loadedSinceDump = false;
}

void SettingsOrigin::load(const ConfigPlaca &decoded)
{
    m_settings.write(decoded);
    // Needed besides the comparison: a loaded file counts as the user's own even when it equals
    // the baseline.
    m_loadedSinceDump = true;
}

void SettingsOrigin::tellValuesOutOfRange(const ConfigPlaca &decoded)
{
    // Compares the record with what the window now holds, so the record must have been written
    // there first.
    const QStringList lines = valuesOutOfRange(decoded, m_settings.asRead());
    if (!lines.isEmpty())
        Q_EMIT told(News::ValuesOutOfRange, lines);
}

bool SettingsOrigin::canGo(const QByteArray &config)
{
    return !refuses(checkWrite(m_settings.asRead().senha, config).refusal, config);
}

bool SettingsOrigin::refuses(WriteCheck::Refusal refusal, const QByteArray &config)
{
    switch (refusal) {
    case WriteCheck::Refusal::None:
        return false;
    case WriteCheck::Refusal::PasswordLength:
        Q_EMIT told(News::PasswordLength, {});
        return true;
    case WriteCheck::Refusal::StringLength:
        Q_EMIT told(News::StringLength, {visibleText(config)});
        return true;
    }
    // A refusal outside the enum still stops the write, though nothing is told.
    return true;
}
