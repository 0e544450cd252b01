// SPDX-License-Identifier: GPL-3.0-or-later
// The fair baseline for the program's start-up: the main window's own design
// (app/frmprincipal.ui) shown with nothing behind it: no board session, no
// log store, no handlers, no other windows. The design is built from a copy
// of the .ui in which each of our own widget classes is the Qt class it
// extends, as Qt Designer's preview shows it (bench/CMakeLists.txt makes the
// copy); the pictures are the program's. What the program costs beyond this
// is our own code.
#include "ui_frmprincipal.h"

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    Ui::TfrmPrincipal design;
    design.setupUi(&window);
    // The design's type and size, which the window sets in code: the same
    // text and the same pixels to paint.
    QFont type(QStringLiteral("Sans"));
    type.setPixelSize(12);
    window.setFont(type);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    return app.exec();
}
