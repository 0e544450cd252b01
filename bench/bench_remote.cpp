// SPDX-License-Identifier: GPL-3.0-or-later
// The board behind a real ser2net on loopback, raw and RFC 2217, against the
// same simulated board on a local pseudo-terminal, through the real windows:
//  - from the click on "6. Gravar Novas Configs Na Placa" to the 32 bytes
//    arriving at the board;
//  - from the dump's last byte leaving the board to the settings controls
//    being painted with it. The window takes the dump on its one-second
//    tick, which would hide the line in up to a second of waiting: here the
//    tick is run as soon as the log holds the dump, so the figure is the
//    line's delivery plus the taking.
// Target: each network figure within 5 ms of the local one.
// And a server that takes the connection and never answers: from the click on
// "1. Conectar" to the window's message, against the five seconds the line
// gives an opening; target: within half a second after them.
//   bench_remote [--short] [RUNS]
#include "bench/benchtable.h"
#include "bench/connectedwindow.h"
#include "bench/writeclick.h"
#include "link/boardsession.h"
#include "tests/support/ser2netserver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTcpServer>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

const QByteArray kDump = "PY2ABC    20072119999045" "4321" "1011";

enum class Line { Local, Raw, Rfc2217 };

QString lineName(Line line)
{
    switch (line) {
    case Line::Local:
        return QStringLiteral("local pseudo-terminal");
    case Line::Raw:
        return QStringLiteral("ser2net raw");
    case Line::Rfc2217:
        return QStringLiteral("ser2net RFC 2217");
    }
    return {};
}

// The window with its board, reached directly or through ser2net.
struct Setup
{
    explicit Setup(Line line, const BoardSimulator::Options &options = {})
        : w(options)
    {
        if (line == Line::Local)
            return;
        server = std::make_unique<Ser2netServer>(
            line == Line::Raw ? Ser2netServer::Mode::Raw : Ser2netServer::Mode::Rfc2217, w.board.portPath());
        if (!server->start()) {
            std::fprintf(stderr, "%s\n", qPrintable(server->errorString()));
            server.reset();
            failed = true;
            return;
        }
        const QString address = server->address();
        w.frm.setPortListing([address] { return address; });
    }

    ConnectedWindow w;
    std::unique_ptr<Ser2netServer> server;
    bool failed = false;
};

std::optional<QList<double>> clicksToBoard(Line line, int clicks)
{
    ModalCatcher catcher;
    Setup s(line);
    if (s.failed || !s.w.connectAndTakeDump() || !catcher.texts().isEmpty()) {
        std::fprintf(stderr, "%s: could not connect; messages: %s\n", qPrintable(lineName(line)),
                     qPrintable(catcher.texts().join(QLatin1Char('|'))));
        return std::nullopt;
    }
    QList<double> times;
    for (int i = 0; i < clicks; ++i) {
        const std::optional<double> t = clickToBoard(s.w, catcher, lineName(line));
        if (!t)
            return std::nullopt;
        times << *t;
    }
    return times;
}

std::optional<double> dumpToControls(Line line)
{
    BoardSimulator::Options options;
    options.placement = BoardSimulator::DumpPlacement::None; // two short lines; the dump comes later
    ModalCatcher catcher; // nothing is expected: a message fails the run
    Setup s(line, options);
    s.w.frm.setTickIntervalForTests(24 * 3600 * 1000);
    if (s.failed || !s.w.connect()) {
        std::fprintf(stderr, "%s: could not connect\n", qPrintable(lineName(line)));
        return std::nullopt;
    }
    PaintWatch watch(s.w.frm.findChild<QLineEdit *>(QStringLiteral("edtIndicativo")), QStringLiteral("PY2ABC"));
    const Clock::time_point sent = Clock::now();
    s.w.board.send(kDump + "\r\n");
    if (!runUntil([&] { return s.w.memo->toPlainText().contains(QString::fromLatin1(kDump)); }, 5000)) {
        std::fprintf(stderr, "%s: the dump did not reach the log\n", qPrintable(lineName(line)));
        return std::nullopt;
    }
    s.w.frm.connection().tick();
    if (!runUntil([&] { return watch.painted.has_value(); }, 5000) || !catcher.texts().isEmpty()) {
        std::fprintf(stderr, "%s: the dump was not shown; messages: %s\n", qPrintable(lineName(line)),
                     qPrintable(catcher.texts().join(QLatin1Char('|'))));
        return std::nullopt;
    }
    return msBetween(sent, *watch.painted);
}

