// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Settles on Portuguese or English and loads the texts for it. A locale name is cut down to its
// language part, and the environment's values are tried in turn until one has text; when none has,
// Portuguese stands. The two installers need the application object to exist first, because their
// translators are its children and it must outlive their use. textIn() stands apart from both: it
// loads a catalogue of its own on each call and leaves the installed ones untouched.
Language languageOfLocale(QStringView locale)
{
    // "pt_BR.UTF-8@euro": the language is what comes before the territory,
    // the encoding or the modifier.
    qsizetype end = 0;
    while (end < locale.size() && !QStringView(u"_.@-").contains(locale.at(end)))
        ++end;
    const QStringView name = locale.left(end);
    if (name.isEmpty() || name == u"C" || name == u"POSIX" || name.compare(u"pt", Qt::CaseInsensitive) == 0)
        return Language::Portuguese;
    return Language::English;
}

Language languageOfEnvironment(QStringView language, QStringView lcAll, QStringView lcMessages, QStringView lang)
{
    // The first entry with text decides alone: for ":de:pt" the empty entry is skipped and "de"
    // gives English, without "pt" being looked at.
    for (QStringView entry : language.split(u':')) {
        if (!entry.isEmpty())
            return languageOfLocale(entry);
    }
    for (QStringView value : {lcAll, lcMessages, lang}) {
        if (!value.isEmpty())
            return languageOfLocale(value);
    }
    return Language::Portuguese;
}

Language systemLanguage()
{
    const QString language = qEnvironmentVariable("LANGUAGE");
    const QString lcAll = qEnvironmentVariable("LC_ALL");
    const QString lcMessages = qEnvironmentVariable("LC_MESSAGES");
    const QString lang = qEnvironmentVariable("LANG");
#ifdef Q_OS_WIN
    const QStringList shown = QLocale::system().uiLanguages();
    // Colons are dropped before the test, so a LANGUAGE of just ":" counts as naming nothing and
    // the display language decides.
    if (QString(language + lcAll + lcMessages + lang).remove(u':').isEmpty() && !shown.isEmpty())
        return languageOfLocale(shown.first());
#endif
    return languageOfEnvironment(language, lcAll, lcMessages, lang);
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("pt");
}

std::optional<Language> languageFromCode(QStringView code)
{
    if (code == u"pt")
        return Language::Portuguese;
    if (code == u"en")
        return Language::English;
    return std::nullopt;
}

namespace {

// The program's catalogue of a translation, built into the program.
const QString kEnglishCatalogue = QStringLiteral(":/i18n/zunro_en.qm");

} // namespace

void installCatalogue(Language language)
{
    auto *own = new QTranslator(QCoreApplication::instance());
    // Portuguese fails the first test, so nothing is loaded; then, as after a failed load, the
    // unused translator is deleted at once.
    if (language == Language::English && own->load(kEnglishCatalogue))
        QCoreApplication::installTranslator(own);
    else
        delete own;
}

void installQtCatalogue(Language language)
{
    // Without Debian's catalogue (qt6-translations-l10n) Qt's texts simply
    // stay in English.
    if (language != Language::Portuguese)
        return;
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

QString textIn(Language language, const char *context, const char *source)
{
    QTranslator catalogue;
    if (language == Language::English && catalogue.load(kEnglishCatalogue)) {
        const QString translated = catalogue.translate(context, source);
        // An empty result means that the catalogue has no text for this context and source, so the
        // source itself is returned.
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source);
}
