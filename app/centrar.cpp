// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/centrar.h"

#include <QWidget>

void centrarSobreJanelaPrincipal(QWidget *dialogo)
{
    const QWidget *principal = dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
    if (!principal)
        return;
    QRect frame = dialogo->frameGeometry();
    frame.moveCenter(principal->frameGeometry().center());
    dialogo->move(frame.topLeft());
}
