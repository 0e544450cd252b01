// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/boardsimulator.h"
#include "app/janelas.h"
#include "app/logview.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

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

    // "1. Conectar", then wait for the greeting's lines in the log.
    bool connect(int greetingLines)
    {
        if (!board.isValid()) {
            std::fprintf(stderr, "no board: %s\n", qPrintable(board.errorString()));
            return false;
        }
        if (!QTest::qWaitForWindowExposed(&frm))
            return false;
        sinceClick.start();
        frm.Button1Click();
        return runUntil([&] { return memo->store().lineCount() > greetingLines; }, 5000);
    }

    // The greeting's dump taken by one tick run by hand: Connected.
    bool connectAndTakeDump()
    {
        frm.setTickIntervalForTests(24 * 3600 * 1000);
        if (!connect(3))
            return false;
        frm.Timer1Timer();
        return button3->isEnabled();
    }

    // The log's last whole line: the one before the empty line that a
    // final line break leaves.
    QString lastWholeLine() const
    {
        const LogStore &log = memo->store();
        return log.lineCount() > 1 ? log.lineText(log.lineCount() - 2) : QString();
    }

    BoardSimulator board;
    QElapsedTimer sinceClick; // started by connect(), with the timer
    Janelas janelas;
    TfrmPrincipal &frm = janelas.frmPrincipal;
    LogView *memo = nullptr;
    QPushButton *button3 = nullptr;
};
