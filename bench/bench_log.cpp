// SPDX-License-Identifier: GPL-3.0-or-later
// The serial debug log under a board that talks for days, through the real
// path: the board simulator sends, the real serial port receives, the
// receive handler appends and the log is repainted at once, so that the cost
// of a piece includes showing it. Each figure is measured on the program's
// log and, in the row below it, on the text-edit log the program had before
// (kept here, as OldLog, as the baseline).
//   bench_log [--short] [LARGEST_MB]
//   bench_log --memory new|old LINE_BYTES MB   (one figure, for the parent)
// The short run takes the same rows on logs of a few megabytes and a tenth
// of the pieces.
#include "bench/benchtable.h"
#include "bench/connectedwindow.h"
#include "bench/oldlogtext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace Bench;

// One log under test, with the serial port that feeds it and a button to
// click while it is busy.
class Subject
{
public:
    virtual ~Subject() = default;
    virtual bool open() = 0;
    virtual BoardSimulator &board() = 0;
    // Hands every received piece to onPiece, from the event loop.
    virtual void listen(std::function<void(const QByteArray &piece)> onPiece) = 0;
    virtual void handle(const QByteArray &piece) = 0; // the receive handler
    virtual QWidget *paintTarget() = 0;
    virtual void take(QByteArrayView bytes) = 0; // straight into the log, to fill it
    virtual qint64 lastLineChars() const = 0;
    virtual qint64 charactersShown() const = 0;
    virtual QString lastWholeLine() const = 0;
    virtual QAbstractButton *button() = 0;
};

// The program's main window and its log.
class NewLog : public Subject
{
public:
    bool open() override
    {
        if (!w.connectAndTakeDump())
            return false;
        // The bench's timed handler takes the window's place.
        QObject::disconnect(&w.frm.boardSession(), &BoardSession::received, &w.frm, nullptr);
        return true;
    }
    BoardSimulator &board() override { return w.board; }
    void listen(std::function<void(const QByteArray &piece)> onPiece) override
    {
        QObject::connect(&w.frm.boardSession(), &BoardSession::received, &w.frm, onPiece);
    }
    void handle(const QByteArray &piece) override { w.memo->append(piece); }
    QWidget *paintTarget() override { return w.memo->viewport(); }
    void take(QByteArrayView bytes) override { w.memo->append(bytes); }
    qint64 lastLineChars() const override
    {
        const LogStore &s = w.memo->store();
        return s.lineLength(s.lineCount() - 1);
    }
    qint64 charactersShown() const override { return w.memo->store().byteCount(); }
    QString lastWholeLine() const override { return w.lastWholeLine(); }
    QAbstractButton *button() override { return w.frm.findChild<QPushButton *>(QStringLiteral("Button2")); }

    ConnectedWindow w;
};

// The log as it was: a read-only text edit to which each piece is appended
// as text, with the same look, size and line logic.
class OldLog : public Subject
{
public:
    OldLog()
    {
        window.resize(780, 566);
        memo = new QPlainTextEdit(&window);
        memo->setGeometry(312, 64, 456, 487);
        memo->setReadOnly(true);
        memo->setUndoRedoEnabled(false);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setWordWrapMode(QTextOption::WrapAnywhere);
        memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: rgb(0, 0, 0); color: rgb(0, 255, 14); "
                                           "font-family: \"Courier\"; font-size: 13px; }"));
        tocar = new QPushButton(QStringLiteral("tocar"), &window);
        tocar->setGeometry(97, 72, 51, 25);
    }
    bool open() override
    {
        window.show();
        if (!board().isValid() || !QTest::qWaitForWindowExposed(&window))
            return false;
        port.setDevice(board().portPath());
        port.open();
        listen([this](const QByteArray &piece) { handle(piece); });
        const bool greeted = runUntil([&] { return memo->document()->blockCount() > 3; }, 5000);
        QObject::disconnect(&port, &TLazSerial::rxData, &window, nullptr);
        return greeted;
    }
    BoardSimulator &board() override { return m_board; }
    void listen(std::function<void(const QByteArray &piece)> onPiece) override
    {
        QObject::connect(&port, &TLazSerial::rxData, &window, [this, onPiece] { onPiece(port.readAll()); });
    }
    void handle(const QByteArray &piece) override { take(piece); }
    QWidget *paintTarget() override { return memo->viewport(); }
    void take(QByteArrayView bytes) override
    {
        const QString texto = text(bytes);
        if (texto.isEmpty())
            return;
        QScrollBar *barra = memo->verticalScrollBar();
        const bool noFim = barra->value() == barra->maximum();
        QTextCursor cursor(memo->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(texto);
        if (noFim)
            barra->setValue(barra->maximum());
    }
    qint64 lastLineChars() const override { return memo->document()->lastBlock().length() - 1; }
    qint64 charactersShown() const override { return memo->document()->characterCount(); }
    QString lastWholeLine() const override { return memo->document()->lastBlock().previous().text(); }
    QAbstractButton *button() override { return tocar; }

    BoardSimulator m_board;
    QWidget window;
    QPlainTextEdit *memo = nullptr;
    QPushButton *tocar = nullptr;
    TLazSerial port;
    OldLogText text;
};

