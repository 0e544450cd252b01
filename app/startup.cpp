// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "app/programa.h"
#include "config/appidentity.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

void setUpApplication()
{
    AppIdentity::apply();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zunro.png")));
    // Lets desktops match the window to its installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zunro-programmer"));

    // The program speaks Portuguese whatever the system's language; without
    // the translations Qt's own texts simply stay in English.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
}
