#include "janelas.h"
#include "programa.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Programa::titulo());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zunro.png")));

    // Closing the main window ends the program: the other two are hidden.
    Janelas janelas;
    janelas.frmPrincipal.show();
    return app.exec();
}