std::unique_ptr<Subject> make(bool isNew)
{
    if (isNew)
        return std::make_unique<NewLog>();
    return std::make_unique<OldLog>();
}

QString label(bool isNew)
{
    return isNew ? QStringLiteral("log") : QStringLiteral("old log (text edit)");
}

// The receive handler, timed with the repaint that follows it.
class Timed
{
public:
    explicit Timed(Subject &s)
    {
        s.listen([this, &s](const QByteArray &piece) {
            QElapsedTimer clock;
            clock.start();
            s.handle(piece);
            s.paintTarget()->repaint();
            totalNs += clock.nsecsElapsed();
            ++events;
        });
    }
    qint64 totalNs = 0;
    qint64 events = 0;
};

// The full run's count of pieces, or a tenth of it in a short run.
int pieces(int full)
{
    return shortRun() ? std::max(5, full / 10) : full;
}

QByteArray numberedLine(qint64 n, char fill, int bytes = 64)
{
    QByteArray line = "linha " + QByteArray::number(n).rightJustified(9, '0') + ' ';
    return line.leftJustified(bytes - 2, fill, true) + "\r\n";
}

QByteArray digits(qint64 from, qint64 size)
{
    QByteArray bytes(size, ' ');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('0' + (from + i) % 10);
    return bytes;
}

// Fills the log straight to `bytes` with lines of lineBytes.
void fillLines(Subject &s, qint64 &filled, qint64 bytes, qint64 &number, int lineBytes = 64)
{
    while (filled < bytes) {
        QByteArray chunk;
        const qint64 want = std::min<qint64>(1 << 20, bytes - filled);
        chunk.reserve(want + lineBytes);
        while (chunk.size() < want)
            chunk += numberedLine(++number, '.', lineBytes);
        s.take(chunk);
        filled += chunk.size();
    }
}

// The median cost of one piece through the real path, each sent once the
// one before it is in the log.
double pieceCost(Subject &s, Timed &timed, int pieces, const std::function<QByteArray()> &next,
                 const std::function<bool()> &arrived)
{
    QList<double> costs;
    for (int i = 0; i < pieces; ++i) {
        const qint64 before = timed.totalNs;
        s.board().send(next());
        if (!runUntil(arrived, 20000))
            qFatal("a piece never reached the log");
        costs << double(timed.totalNs - before) / 1e3;
    }
    return median(costs);
}

// Appending to a log of growing size; returns the cost on an empty log.
double appendRows(bool isNew, const QList<qint64> &levels)
{
    auto s = make(isNew);
    if (!s->open())
        qFatal("no connection");
    Timed timed(*s);
    qint64 number = 0, filled = 0;
    double first = 0;
    for (const qint64 mbytes : levels) {
        fillLines(*s, filled, mbytes << 20, number);
        s->paintTarget()->repaint();
        QByteArray sent;
        const double cost = pieceCost(
            *s, timed, pieces(isNew ? 200 : 100),
            [&] {
                sent = numberedLine(++number, ' ');
                return sent;
            },
            [&] { return s->lastWholeLine() == QLatin1String(sent.first(62)); });
        if (mbytes == 0)
            first = cost;
        const bool goal = isNew && mbytes == levels.last();
        row(QStringLiteral("%1: append 64 B to a log of %2 MB").arg(label(isNew)).arg(mbytes), us(cost),
            mbytes == 0 ? QString() : us(first), mbytes == 0 ? QString() : ratio(cost / first),
            goal ? QStringLiteral("≤ 1.20×") : QString(), goal ? verdict(cost / first <= 1.2) : QString());
    }
    return first;
}

