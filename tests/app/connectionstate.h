// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/connectionlook.h"
#include "app/frmprincipal.h"
#include "tests/app/receivedlines.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>

// The state of the window's connection as its accessor gives it, whether
// the port is open, and whether everything that shows the state (the wait,
// Timer1, the buttons, the "Placa" menu) follows it, for comparing with
// QCOMPARE.
struct Estado
{
    ConnectionController::State state;
    bool portOpen;
    bool lookFollows = true;

    friend bool operator==(const Estado &, const Estado &) = default;
};

inline const Estado kIdle{ConnectionController::State::Idle, false};
inline const Estado kWaiting{ConnectionController::State::Waiting, true};
// A line behind a server is still being set up.
inline const Estado kOpening{ConnectionController::State::Waiting, false};
inline const Estado kVerifying{ConnectionController::State::Verifying, true};
// The session gave up the wait; the window tells it at its next tick.
inline const Estado kWaitEnded{ConnectionController::State::WaitEnded, false};
inline const Estado kConnected{ConnectionController::State::Connected, true};

inline Estado estadoDa(TfrmPrincipal &frm)
{
    const auto shown = [&frm](const char *name) {
        QObject *o = frm.findChild<QObject *>(QString::fromLatin1(name));
        if (!o)
            qFatal("no control named %s", name);
        return o;
    };
    const auto enabled = [&shown](const char *name) {
        QObject *o = shown(name);
        if (auto *action = qobject_cast<QAction *>(o))
            return action->isEnabled();
        return qobject_cast<QWidget *>(o)->isEnabled();
    };
    const bool waiting = !qobject_cast<QWidget *>(shown("Label12"))->isHidden();
    const ConnectionController::State state = frm.connection().state();
    const ConnectionLook look{waiting && frm.timer1().isActive(), enabled("Button1"), enabled("Button3"),
                              enabled("actionDisconnect"), enabled("actionVerifyBoard")};
    const bool follows = look == lookOf(state) && frm.timer1().isActive() == waiting
        && enabled("actionConnectNetwork") == look.connect;
    return {state, frm.lazSerial1().isActive(), follows};
}

namespace QTest {
template <>
inline char *toString(const Estado &e)
{
    return qstrdup(qPrintable(QStringLiteral("%1, port %2, look follows %3")
                                  .arg(QString::fromLatin1(QMetaEnum::fromType<ConnectionController::State>()
                                                               .valueToKey(int(e.state))))
                                  .arg(e.portOpen)
                                  .arg(e.lookFollows)));
}
} // namespace QTest
