// SPDX-License-Identifier: GPL-3.0-or-later
// The link's two latencies, through the real windows, the real serial port
// and the board simulator:
//  - from the dump's last byte leaving the board to the settings controls
//    showing it: the waiting window takes the dump on its one-second tick, so
//    this is up to one tick by design; the dump is sent at phases spread over
//    the tick;
//  - from the click on "6. Gravar Novas Configs Na Placa" to the 32 bytes
//    arriving at the board.
// A pseudo-terminal moves bytes at once, so the 33 ms that 32 bytes take on a
// 9600-baud line are added to the second figure, not measured.
//   bench_link [--short] [RUNS]
#include "bench/benchtable.h"
#include "bench/connectedwindow.h"
#include "bench/writeclick.h"
#include "config/configstring.h"
#include "tests/support/testdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A dump whose callsign differs from the design's, so that taking it shows.
const QByteArray kDump = buildConfigString(boardExample());

// 32 bytes of 10 bits (start, 8 data, stop) at 9600 baud.
constexpr double kLineMs = 32 * 10 * 1000.0 / 9600.0;

// Times of the tick that takes the dump and of the controls' first paint
// once they hold it.
class DumpWatch : public QObject
{
public:
    DumpWatch(const QTimer &timer, QLineEdit *callsign)
        : m_callsign(callsign)
    {
        // A filter only looks: the window's timer stays as the window set it.
        const_cast<QTimer &>(timer).installEventFilter(this);
        callsign->installEventFilter(this);
        QObject::connect(callsign, &QLineEdit::textChanged, this, [this] { applied = true; });
    }

    Clock::time_point lastTick;
    std::optional<Clock::time_point> tickThatTookIt;
    std::optional<Clock::time_point> painted;
    bool applied = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && watched != m_callsign)
            lastTick = Clock::now();
        if (event->type() == QEvent::Paint && watched == m_callsign && applied && !painted) {
            painted = Clock::now();
            tickThatTookIt = lastTick;
        }
        return false;
    }

private:
    QLineEdit *m_callsign;
};

} // namespace

int main(int argc, char *argv[])
{
    using namespace Bench;
    takeShortFlag(argc, argv);
    QApplication app(argc, argv);
    const int runs = count(argc, argv, 1, 10, 2, 2);
    // Connecting to a board asks nothing: a message here is a change of the
    // window that this benchmark has not been taught.
    ModalCatcher catcher;

    // Dump to controls, with the window's own one-second timer.
    QList<double> toShown, afterTick;
    for (int i = 0; i < runs; ++i) {
        BoardSimulator::Options options;
        options.placement = BoardSimulator::DumpPlacement::None; // two short lines; the dump comes later
        ConnectedWindow w(options);
        DumpWatch watch(w.frm.timer1(), w.frm.findChild<QLineEdit *>(QStringLiteral("edtIndicativo")));
        if (!w.connect())
            return 1;
        // The timer started with the click; the dump goes out at a phase of
        // its period spread evenly over the runs.
        const qint64 phaseMs = (1000 * (2 * i + 1)) / (2 * runs);
        const qint64 dueMs = w.sinceClick.elapsed() < phaseMs ? phaseMs : phaseMs + 1000;
        Clock::time_point sent;
        QTimer::singleShot(int(dueMs - w.sinceClick.elapsed()), Qt::PreciseTimer, [&] {
            sent = Clock::now();
            w.board.send(kDump + "\r\n");
        });
        if (!runUntil([&] { return watch.painted.has_value(); }, 15000) || !w.button3->isEnabled()
            || !catcher.texts().isEmpty()) {
            std::fprintf(stderr, "the dump was not taken; messages: %s\n",
                         qPrintable(catcher.texts().join(QLatin1Char('|'))));
            return 1;
        }
        toShown << msBetween(sent, *watch.painted);
        afterTick << msBetween(*watch.tickThatTookIt, *watch.painted);
    }
    // Qt lets a coarse one-second timer fire up to 5 % late.
    row(QStringLiteral("link: dump's last byte → controls show it (median, max of %1)").arg(runs),
        ms(median(toShown)) + QStringLiteral(", max ") + ms(maximum(toShown)), QString(), QString(),
        QStringLiteral("≤ one 1 s tick"), verdict(maximum(toShown) <= 1050.0));
    row(QStringLiteral("link: … of which after the tick (median, max)"),
        ms(median(afterTick)) + QStringLiteral(", max ") + ms(maximum(afterTick)));

    // Click on "6. Gravar..." to the 32 bytes at the board.
    ConnectedWindow w;
    if (!w.connectAndTakeDump() || !catcher.texts().isEmpty()) {
        std::fprintf(stderr, "could not connect; messages: %s\n", qPrintable(catcher.texts().join(QLatin1Char('|'))));
        return 1;
    }
    QList<double> toBoard;
    for (int i = 0; i < 4 * runs; ++i) {
        const std::optional<double> t = clickToBoard(w, catcher, QStringLiteral("local pseudo-terminal"));
        if (!t)
            return 1;
        toBoard << *t;
    }
    const double worst = maximum(toBoard) + kLineMs;
    row(QStringLiteral("link: click on \"6. Gravar...\" → 32 bytes at the board (median, max of %1)")
            .arg(toBoard.size()),
        ms(median(toBoard)) + QStringLiteral(", max ") + ms(maximum(toBoard)));
    row(QStringLiteral("link: … with 33.3 ms on a 9600-baud line (max)"), ms(worst), QString(), QString(),
        QStringLiteral("≤ 50 ms"), verdict(worst <= 50.0));
    return 0;
}
