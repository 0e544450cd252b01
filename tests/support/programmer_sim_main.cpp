// The program's real windows against a simulated board, for trying the tool
// by hand without one: "1. Conectar" finds the simulator as the only serial
// port, and what the tool writes to the board is printed on stderr.
#include "tests/support/boardsimulator.h"
#include "app/janelas.h"
#include "app/inicio.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // As app/main.cpp starts the program.
    QApplication app(argc, argv);
    configurarAplicacao();

    BoardSimulator board;
    if (!board.isValid()) {
        std::fprintf(stderr, "zunro-programmer-sim: %s\n", qPrintable(board.errorString()));
        return 1;
    }
    std::fprintf(stderr, "simulated board on %s\n", qPrintable(board.portPath()));

    qsizetype shown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        const QByteArray received = board.received();
        if (received.size() > shown) {
            std::fprintf(stderr, "board received: %s\n", printableBytes(received.mid(shown)).constData());
            shown = received.size();
        }
    });
    watch.start(200);

    Janelas janelas;
    janelas.frmPrincipal.setPortListing([&board] { return board.portPath(); });
    janelas.frmPrincipal.show();
    return app.exec();
}
