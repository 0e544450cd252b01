// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/designfont.h"

#include <QFont>
#include <QWidget>

void useDesignFont(QWidget *window)
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(12);
    window->setFont(font);
}
