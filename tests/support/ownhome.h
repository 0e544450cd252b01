// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

// Qt's test mode keeps the program's files (the site book, the histories,
// the settings, the board copies) under ~/.qttest: one folder for every test
// program of every build tree on the machine. Run side by side, one
// program's clean-up removes another's book or history while it is in use.
// Each test program gets a home of its own for its whole run instead,
// removed when it ends. Called before anything asks where a file goes.
inline void useOwnTestHome()
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zunro-test-home-XXXXXX"));
    if (!home.isValid())
        qFatal("no home of its own for the test: %s", qPrintable(home.errorString()));
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
}
