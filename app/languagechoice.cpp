// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/languagechoice.h"

#include "app/recentaddresses.h"

#include "config/ownfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Keeps the user's language under one key of the window's INI settings and falls back to the
// system's language when that key yields none. Callers that name no file get the same default file
// for reading and writing.
const QString kKey = QStringLiteral("janela/idioma");

QString fileOrDefault(const QString &settingsFile)
{
    return settingsFile.isEmpty() ? RecentAddresses::defaultFile() : settingsFile;
}

} // namespace

std::optional<Language> chosenLanguage(const QString &settingsFile)
{
    const QSettings settings(fileOrDefault(settingsFile), QSettings::IniFormat);
    return languageFromCode(settings.value(kKey).toString());
}

bool setChosenLanguage(std::optional<Language> language, const QString &settingsFile)
{
    const QString file = fileOrDefault(settingsFile);
    // The same private folder as the trusted servers and this computer's key.
    try {
        makePrivateFolder(QFileInfo(file).absolutePath());
    } catch (const FileError &) {
        return false;
    }
    QSettings settings(file, QSettings::IniFormat);
    if (language)
        settings.setValue(kKey, languageCode(*language));
    else
        settings.remove(kKey);
    // QSettings writes late, so status() can tell of a failed write only after sync(). The
    // owner-only mode also waits for it, as a new file may not exist before.
    settings.sync();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings.status() == QSettings::NoError;
}

Language windowLanguage(const QString &settingsFile)
{
    return chosenLanguage(settingsFile).value_or(systemLanguage());
}
