// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inicio.h"
#include "app/janelas.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    configurarAplicacao();

    // Closing the main window ends the program: the other two are hidden.
    Janelas janelas;
    janelas.frmPrincipal.show();
    return app.exec();
}
