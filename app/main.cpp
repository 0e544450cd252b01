// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"
#include "app/programwindows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    // Closing the main window ends the program: the other two are hidden.
    ProgramWindows windows;
    windows.frmPrincipal.show();
    return app.exec();
}