// The first size is the reference: a line short enough to cost nothing by
// its length, with the view as full of text as the longer ones leave it.
void longLineRows(bool isNew, const QList<qint64> &lineKb)
{
    double reference = 0;
    for (const qint64 kb : lineKb) {
        auto s = make(isNew);
        if (!s->open())
            qFatal("no connection");
        Timed timed(*s);
        qint64 sent = kb * 1024;
        s->take(digits(0, sent));
        s->paintTarget()->repaint();
        const double cost = pieceCost(
            *s, timed, pieces(isNew ? 100 : 20),
            [&] {
                sent += 64;
                return digits(sent - 64, 64);
            },
            [&] { return s->lastLineChars() >= sent; });
        const bool first = kb == lineKb.first();
        if (first)
            reference = cost;
        const QString size = kb >= 1024 ? QStringLiteral("%1 MB").arg(kb / 1024) : QStringLiteral("%1 KB").arg(kb);
        row(QStringLiteral("%1: append 64 B to the end of a %2 line without breaks").arg(label(isNew), size),
            us(cost), first ? QString() : us(reference), first ? QString() : ratio(cost / reference),
            isNew && !first ? QStringLiteral("≤ 1.20×") : QString(),
            isNew && !first ? verdict(cost / reference <= 1.2) : QString());
    }
}

// Ten megabytes at full speed; meanwhile a click on the button every 50 ms,
// timed from the moment it is queued to the button's answer.
void fullSpeedRows(bool isNew, bool breaks, qint64 bytes, int timeLimitMs)
{
    auto s = make(isNew);
    if (!s->open())
        qFatal("no connection");
    // The handler alone: the log paints itself when it would in the program.
    s->listen([&s](const QByteArray &piece) { s->handle(piece); });
    QByteArray stream;
    stream.reserve(bytes + 64);
    qint64 number = 0;
    if (breaks) {
        while (stream.size() < bytes)
            stream += numberedLine(++number, '-');
    } else {
        stream = digits(0, bytes);
    }
    const QByteArray end = "\r\nFIM\r\n";

    QAbstractButton *button = s->button();
    QList<double> clicks;
    QElapsedTimer sinceClick;
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&] { clicks << double(sinceClick.nsecsElapsed()) / 1e6; });
    QTimer clicker;
    clicker.setInterval(50);
    QObject::connect(&clicker, &QTimer::timeout, button, [&] {
        const QPointF centre = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(centre);
        sinceClick.start();
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });

    QElapsedTimer clock;
    clock.start();
    clicker.start();
    s->board().send(stream + end);
    const bool all = runUntil([&] { return s->lastWholeLine() == QLatin1String("FIM"); }, timeLimitMs);
    const double seconds = double(clock.elapsed()) / 1000.0;
    clicker.stop();
    const double taken = all ? double(stream.size()) : double(s->charactersShown());
    const double rate = taken / (1 << 20) / seconds;
    const QString what = breaks ? QStringLiteral("64-byte lines") : QStringLiteral("no line breaks");
    row(QStringLiteral("%1: %2 MB of %3 at full speed").arg(label(isNew)).arg(bytes >> 20).arg(what),
        all ? QStringLiteral("%1 MB/s (%2 s)").arg(rate, 0, 'f', 2).arg(seconds, 0, 'f', 1)
            : QStringLiteral("%1 MB taken in %2 s, not all").arg(taken / (1 << 20), 0, 'f', 2).arg(seconds, 0, 'f', 0),
        QString(), QString(), isNew ? QStringLiteral("all, ≥ 5 MB/s") : QString(),
        isNew ? verdict(all && rate >= 5.0) : QString());
    if (!breaks) {
        row(QStringLiteral("%1: click answered during it (median, max of %2)").arg(label(isNew)).arg(clicks.size()),
            clicks.isEmpty() ? QStringLiteral("none answered")
                             : QStringLiteral("%1, max %2").arg(ms(median(clicks)), ms(maximum(clicks))),
            QString(), QString(), isNew ? QStringLiteral("≤ 50 ms") : QString(),
            isNew ? verdict(!clicks.isEmpty() && maximum(clicks) <= 50.0) : QString());
    }
}

// A child process: the log alone, filled straight to `mb` with lines of
// lineBytes; prints the resident bytes it took per byte received.
int memoryChild(bool isNew, int lineBytes, qint64 mb)
{
    const long before = statusKb("VmRSS");
    std::unique_ptr<LogView> view;
    std::unique_ptr<QPlainTextEdit> memo;
    OldLogText text;
    QWidget *shown = nullptr;
    if (isNew) {
        view = std::make_unique<LogView>();
        shown = view.get();
    } else {
        memo = std::make_unique<QPlainTextEdit>();
        memo->setReadOnly(true);
        memo->setWordWrapMode(QTextOption::WrapAnywhere);
        shown = memo.get();
    }
    shown->setStyleSheet(QStringLiteral("font-family: \"Courier\"; font-size: 13px;"));
    shown->resize(456, 487);
    shown->show();
    const long empty = statusKb("VmRSS");
    qint64 filled = 0, number = 0;
    while (filled < (mb << 20)) {
        QByteArray chunk;
        while (chunk.size() < (64 << 10))
            chunk += numberedLine(++number, '.', lineBytes);
        if (isNew) {
            view->append(chunk);
        } else {
            QTextCursor cursor(memo->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(text(chunk));
        }
        filled += chunk.size();
    }
    shown->repaint();
    const long after = statusKb("VmRSS");
    Q_UNUSED(before);
    std::printf("%.3f\n", double(after - empty) * 1024.0 / double(filled));
    return 0;
}

double memoryFigure(bool isNew, int lineBytes, qint64 mb)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory"), isNew ? QStringLiteral("new") : QStringLiteral("old"),
                 QString::number(lineBytes), QString::number(mb)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the memory probe failed");
    return child.readAllStandardOutput().trimmed().toDouble();
}

