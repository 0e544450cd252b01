// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/connectionlook.h"

#include <QMetaEnum>
#include <QTest>

#include <algorithm>
#include <iterator>

using State = ConnectionController::State;

Q_DECLARE_METATYPE(ConnectionLook)

// How the window shows each state of its connection, written out as the
// user meets it, so that a changed row of the table is a changed look.
class TestConnectionLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachState_data();
    void eachState();
    void everyStateHasARow();
};

namespace {

// The columns, in order: "Lendo dados ..." with Timer1, "1. Conectar",
// "6. Gravar...", "Desconectar", "Conferir a placa".
constexpr ConnectionLook look(bool waiting, bool connect, bool write, bool disconnect, bool verify)
{
    return {waiting, connect, write, disconnect, verify};
}

struct Row
{
    const char *name;
    State state;
    ConnectionLook look;
};

const Row kRows[] = {
    {"no line: only connecting", State::Idle, look(false, true, false, false, false)},
    {"waiting for the dump: the wait shows, and it can be given up", State::Waiting,
     look(true, false, false, true, false)},
    {"reading the board again: the same wait", State::Verifying, look(true, false, false, true, false)},
    {"the wait ended: shown until the next tick tells it, nothing to give up", State::WaitEnded,
     look(true, false, false, false, false)},
    {"connected: write, check, disconnect", State::Connected, look(false, false, true, true, true)},
    {"a beep leaving: writing stays open, checking would close the line", State::Sending,
     look(false, false, true, true, false)},
    {"a configuration on its way: one press, one write", State::Writing, look(false, false, false, true, false)},
};

} // namespace

void TestConnectionLook::eachState_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<ConnectionLook>("expected");
    for (const Row &row : kRows)
        QTest::newRow(row.name) << row.state << row.look;
}

void TestConnectionLook::eachState()
{
    QFETCH(State, state);
    QFETCH(ConnectionLook, expected);
    const ConnectionLook shown = lookOf(state);
    QCOMPARE(shown.waiting, expected.waiting);
    QCOMPARE(shown.connect, expected.connect);
    QCOMPARE(shown.write, expected.write);
    QCOMPARE(shown.disconnect, expected.disconnect);
    QCOMPARE(shown.verify, expected.verify);
}

// A state added without a row here would be shown by the table's fallback,
// unseen.
void TestConnectionLook::everyStateHasARow()
{
    const QMetaEnum states = QMetaEnum::fromType<State>();
    for (int i = 0; i < states.keyCount(); ++i)
        QVERIFY2(std::any_of(std::begin(kRows), std::end(kRows),
                             [&](const Row &row) { return int(row.state) == states.value(i); }),
                 states.key(i));
}

QTEST_APPLESS_MAIN(TestConnectionLook)
#include "tst_connectionlook.moc"
