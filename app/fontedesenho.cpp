// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fontedesenho.h"

#include <QFont>
#include <QWidget>

// Gives a window one fixed font, sized in pixels rather than points.
void fixarFonteDoDesenho(QWidget *janela)
{
    QFont fonte(QStringLiteral("Sans"));
    fonte.setPixelSize(12);
    janela->setFont(fonte);
}