void memoryRows(qint64 newMb, qint64 oldMb)
{
    for (const int lineBytes : {64, 16}) {
        const double fresh = memoryFigure(true, lineBytes, newMb);
        const double old = memoryFigure(false, lineBytes, oldMb);
        row(QStringLiteral("log: resident bytes per received byte, %1 MB of %2-byte lines").arg(newMb).arg(lineBytes),
            QString::number(fresh, 'f', 2),
            QStringLiteral("%1 (old log, %2 MB)").arg(old, 0, 'f', 2).arg(oldMb), ratio(fresh / old),
            QStringLiteral("≤ 2"), verdict(fresh <= 2.0));
    }
}

// The two logs side by side with the same text, for comparing their look by
// screenshot; closes itself after a few seconds.
int showBoth()
{
    QByteArray text = "NORVEK\r\nControladora de Repetidora\r\n" + BoardSimulator::defaultDump() + "\r\n";
    for (int i = 1; i <= 12; ++i)
        text += numberedLine(i, i % 3 ? ' ' : '.');
    text += "Detec\xc3\xa7\xc3\xa3o \xe2\x82\xac inv\xe1lido\r\n";
    text += QByteArray("Controle: NUL\0 SOH\x01 ESC\x1b DEL\x7f TAB\t fim\r\n", 40);
    text += digits(0, 150) + "\r\n";
    for (int i = 13; i <= 20; ++i)
        text += numberedLine(i, ' ');
    QWidget window;
    window.setWindowTitle(QStringLiteral("antes (esquerda) e agora (direita)"));
    window.resize(2 * 456 + 30, 487 + 20);
    OldLog old;
    old.memo->setParent(&window);
    old.memo->setGeometry(10, 10, 456, 487);
    old.take(text);
    auto *view = new LogView(&window);
    view->setStyleSheet(QStringLiteral("LogView { background-color: rgb(0, 0, 0); color: rgb(0, 255, 14); "
                                       "font-family: \"Courier\"; font-size: 13px; }"));
    view->setGeometry(20 + 456, 10, 456, 487);
    view->append(text);
    window.move(0, 0);
    window.show();
    QTimer::singleShot(6000, &window, &QWidget::close);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    takeShortFlag(argc, argv);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--memory"))
        return memoryChild(args[2] == QLatin1String("new"), args[3].toInt(), args[4].toLongLong());
    if (args.size() == 2 && args[1] == QLatin1String("--show-both"))
        return showBoth();
    const qint64 largestMb = args.size() > 1 ? std::max(1, args[1].toInt()) : (shortRun() ? 4 : 100);

    // The text edit grows slowly and by many bytes per byte: its figures are
    // taken on smaller logs and shorter runs.
    const bool quick = shortRun();
    memoryRows(quick ? 4 : 50, quick ? 1 : 10);
    QList<qint64> levels = {0, 1, 10, largestMb};
    if (quick)
        levels = {0, 1, largestMb};
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    appendRows(true, levels);
    appendRows(false, quick ? QList<qint64>{0, 1} : QList<qint64>{0, 1, 10});
    longLineRows(true, quick ? QList<qint64>{1, 64, 1024} : QList<qint64>{1, 64, 1024, 10 * 1024});
    longLineRows(false, quick ? QList<qint64>{1, 16} : QList<qint64>{1, 16, 64});
    const qint64 stream = qint64(quick ? 1 : 10) << 20;
    // The old log cannot take unbroken text at any useful speed: it is given
    // a bound, and the row says how much it took in it.
    fullSpeedRows(true, false, stream, 120000);
    fullSpeedRows(false, false, stream, quick ? 3000 : 20000);
    fullSpeedRows(true, true, stream, 120000);
    fullSpeedRows(false, true, stream, 60000);
    return 0;
}
