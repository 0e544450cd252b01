// SPDX-License-Identifier: GPL-3.0-or-later
// Context for the start-up figures: the bare program showing one line of
// text, so that what loading a font costs shows apart from the rest.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Controladora de Repetidora"));
    window.show();
    return app.exec();
}