// The click on "1. Conectar" with an RFC 2217 address whose server takes the
// connection and then says nothing, to the message that the port failed.
std::optional<double> silentServerToMessage()
{
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "cannot listen on loopback: %s\n", qPrintable(silent.errorString()));
        return std::nullopt;
    }
    ConnectedWindow w;
    const QString address = QStringLiteral("rfc2217://127.0.0.1:%1").arg(silent.serverPort());
    w.frm.setPortListing([address] { return address; });
    std::optional<Clock::time_point> told;
    QString text;
    ModalCatcher catcher([&](QWidget *modal) {
        if (!told) {
            told = Clock::now();
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                text = box->text();
        }
        ModalCatcher::answer(modal);
    });
    const Clock::time_point clicked = Clock::now();
    w.frm.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    // The opening goes on from the event loop; its failure is told there.
    runUntil([&] { return told.has_value(); }, 3 * int(BoardSession::OpenTimeout.count()));
    if (!told || !text.contains(QLatin1String("tempo esgotado"))) {
        std::fprintf(stderr, "the silent server was not told as a time-out: \"%s\"\n", qPrintable(text));
        return std::nullopt;
    }
    return msBetween(clicked, *told);
}

} // namespace

int main(int argc, char *argv[])
{
    using namespace Bench;
    takeShortFlag(argc, argv);
    QApplication app(argc, argv);
    const int runs = count(argc, argv, 1, 10, 2, 2);
    if (!Ser2netServer::isInstalled()) {
        std::fprintf(stderr, "ser2net is not installed (Debian package ser2net)\n");
        return 1;
    }

    const Line lines[] = {Line::Local, Line::Raw, Line::Rfc2217};
    const auto delta = [](double value, double local) {
        return QStringLiteral("%1%2 ms").arg(value >= local ? QStringLiteral("+") : QString()).arg(value - local, 0, 'f', 2);
    };

    double localClick = 0;
    for (const Line line : lines) {
        const std::optional<QList<double>> times = clicksToBoard(line, 4 * runs);
        if (!times)
            return 1;
        const double m = median(*times);
        const QString figure = QStringLiteral("remote: click on \"6. Gravar...\" → 32 bytes at the board, %1 "
                                              "(median, max of %2)")
                                   .arg(lineName(line))
                                   .arg(times->size());
        const QString measured = ms(m) + QStringLiteral(", max ") + ms(maximum(*times));
        if (line == Line::Local) {
            localClick = m;
            row(figure, measured);
        } else {
            row(figure, measured, ms(localClick), delta(m, localClick), QStringLiteral("≤ local + 5 ms"),
                verdict(m <= localClick + 5.0));
        }
    }

    double localDump = 0;
    for (const Line line : lines) {
        QList<double> times;
        for (int i = 0; i < runs; ++i) {
            const std::optional<double> t = dumpToControls(line);
            if (!t)
                return 1;
            times << *t;
        }
        const double m = median(times);
        const QString figure = QStringLiteral("remote: dump's last byte → controls show it, tick at once, %1 "
                                              "(median, max of %2)")
                                   .arg(lineName(line))
                                   .arg(times.size());
        const QString measured = ms(m) + QStringLiteral(", max ") + ms(maximum(times));
        if (line == Line::Local) {
            localDump = m;
            row(figure, measured);
        } else {
            row(figure, measured, ms(localDump), delta(m, localDump), QStringLiteral("≤ local + 5 ms"),
                verdict(m <= localDump + 5.0));
        }
    }

    // Five seconds each: a few runs are enough.
    QList<double> silences;
    for (int i = 0; i < (shortRun() ? 1 : 3); ++i) {
        const std::optional<double> t = silentServerToMessage();
        if (!t)
            return 1;
        silences << *t;
    }
    const double deadline = double(BoardSession::OpenTimeout.count());
    const double m = median(silences);
    row(QStringLiteral("remote: server that never answers, click on \"1. Conectar\" → \"tempo esgotado\" "
                       "(median, max of %1)")
            .arg(silences.size()),
        ms(m) + QStringLiteral(", max ") + ms(maximum(silences)), ms(deadline) + QStringLiteral(" (the deadline)"),
        delta(m, deadline), QStringLiteral("≤ deadline + 500 ms"), verdict(maximum(silences) <= deadline + 500.0));
    return 0;
}
