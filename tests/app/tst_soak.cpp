// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under a board that talks at full speed: megabytes of mixed
// text through the real serial port, then a hang-up. The log must hold every
// byte as sent. Figures are printed: how long the event loop went without a
// 10 ms tick, the throughput, and the CPU spent once the line is gone. That
// last one is also bounded, far above an idle window's use, since a line that
// keeps firing after the hang-up burns a whole core.
#include "tests/support/boardsimulator.h"
#include "tests/support/processcpu.h"
#include "app/logview.h"
#include "link/logstore.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>


#if defined(__SANITIZE_ADDRESS__)
#define ZUNRO_SOAK_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUNRO_SOAK_CHECKED_BUILD 1
#endif
#endif

namespace {

// The checked build runs several times slower; it still gets every kind of
// segment, only fewer of them.
#ifdef ZUNRO_SOAK_CHECKED_BUILD
constexpr qsizetype kStreamBytes = 1 << 20;
#else
constexpr qsizetype kStreamBytes = 5 * (1 << 20) + (1 << 18);
#endif

const QByteArray kEndMarker = QByteArrayLiteral("FIM DO FLUXO");

// A small fixed generator, so every run sends the same bytes.
class Dice
{
public:
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint32 m_state = 20240607u;
};

// Where two texts part, with a little of each from there, for a failure
// message that shows what was lost or added.
QString firstDifference(const QString &shown, const QString &expected)
{
    qsizetype at = 0;
    while (at < shown.size() && at < expected.size() && shown[at] == expected[at])
        ++at;
    return QStringLiteral("the log differs from character %1: shown \"%2\", expected \"%3\"")
        .arg(at)
        .arg(shown.mid(at, 40), expected.mid(at, 40));
}

bool isPrintableAscii(QStringView line)
{
    for (const QChar c : line) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// What a board in trouble might send. Every segment ends with a line break
// of its own, so the plain ASCII lines (ordinary and long) stand alone in
// the log and can be checked without the log's line logic.
struct Stream
{
    QByteArray bytes;
    QList<QByteArray> asciiLines; // in order of sending
    qsizetype longestLine = 0;

    void line(const QByteArray &text, const QByteArray &end, bool ascii)
    {
        bytes += text + end;
        if (ascii)
            asciiLines.append(text);
        longestLine = std::max(longestLine, text.size());
    }

    static Stream make(qsizetype size)
    {
        static const QByteArray ends[] = {"\r\n", "\n", "\r"};
        Stream s;
        Dice dice;
        int number = 0;
        // Two runs of digits, one word each: the log can wrap them only
        // where the width runs out.
        const qsizetype digitRunsAt[] = {size / 3, 2 * size / 3};
        qsizetype digitRuns = 0;
        while (s.bytes.size() < size) {
            if (digitRuns < 2 && s.bytes.size() >= digitRunsAt[digitRuns]) {
                QByteArray digits(digitRuns++ == 0 ? 16 * 1024 : 64 * 1024, '0');
                for (qsizetype i = 0; i < digits.size(); ++i)
                    digits[i] = char('0' + (i * 3 + number) % 10);
                s.line(digits, "\r\n", true);
            }
            const QByteArray end = ends[dice.below(3)];
            switch (dice.below(8)) {
            case 0: { // a long line without breaks, but with places to wrap at
                QByteArray text;
                const int length = 8 * 1024 + dice.below(56 * 1024);
                text.reserve(length);
                for (int i = 0; i < length; ++i)
                    text.append(char('!' + (i * 7 + number) % 94));
                s.line(text, end, true);
                break;
            }
            case 1: { // control bytes, NUL included; one that is not a tab at least
                QByteArray text = "ctl ";
                for (int i = 0, n = 1 + dice.below(40); i < n; ++i) {
                    const int c = dice.below(33);
                    text.append(c == 32 ? char(0x7f) : c == '\r' || c == '\n' ? char(0) : char(c));
                    text.append(char('a' + dice.below(26)));
                }
                text.append('\0');
                s.line(text, end, false);
                break;
            }
            case 2: { // invalid UTF-8 among valid multi-byte characters
                static const QByteArray bad[] = {"\xff", "\xfe", "\xc3(", "\xe2\x82", "\xc0\xaf",
                                                 "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80\x80"};
                QByteArray text = "utf8 a\xc3\xa7\xc3\xa3o ";
                for (int i = 0, n = 1 + dice.below(12); i < n; ++i)
                    text += bad[dice.below(8)] + QByteArray("x\xe2\x82\xac ");
                s.line(text, end, false);
                break;
            }
            default: // ordinary lines, as a board reports
                for (int i = 0, n = 1 + dice.below(60); i < n; ++i) {
                    s.line(QByteArray("linha ") + QByteArray::number(++number).rightJustified(7, '0')
                               + " COR RX=1 LINK=0 TX=1 fonte 13.8V temp 31C",
                           ends[dice.below(3)], true);
                }
                break;
            }
        }
        s.line(kEndMarker, "\r\n", true);
        return s;
    }
};

} // namespace

// Tells when the board's last line is in the log. Waiting for its signal
// runs a real event loop, as the program does; QTRY_VERIFY would sleep
// 10 ms between its passes and leave the port unread meanwhile.
class EndOfStream : public QObject
{
    Q_OBJECT

public:
    EndOfStream(const TLazSerial *serial, LogView *memo)
    {
        // Connected after the window's own handler, so it runs after it.
        connect(serial, &TLazSerial::rxData, this, [this, memo] {
            const LogStore &log = memo->store();
            if (!m_seen && log.lineCount() > 1 && log.lineText(log.lineCount() - 2) == QLatin1String(kEndMarker)) {
                m_seen = true;
                Q_EMIT seen();
            }
        });
    }

Q_SIGNALS:
    void seen();

private:
    bool m_seen = false;
};

class TestSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void megabytesAtFullSpeedThenHangUp();
};

