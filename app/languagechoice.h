// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/language.h"

#include <QString>

#include <optional>

// The language that the user chose under "Idioma", kept with the window's
// other settings; none when the window follows the system.
std::optional<Language> chosenLanguage(const QString &settingsFile = QString());
// False when the settings could not be written.
bool setChosenLanguage(std::optional<Language> language, const QString &settingsFile = QString());

// The window's language: the user's choice, or else the system's.
Language windowLanguage(const QString &settingsFile = QString());
