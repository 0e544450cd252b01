// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/boardsimulator.h"
#include "app/programwindows.h"
#include "app/logview.h"
#include "link/boardsession.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

// Runs the event loop, as the program's own runs, until done() holds or the
// time is up. QTest::qWaitFor would sleep 10 ms between its passes, leaving
// the serial port unread and the timers late meanwhile.
inline bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

// The windows keep board copies, recent addresses, pinned servers and this
// computer's certificate in the user's folders: a benchmark keeps them in
// folders of its own, gone when it ends, and starts as on a fresh install.
inline void useScratchHome()
{
    static QTemporaryDir home;
    static bool set = false;
    if (std::exchange(set, true))
        return;
    if (!home.isValid())
        qFatal("no scratch folder: %s", qPrintable(home.errorString()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
}

// The first paint of an edit once it shows this text: when the user sees a
// setting taken from the board.
class PaintWatch : public QObject
{
public:
    PaintWatch(QLineEdit *edit, const QString &text)
        : m_edit(edit)
        , m_text(text)
    {
        edit->installEventFilter(this);
    }
    std::optional<std::chrono::steady_clock::time_point> painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted && m_edit->text() == m_text)
            painted = std::chrono::steady_clock::now();
        return false;
    }

private:
    QLineEdit *m_edit;
    QString m_text;
};

// The program's windows with a simulated board as the one serial port the
// system lists. The board outlives the windows, as a plugged-in board does.
struct ConnectedWindow
{
    explicit ConnectedWindow(const BoardSimulator::Options &options = {})
        : board(options)
    {
        frm.setPortListing([this] { return board.portPath(); });
        memo = frm.findChild<LogView *>(QStringLiteral("Memo1"));
        button3 = frm.findChild<QPushButton *>(QStringLiteral("Button3"));
        frm.show();
    }

    // "1. Conectar", then wait until the board's greeting has ended in the
    // log: its last line is the log's last whole line, after lines that the
    // window adds of its own (the port opened).
    bool connect()
    {
        if (!board.isValid()) {
            std::fprintf(stderr, "no board: %s\n", qPrintable(board.errorString()));
            return false;
        }
        if (!QTest::qWaitForWindowExposed(&frm))
            return false;
        const QList<QByteArray> lines = board.greeting().trimmed().split('\n');
        const QString greetingEnd = QString::fromLatin1(lines.last().trimmed());
        const qsizetype linesBefore = memo->store().lineCount();
        sinceClick.start();
        frm.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        if (runUntil([&] { return memo->store().lineCount() > linesBefore && lastWholeLine() == greetingEnd; },
                     5000))
            return true;
        std::fprintf(stderr, "the greeting did not reach the log; it holds:\n%s\n", qPrintable(memo->toPlainText()));
        return false;
    }

    // The greeting's dump taken by one tick run by hand, once the session
    // has it: Connected.
    bool connectAndTakeDump()
    {
        frm.setTickIntervalForTests(24 * 3600 * 1000);
        bool dumpReady = false;
        const auto ready = QObject::connect(&frm.boardSession(), &BoardSession::dumpReady, &frm,
                                            [&dumpReady] { dumpReady = true; });
        const bool greeted = connect() && runUntil([&] { return dumpReady; }, 5000);
        QObject::disconnect(ready);
        if (!greeted)
            return false;
        frm.connection().tick();
        return button3->isEnabled();
    }

    // The log's last whole line: the one before the empty line that a
    // final line break leaves.
    QString lastWholeLine() const
    {
        const LogStore &log = memo->store();
        return log.lineCount() > 1 ? log.lineText(log.lineCount() - 2) : QString();
    }

    struct ScratchHome
    {
        ScratchHome() { useScratchHome(); }
    } scratch; // before the windows look for their folders
    BoardSimulator board;
    QElapsedTimer sinceClick; // started by connect(), with the timer
    ProgramWindows windows;
    TfrmPrincipal &frm = windows.frmPrincipal;
    LogView *memo = nullptr;
    QPushButton *button3 = nullptr;
};
