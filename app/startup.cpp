// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/languagechoice.h"
#include "app/programa.h"
#include "config/appidentity.h"
#include "words/language.h"

#include <QApplication>
#include <QIcon>

void setUpApplication()
{
    AppIdentity::apply();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zunro.png")));
    // Lets desktops match the window to its installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zunro-programmer"));

    // Before any window exists: every text is taken in the window's language.
    const Language language = windowLanguage();
    installCatalogue(language);
    installQtCatalogue(language);
}
