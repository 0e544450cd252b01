// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/centering.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

void centerOverMainWindow(QWidget *dialog)
{
    const QWidget *mainWindow = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!mainWindow)
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(mainWindow->frameGeometry().center());
    // A dialog wider than the window (a table in a large font) would reach
    // past the screen's edge: it stays on the screen.
    const QScreen *screen = mainWindow->screen();
    if (screen && frame.width() > mainWindow->frameGeometry().width()) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
        frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    dialog->move(frame.topLeft());
}
