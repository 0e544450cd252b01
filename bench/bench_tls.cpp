// SPDX-License-Identifier: GPL-3.0-or-later
// Two boards behind one real ser2net, one reached through its RFC 2217 port
// with TLS (client certificates, a pinned server), the other through its
// plain RFC 2217 port, in turns, through the real windows: from "1. Conectar"
// to the settings controls painted with the board's dump, the tick run as
// soon as the session has the dump so that the one-second wait does not hide
// the line. The two boards have different callsigns, so each connection
// changes what the window shows, as going from one repeater to the next
// does. Target: TLS within 20 ms of plain.
//   bench_tls [--short] [RUNS]
#include "bench/benchtable.h"
#include "bench/connectedwindow.h"
#include "tests/app/modalcatcher.h"
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "link/networkaddress.h"
#include "link/serverpins.h"
#include "tests/support/ser2netserver.h"
#include "tests/support/tlssite.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

const QByteArray kPlainDump = "PY2ABC    20072119999045" "4321" "1011";
const QByteArray kTlsDump = "PY2XYZ    20072119999045" "4321" "1011";

// One connection, timed from the click to the callsign painted with the
// board's; the window is disconnected again after it. Nothing is asked on
// the way: the window shows what the last board had, and the server is
// pinned.
std::optional<double> connectToControls(ConnectedWindow &w, const BoardSimulator &board, const QString &address,
                                        const ModalCatcher &catcher)
{
    auto *callsign = w.frm.findChild<QLineEdit *>(QStringLiteral("edtIndicativo"));
    w.frm.setPortListing([address] { return address; });
    const BoardSession &session = w.frm.boardSession();
    bool dumpTaken = false;
    const auto taken = QObject::connect(&session, &BoardSession::dumpReady, &w.frm, [&] {
        dumpTaken = true;
        w.frm.connection().tick();
    });
    PaintWatch watch(callsign, QString::fromLatin1(board.dump().left(6)));
    const auto clicked = std::chrono::steady_clock::now();
    w.frm.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    const bool shown = runUntil([&] { return watch.painted.has_value(); }, 15000);
    QObject::disconnect(taken);
    w.frm.findChild<QAction *>(QStringLiteral("actionDisconnect"))->trigger();
    if (!shown || !dumpTaken || !board.waitForToolClosed(5000) || !catcher.texts().isEmpty()) {
        std::fprintf(stderr, "%s: the dump was not shown; messages: %s\n", qPrintable(address),
                     qPrintable(catcher.texts().join(QLatin1Char('|'))));
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*watch.painted - clicked).count();
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace Bench;
    takeShortFlag(argc, argv);
    QApplication app(argc, argv);
    const int runs = count(argc, argv, 1, 20, 2, 2);
    if (!Ser2netServer::isInstalled() || !TlsSite::isOpensslInstalled()) {
        std::fprintf(stderr, "ser2net and openssl are needed (Debian packages ser2net, openssl)\n");
        return 1;
    }
    // This computer's certificate and the pins in folders of their own.
    useScratchHome();

    ModalCatcher catcher;
    BoardSimulator::Options options;
    options.dump = kTlsDump;
    ConnectedWindow w(options);
    const BoardSimulator &tlsBoard = w.board;
    options.dump = kPlainDump;
    const BoardSimulator plainBoard(options);
    w.frm.setTickIntervalForTests(24 * 3600 * 1000);
    TlsSite site;
    Ser2netServer server(Ser2netServer::Mode::Rfc2217, QStringList{tlsBoard.portPath(), plainBoard.portPath()});
    server.setTls(site.files());
    server.keepPlain(1);
    if (!site.isValid() || !site.allow(loginName(), loadOrMakeIdentity().certificate) || !server.start()) {
        std::fprintf(stderr, "%s%s\n", qPrintable(site.errorString()), qPrintable(server.errorString()));
        return 1;
    }
    ServerPins().trust(parseNetworkAddress(server.address(0))->server(),
                       sha256Fingerprint(site.serverCertificate()));
    if (!QTest::qWaitForWindowExposed(&w.frm))
        return 1;

    QList<double> plain, tls;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> p = connectToControls(w, plainBoard, server.address(1), catcher);
        const std::optional<double> t = p ? connectToControls(w, tlsBoard, server.address(0), catcher) : std::nullopt;
        if (!p || !t)
            return 1;
        plain << *p;
        tls << *t;
    }
    const double plainMedian = median(plain);
    const double tlsMedian = median(tls);
    row(QStringLiteral("tls: \"1. Conectar\" → controls show the dump, tick at once, ser2net RFC 2217 (median, max "
                       "of %1)")
            .arg(runs),
        ms(plainMedian) + QStringLiteral(", max ") + ms(maximum(plain)));
    row(QStringLiteral("tls: the same, rfc2217+tls:// on the same ser2net, pinned server (median, max of %1)")
            .arg(runs),
        ms(tlsMedian) + QStringLiteral(", max ") + ms(maximum(tls)), ms(plainMedian),
        QStringLiteral("%1%2 ms").arg(tlsMedian >= plainMedian ? QStringLiteral("+") : QString())
            .arg(tlsMedian - plainMedian, 0, 'f', 2),
        QStringLiteral("≤ plain + 20 ms"), verdict(tlsMedian <= plainMedian + 20.0));
    return 0;
}
