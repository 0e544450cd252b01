// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/programwindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include <memory>

// Presses the window's button, or triggers its action, as the user does;
// a disabled one does nothing.
inline void press(TfrmPrincipal &frm, const char *name)
{
    if (auto *button = frm.findChild<QAbstractButton *>(QString::fromLatin1(name)))
        return button->click();
    if (auto *action = frm.findChild<QAction *>(QString::fromLatin1(name)))
        return action->trigger();
    qFatal("no button or action named %s", name);
}

// A fresh set of the program's windows for each test.
struct WindowFixture
{
    std::unique_ptr<ProgramWindows> windows = std::make_unique<ProgramWindows>();

    TfrmPrincipal &frm() { return windows->frmPrincipal; }

    template <typename T = QWidget>
    T *find(const char *name)
    {
        T *widget = windows->frmPrincipal.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }
};
