// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The language the program speaks. Portuguese is the design's language and
// the source of every catalogue; English is the one translation.
enum class Language { Portuguese, English };

// The language a locale name asks for: Portuguese for "pt" and "pt_*", and
// for "C", "POSIX" or no name at all (what a cron job gets); English for any
// other ("en_US.UTF-8", "de_DE", "fr").
Language languageOfLocale(QStringView locale);

// What a command line follows, in gettext's order: the first entry of
// LANGUAGE ("pt_BR:en"), then LC_ALL, LC_MESSAGES and LANG; the first one
// that is set and not empty decides.
Language languageOfEnvironment(QStringView language, QStringView lcAll, QStringView lcMessages, QStringView lang);

// The system's language: the environment above where it names one; on
// Windows, which has no such variables, the user's display language.
Language systemLanguage();

// The short code kept in the window's settings ("pt", "en"), and back;
// nullopt for a code the program does not know.
QString languageCode(Language language);
std::optional<Language> languageFromCode(QStringView code);

// Installs the program's catalogue for that language into the running
// application. Portuguese needs none: the sources speak it.
void installCatalogue(Language language);

// Installs Qt's own catalogue for that language, where the system has it:
// the window's standard buttons and file dialogs, and Qt's words for system
// errors. Qt speaks English at the source.
void installQtCatalogue(Language language);

// One sentence of the catalogues in the language given, whatever the one
// installed: for what must be read in a language the user just chose.
QString textIn(Language language, const char *context, const char *source);
