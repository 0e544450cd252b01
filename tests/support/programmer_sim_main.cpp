// SPDX-License-Identifier: GPL-3.0-or-later
// The program's real windows against a simulated board, for trying the program
// by hand without one: "1. Conectar" finds the simulator as the only serial
// port, and what the program writes to the board is printed on stderr. With
// --keep-writes, a configuration written becomes the board's dump.
//
// Lines typed on stdin change the board:
//   unplug   the board goes away and another, with other settings, takes
//            its place
//   up       a board started with --booting greets with its dump from its
//            next opening on (until then it sends short lines only)
// With --stable-name PATH, the board is listed by a link at PATH to it, as
// /dev/serial/by-id names an adapter, with an FTDI adapter's details, after
// a built-in port that knows nothing of itself (/dev/ttyS0).
#include "tests/support/boardsimulator.h"
#include "tests/support/testdata.h"
#include "app/programwindows.h"
#include "app/startup.h"
#include "config/configstring.h"
#include "link/portlisting.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // As app/main.cpp starts the program.
    QApplication app(argc, argv);
    setUpApplication();

    const bool booting = app.arguments().contains(QStringLiteral("--booting"));
    BoardSimulator::Options options;
    if (booting)
        options.placement = BoardSimulator::DumpPlacement::None;
    options.keepsWrites = app.arguments().contains(QStringLiteral("--keep-writes"));
    auto board = std::make_unique<BoardSimulator>(options);
    if (!board->isValid()) {
        std::fprintf(stderr, "zunro-programmer-sim: %s\n", qPrintable(board->errorString()));
        return 1;
    }
    std::fprintf(stderr, "simulated board on %s\n", qPrintable(board->portPath()));

    qsizetype shown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        const QByteArray received = board->received();
        if (received.size() > shown) {
            std::fprintf(stderr, "board received: %s\n", printableBytes(received.mid(shown)).constData());
            shown = received.size();
        }
    });
    watch.start(200);

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &commands, [&] {
        char line[64] = {};
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            commands.setEnabled(false);
            return;
        }
        const QByteArray command = QByteArray(line, n).trimmed();
        if (command == "unplug") {
            board->hangUp();
            BoardSimulator::Options other;
            ConfigPlaca b;
            b.indicativo = QByteArrayLiteral("PY5BBB");
            b.beaconIntervalo = 20;
            b.beep = 7;
            b.cosRx = 2;
            b.tempoMaxTx = 8;
            b.tolerancia = QByteArrayLiteral("250");
            b.cooler = 60;
            b.senha = QByteArrayLiteral("2222");
            b.beepRotativo = true;
            b.beacon = false;
            other.dump = buildConfigString(b);
            board = std::make_unique<BoardSimulator>(other);
            shown = 0;
            std::fprintf(stderr, "another board on %s\n", qPrintable(board->portPath()));
        } else if (command == "up") {
            board->send("NORVEK\r\nPronto\r\n" + buildConfigString(boardExample()) + "\r\n");
            std::fprintf(stderr, "the board is up\n");
        }
    });

    ProgramWindows windows;
    windows.frmPrincipal.setPortListing([&board] { return board->portPath(); });
    if (const qsizetype at = app.arguments().indexOf(QStringLiteral("--stable-name")); at > 0) {
        const QString stable = app.arguments().value(at + 1);
        QFile::remove(stable);
        if (!QFile::link(board->portPath(), stable)) {
            std::fprintf(stderr, "zunro-programmer-sim: cannot make the link %s\n", qPrintable(stable));
            return 1;
        }
        windows.frmPrincipal.setPortListing([stable] { return QStringLiteral("/dev/ttyS0,") + stable; });
        windows.frmPrincipal.setPortDescriber([&board, stable](const QString &port) {
            if (port != stable)
                return PortDetails{};
            PortDetails details{QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI"),
                                QStringLiteral("0403:6001")};
            details.kernelName = board->portPath();
            return details;
        });
    }
    windows.frmPrincipal.show();
    if (booting)
        board->send("iniciando...\r\n");
    return app.exec();
}
