// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// A window's dialog made the first time it is needed, not at start-up (a
// file dialog brings a file system model and its threads), and kept: make()
// builds it, and it is named so that tests find it.
template <typename Dialog, typename Make>
Dialog *madeOnFirstUse(Dialog *&dialog, const QString &name, Make make)
{
    if (!dialog) {
        dialog = make();
        dialog->setObjectName(name);
    }
    return dialog;
}
