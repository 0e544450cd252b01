// The cost of appending a 64-byte piece to the serial debug log as the log
// grows, through the real path: the board simulator sends the piece, the
// real serial port receives it and the main window's receive handler
// (LazSerial1RxData) appends it to Memo1, which is then repainted at once, so
// that the cost of a piece includes showing it.
//   bench_log [LARGEST_MB]
#include "bench/benchtable.h"
#include "bench/connectedwindow.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>

namespace {

constexpr int kPieces = 200;
// Appends to a long line cost more each: fewer of them.
constexpr int kLongLinePieces = 20;

// The window's receive handler, timed. It replaces the window's own
// connection, which calls the same handler.
class TimedReceive
{
public:
    explicit TimedReceive(ConnectedWindow &w)
        : m_w(w)
    {
        QObject::disconnect(&w.frm.lazSerial1(), &TLazSerial::rxData, &w.frm, nullptr);
        QObject::connect(&w.frm.lazSerial1(), &TLazSerial::rxData, &w.frm, [this] {
            QElapsedTimer clock;
            clock.start();
            m_w.frm.LazSerial1RxData();
            handlerNs += clock.nsecsElapsed();
            clock.restart();
            m_w.memo->viewport()->repaint();
            paintNs += clock.nsecsElapsed();
        });
    }

    qint64 handlerNs = 0;
    qint64 paintNs = 0;

private:
    ConnectedWindow &m_w;
};

QByteArray numberedLine(qint64 n, char fill)
{
    // 62 characters and CR LF: 64 bytes, as a board's status line.
    QByteArray line = "linha " + QByteArray::number(n).rightJustified(9, '0') + ' ';
    return line.leftJustified(62, fill) + "\r\n";
}

struct Cost
{
    double handlerUs;
    double totalUs; // handler and repaint
};

// Sends pieces one by one, each once the previous one is in the log, and
// returns the median cost of one.
Cost appendPieces(ConnectedWindow &w, TimedReceive &timed, qint64 &number, int pieces,
                  const std::function<QByteArray(qint64)> &piece,
                  const std::function<bool(const QByteArray &)> &shown)
{
    QList<double> handler, total;
    for (int i = 0; i < pieces; ++i) {
        const QByteArray bytes = piece(++number);
        const qint64 h0 = timed.handlerNs, p0 = timed.paintNs;
        w.board.send(bytes);
        if (!runUntil([&] { return shown(bytes); }, 10000))
            qFatal("piece %d never reached the log", i);
        handler << double(timed.handlerNs - h0) / 1e3;
        total << double(timed.handlerNs - h0 + timed.paintNs - p0) / 1e3;
    }
    return {Bench::median(handler), Bench::median(total)};
}

// Fills the log up to `bytes` with 64-byte lines through the same path.
void fillTo(ConnectedWindow &w, qint64 &logBytes, qint64 bytes, qint64 &number)
{
    constexpr qint64 kChunk = 1 << 20;
    while (logBytes < bytes) {
        QByteArray chunk;
        const qint64 want = std::min(kChunk, bytes - logBytes);
        chunk.reserve(want + 64);
        while (chunk.size() < want)
            chunk += numberedLine(++number, '.');
        w.board.send(chunk);
        const QString last = QString::fromLatin1(chunk.sliced(chunk.size() - 64, 62));
        if (!runUntil([&] { return w.lastWholeLine() == last; }, 600000))
            qFatal("the log was not filled");
        logBytes += chunk.size();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const qint64 largestMb = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    using namespace Bench;

    QList<qint64> levels = {0, 1, 10, largestMb};
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    Cost first{};
    long emptyLogKb = 0;
    {
        ConnectedWindow w;
        if (!w.connectAndTakeDump())
            return 1;
        TimedReceive timed(w);
        qint64 number = 0;
        qint64 logBytes = w.board.greeting().size();
        for (const qint64 mbytes : levels) {
            QElapsedTimer filling;
            filling.start();
            fillTo(w, logBytes, mbytes << 20, number);
            std::fprintf(stderr, "filled to %lld MB in %lld ms\n", mbytes, filling.elapsed());
            const Cost cost = appendPieces(w, timed, number, kPieces, [](qint64 n) { return numberedLine(n, ' '); },
                                           [&](const QByteArray &b) {
                                               return w.lastWholeLine() == QLatin1String(b.first(62));
                                           });
            logBytes += qint64(kPieces) * 64;
            if (mbytes == 0) {
                first = cost;
                emptyLogKb = statusKb("VmRSS");
            }
            row(QStringLiteral("log: append 64 B to a log of %1 MB").arg(mbytes),
                us(cost.totalUs) + QStringLiteral(" (handler ") + us(cost.handlerUs) + QLatin1Char(')'),
                mbytes == 0 ? QString() : us(first.totalUs),
                mbytes == 0 ? QString() : ratio(cost.totalUs / first.totalUs),
                mbytes == largestMb ? QStringLiteral("≤ 1.50×") : QString(),
                mbytes == largestMb ? verdict(cost.totalUs / first.totalUs <= 1.5) : QString());
        }
        row(QStringLiteral("log: resident size holding %1 MB of log").arg(largestMb), mb(statusKb("VmRSS")),
            mb(emptyLogKb) + QStringLiteral(" (empty log)"));
    }

    // A line that never ends: each piece continues the last line of the log.
    // Digits make one long word, which the log can wrap only where its width
    // runs out; mixed printable text can be wrapped at many places.
    struct Pattern
    {
        const char *name;
        char (*at)(qint64 i);
    };
    const Pattern patterns[] = {
        {"digits", [](qint64 i) { return char('0' + i % 10); }},
        {"mixed text", [](qint64 i) { return char('!' + (i * 7) % 94); }},
    };
    for (const Pattern &pattern : patterns) {
        for (const qint64 lineKb : {16, 64}) {
            ConnectedWindow w;
            if (!w.connectAndTakeDump())
                return 1;
            TimedReceive timed(w);
            const auto text = [&pattern](qint64 from, qint64 size) {
                QByteArray bytes(size, ' ');
                for (qint64 i = 0; i < size; ++i)
                    bytes[i] = pattern.at(from + i);
                return bytes;
            };
            qint64 sent = lineKb * 1024;
            w.board.send(text(0, sent));
            if (!runUntil([&] { return w.memo->document()->lastBlock().length() > sent; }, 60000))
                return 1;
            qint64 number = 0;
            const Cost cost = appendPieces(
                w, timed, number, kLongLinePieces,
                [&](qint64) {
                    sent += 64;
                    return text(sent - 64, 64);
                },
                [&](const QByteArray &) { return w.memo->document()->lastBlock().length() > sent; });
            row(QStringLiteral("log: append 64 B to a %1 KB line of %2 without breaks").arg(lineKb).arg(
                    QLatin1String(pattern.name)),
                us(cost.totalUs) + QStringLiteral(" (handler ") + us(cost.handlerUs) + QLatin1Char(')'),
                us(first.totalUs), ratio(cost.totalUs / first.totalUs));
        }
    }
    return 0;
}
