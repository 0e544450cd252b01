// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/connectedwindow.h"
#include "tests/app/modalcatcher.h"

#include <QApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

// The window's word that a write has left for the board.
inline const QString kWriteSent = QStringLiteral("Configuração enviada com sucesso para a placa controladora!");

// One press of "6. Gravar Novas Configs Na Placa", as a user makes it, and the
// time from the click to the last of the 32 bytes at the board. A thread
// waits on the board for the bytes while the event loop runs on: the write
// leaves from the event loop, as the program's does. Then the press is seen
// to its end: the window tells that the write has left (the catcher answers
// it, as a user does) and enables the button again. Any other message means
// the window asked something this benchmark does not expect: it is printed
// and the press fails, so that a new question stops the benchmark instead of
// going unanswered or changing what is measured.
inline std::optional<double> clickToBoard(ConnectedWindow &w, const ModalCatcher &catcher, const QString &line)
{
    using Clock = std::chrono::steady_clock;
    const auto ready = [&] { return w.button3->isEnabled() && QApplication::activeModalWidget() == nullptr; };
    if (!runUntil(ready, 5000)) {
        std::fprintf(stderr, "%s: \"6. Gravar...\" was not ready for a press\n", qPrintable(line));
        return std::nullopt;
    }
    const qsizetype toldBefore = catcher.texts().size();
    const QByteArray expected = w.board.dump();
    w.board.clearReceived();
    std::atomic<bool> waited = false;
    std::optional<Clock::time_point> arrived;
    std::thread watcher([&] {
        if (w.board.waitForReceivedBlocking(expected.size(), 10000))
            arrived = Clock::now();
        waited = true;
    });
    const Clock::time_point clicked = Clock::now();
    QTest::mouseClick(w.button3, Qt::LeftButton);
    runUntil([&] { return waited.load(); }, 15000);
    watcher.join();
    const auto told = [&] { return catcher.texts().mid(toldBefore); };
    if (!arrived || w.board.received() != expected) {
        std::fprintf(stderr, "%s: the board did not get the %lld bytes: \"%s\"; messages: %s\n", qPrintable(line),
                     qlonglong(expected.size()), printableBytes(w.board.received()).constData(),
                     qPrintable(told().join(QLatin1Char('|'))));
        return std::nullopt;
    }
    if (!runUntil([&] { return !told().isEmpty() && ready(); }, 5000) || told() != QStringList{kWriteSent}) {
        std::fprintf(stderr, "%s: after the write the window told \"%s\", not only \"%s\"\n", qPrintable(line),
                     qPrintable(told().join(QLatin1Char('|'))), qPrintable(kWriteSent));
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*arrived - clicked).count();
}
