// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/languagemenu.h"

#include "app/languagechoice.h"
#include "app/messagebox.h"

#include <QAction>
#include <QActionGroup>

// Makes the three actions one exclusive choice and stores each pick at once. The handlers hold
// their own copies of the language and the file name, since they run long after bind() has
// returned.
void LanguageMenu::bind(QAction *system, QAction *portuguese, QAction *english, const QString &settingsFile)
{
    auto *group = new QActionGroup(system);
    group->setExclusive(true);
    const std::pair<QAction *, std::optional<Language>> entries[] = {
        {system, std::nullopt}, {portuguese, Language::Portuguese}, {english, Language::English}};
    const std::optional<Language> chosen = chosenLanguage(settingsFile);
    for (const auto &[action, language] : entries) {
        group->addAction(action);
        // With nothing chosen both sides are nullopt, which checks the system entry. setChecked()
        // does not emit triggered, so nothing is stored here.
        action->setChecked(language == chosen);
        QObject::connect(action, &QAction::triggered, action, [language, settingsFile] {
            // Languages in effect are compared, not entries: on a Portuguese system, going from
            // the system entry to Portuguese shows no message.
            const Language before = windowLanguage(settingsFile);
            if (!setChosenLanguage(language, settingsFile)) {
                ShowMessage(tr("Não foi possível guardar o idioma escolhido."));
                return;
            }
            const Language after = windowLanguage(settingsFile);
            // Told in the language chosen, which the user reads for sure.
            if (after != before)
                ShowMessage(textIn(after, "LanguageMenu",
                                   QT_TRANSLATE_NOOP("LanguageMenu", "O novo idioma vale a partir da próxima vez que "
                                                                     "o programa for aberto.")));
        });
    }
}
