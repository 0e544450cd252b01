// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

class QAction;

// "Idioma": following the system, or one language named in its own tongue.
// The choice is kept in the window's settings and takes effect the next time
// the program starts, when every window is made in it: the live windows keep
// the language they were made in, since much of their text is set as the
// connection goes.
class LanguageMenu
{
    Q_DECLARE_TR_FUNCTIONS(LanguageMenu)

public:
    // Checks the entry of the current choice and keeps the next one.
    static void bind(QAction *system, QAction *portuguese, QAction *english,
                     const QString &settingsFile = QString());
};
