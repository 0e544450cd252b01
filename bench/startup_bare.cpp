// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline: the least a Qt Widgets program does to show a window, an
// empty QWidget.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return app.exec();
}
