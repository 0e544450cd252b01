// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/centrar.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

void centrarSobreJanelaPrincipal(QWidget *dialogo)
{
    const QWidget *principal = dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
    if (!principal)
        return;
    QRect frame = dialogo->frameGeometry();
    frame.moveCenter(principal->frameGeometry().center());
    // A dialog wider than the window (a table in a large font) would reach
    // past the screen's edge: it stays on the screen.
    const QScreen *screen = principal->screen();
    if (screen && frame.width() > principal->frameGeometry().width()) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    dialogo->move(frame.topLeft());
}
