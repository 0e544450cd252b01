// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/frmprincipal.h"
#include "tests/app/receivedlines.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>

// The state of the connection as the main window shows it, for comparing
// with QCOMPARE against the three states a connection goes through.
struct Estado
{
    bool portOpen;
    bool waiting; // "Lendo dados ..." shown
    bool timer;
    bool button1;
    bool button3;

    friend bool operator==(const Estado &, const Estado &) = default;
};

inline const Estado kIdle{false, false, false, true, false};
inline const Estado kWaiting{true, true, true, false, false};
inline const Estado kConnected{true, false, false, false, true};

inline Estado estadoDa(TfrmPrincipal &frm)
{
    const auto shown = [&frm](const char *name) {
        QWidget *w = frm.findChild<QWidget *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control named %s", name);
        return w;
    };
    return {frm.lazSerial1().isActive(), !shown("Label12")->isHidden(), frm.timer1().isActive(),
            shown("Button1")->isEnabled(), shown("Button3")->isEnabled()};
}

namespace QTest {
template <>
inline char *toString(const Estado &e)
{
    return qstrdup(qPrintable(QStringLiteral("port %1, waiting %2, timer %3, Button1 %4, Button3 %5")
                                  .arg(e.portOpen).arg(e.waiting).arg(e.timer).arg(e.button1).arg(e.button3)));
}
} // namespace QTest
