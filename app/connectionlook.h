// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/connectioncontroller.h"

// How the main window shows each state of its connection: the one table
// from which its wait, buttons and "Placa" menu follow.
struct ConnectionLook
{
    bool waiting;    // "Lendo dados ..." shown, Timer1 ticking
    bool connect;    // "1. Conectar" and "Conectar pela rede..."
    bool write;      // "6. Gravar..."
    bool disconnect; // "Desconectar": an opening, a wait or a write can be given up
    bool verify;     // "Conferir a placa"

    friend bool operator==(const ConnectionLook &, const ConnectionLook &) = default;
};

constexpr ConnectionLook lookOf(ConnectionController::State state)
{
    using State = ConnectionController::State;
    switch (state) {
    case State::Idle:
        return {false, true, false, false, false};
    case State::Waiting:
    case State::Verifying:
        return {true, false, false, true, false};
    case State::WaitEnded:
        return {true, false, false, false, false};
    case State::Connected:
        return {false, false, true, true, true};
    case State::Sending:
        return {false, false, true, true, false};
    case State::Writing:
        return {false, false, false, true, false};
    }
    return {false, true, false, false, false};
}
