// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's own files tell the user, the same on every system; the
// commands in it are each system's (ownfiles_posix.cpp, ownfiles_win.cpp).
#include "config/ownfiles.h"

#include <QDir>

QString openToOthersText(const OpenToOthers &found)
{
    const QString path = QDir::toNativeSeparators(found.path);
    if (found.otherOwner)
        return (found.folder ? QStringLiteral("A pasta \"%1\" pertence a outro usuário, que pode mudá-la, e não será "
                                              "usada.\nPasse-a para você com:\n  %2")
                             : QStringLiteral("O arquivo \"%1\" pertence a outro usuário, que pode mudá-lo, e não será "
                                              "usado.\nPasse-o para você com:\n  %2"))
            .arg(path, takeOverCommand(found.path));
    return (found.folder ? QStringLiteral("A pasta \"%1\" pode ser alterada por outros usuários e não será usada.\n"
                                          "Tire deles essa permissão com:\n  %2")
                         : QStringLiteral("O arquivo \"%1\" pode ser alterado por outros usuários e não será usado.\n"
                                          "Tire deles essa permissão com:\n  %2"))
        .arg(path, closeToOthersCommand(found.path));
}
