// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/janelas.h"

#include <QWidget>

#include <memory>

// A fresh set of the program's windows for each test.
struct WindowFixture
{
    std::unique_ptr<Janelas> janelas = std::make_unique<Janelas>();

    TfrmPrincipal &frm() { return janelas->frmPrincipal; }

    template <typename T = QWidget>
    T *find(const char *name)
    {
        T *widget = janelas->frmPrincipal.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }
};