void TestSoak::megabytesAtFullSpeedThenHangUp()
{
    const Stream stream = Stream::make(kStreamBytes);
    QVERIFY(stream.bytes.size() >= kStreamBytes);

    BoardSimulator board;
    QVERIFY2(board.isValid(), qPrintable(board.errorString()));
    WindowFixture f;
    TfrmPrincipal &frm = f.frm();
    frm.setPortListing([&board] { return board.portPath(); });
    frm.setTickIntervalForTests(24 * 3600 * 1000); // the ticks are run by hand
    frm.show();
    auto *memo = f.find<LogView>("Memo1");
    auto *button1 = f.find<QPushButton>("Button1");
    auto *button3 = f.find<QPushButton>("Button3");

    // Connected: the greeting's dump taken on the first tick.
    press(frm, "Button1");
    QVERIFY(board.waitForGreetingsSent(1));
    QTRY_VERIFY(memo->store().lineCount() > 3);
    frm.connection().tick();
    QVERIFY(button3->isEnabled());
    QVERIFY(!button1->isEnabled());

    qsizetype rxEvents = 0;
    QObject::connect(&frm.lazSerial1(), &TLazSerial::rxData, &frm, [&rxEvents] { ++rxEvents; });
    QElapsedTimer sinceTick;
    qint64 longestGapMs = 0;
    qsizetype ticks = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
        ++ticks;
    });

    QElapsedTimer streaming;
    streaming.start();
    sinceTick.start();
    ticker.start();
    EndOfStream end(&frm.lazSerial1(), memo);
    QSignalSpy endSpy(&end, &EndOfStream::seen);
    board.send(stream.bytes);
    // The board's last line in the log: every byte has left the board. The
    // wait ends well inside the test runner's time-out, so a stall is
    // reported here rather than killed there.
    QVERIFY2(endSpy.wait(90000), "the end of the stream never reached the log");
    const qint64 streamingMs = streaming.elapsed();
    longestGapMs = std::max(longestGapMs, sinceTick.elapsed());
    ticker.stop();

    qInfo("soak: throughput: %.2f MB in %lld ms (%.2f MB/s), %lld receive events, longest line %lld bytes",
          double(stream.bytes.size()) / (1 << 20), streamingMs,
          double(stream.bytes.size()) / (1 << 20) / (double(std::max<qint64>(streamingMs, 1)) / 1000.0),
          qlonglong(rxEvents), qlonglong(stream.longestLine));
    qInfo("soak: longest gap between 10 ms timer ticks: %lld ms (%lld ticks)", longestGapMs, qlonglong(ticks));

    // The log holds exactly what its store makes of the bytes in one piece,
    // however the port cut them...
    // The opening is the program's own line, ahead of what the board sent.
    const QString shown = memo->toPlainText();
    QVERIFY(memo->store().isMark(0));
    LogView reference;
    reference.appendMark(memo->store().lineText(0));
    reference.append(board.greeting() + stream.bytes);
    const QString expected = reference.toPlainText();
    QVERIFY2(shown == expected, qPrintable(firstDifference(shown, expected)));
    // ...and, independently of that logic, every plain ASCII line that was
    // sent is a line of its own, in order.
    QList<QByteArray> asciiShown;
    for (const QStringView line : QStringView(shown).split(QLatin1Char('\n')).mid(1)) {
        if (!line.isEmpty() && isPrintableAscii(line))
            asciiShown.append(line.toLatin1());
    }
    const QList<QByteArray> greetingLines = board.greeting().trimmed().split('\n');
    QList<QByteArray> asciiSent;
    for (const QByteArray &l : greetingLines)
        asciiSent.append(l.trimmed());
    asciiSent += stream.asciiLines;
    QCOMPARE(asciiShown.size(), asciiSent.size());
    QVERIFY(asciiShown == asciiSent);

    // The hang-up: Idle, and quiet afterwards.
    QSignalSpy statusSpy(&frm.lazSerial1(), &TLazSerial::status);
    ModalCatcher catcher;
    board.hangUp();
    QTRY_VERIFY(!frm.lazSerial1().isActive());
    QTRY_VERIFY(button1->isEnabled());
    QVERIFY(!button3->isEnabled());
    QVERIFY(f.find("Label12")->isHidden());
    QVERIFY(!frm.timer1().isActive());
    QCOMPARE(statusSpy.size(), 1);
    QTRY_COMPARE(catcher.count(), 1); // the loss is told once

    const double cpuBefore = processCpuMs();
    QVERIFY(!statusSpy.wait(500)); // no second close
    const double cpuUsed = processCpuMs() - cpuBefore;
    qInfo("soak: CPU time in the 500 ms after the hang-up: %.1f ms", cpuUsed);
    // Far above what an idle window uses; a line still firing burns it all.
    QVERIFY2(cpuUsed < 200.0, qPrintable(QStringLiteral("%1 ms of CPU in 500 ms after the hang-up").arg(cpuUsed)));
    // Nothing came in after it: the log holds one line more, the loss's mark.
    const QString after = memo->toPlainText();
    QVERIFY(after.startsWith(shown));
    QVERIFY(memo->store().isMark(memo->store().lineCount() - 2));
    QVERIFY2(after.mid(shown.size()).endsWith(QStringLiteral(" (conexão perdida)\n")), qPrintable(after.right(200)));
    QVERIFY(after.mid(shown.size()).count(QLatin1Char('\n')) <= 2);
    QCOMPARE(catcher.count(), 1);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
