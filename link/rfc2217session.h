// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linefault.h"
#include "link/telnet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

// The client side of a telnet session with the Com Port Control Option
// (RFC 2217), as plain code over bytes: what comes from the server goes into
// receive(), what must go to it comes out of takeOutgoing(), and the board's
// bytes come out of takeData(). The socket is someone else's.
//
// The session asks for the board's line, 9600 baud, 8 data bits, no parity,
// 1 stop bit, no flow control, and raises DTR and RTS. It is ready once the
// server has confirmed the line settings. A server that does not confirm a
// modem line (a port with no modem lines, such as a pseudo-terminal) is not
// refused for it.
class Rfc2217Session
{
public:
    enum class State { Negotiating, Ready, Failed };

    // The COM-PORT-OPTION commands (client to server; the server answers
    // with the same number plus 100).
    enum Command : std::uint8_t {
        Signature = 0,
        SetBaudRate = 1,
        SetDataSize = 2,
        SetParity = 3,
        SetStopSize = 4,
        SetControl = 5,
        NotifyLineState = 6,
        NotifyModemState = 7,
        FlowControlSuspend = 8,
        FlowControlResume = 9,
        SetLineStateMask = 10,
        SetModemStateMask = 11,
        PurgeData = 12,
    };
    static constexpr std::uint8_t ServerOffset = 100;

    static constexpr quint32 BaudRate = 9600;
    static constexpr std::uint8_t DataSize = 8;
    static constexpr std::uint8_t ParityNone = 1;
    static constexpr std::uint8_t StopSizeOne = 1;
    static constexpr std::uint8_t ControlNoFlow = 1;
    static constexpr std::uint8_t ControlDtrOn = 8;
    static constexpr std::uint8_t ControlRtsOn = 11;

    // Sent when the server asks who we are.
    static QByteArray signature() { return QByteArrayLiteral("ZUNRO Programmer"); }

    Rfc2217Session();

    // The first bytes for the server: our offers. Call once, on connecting.
    QByteArray start();

    // Takes bytes as the server sent them, in any pieces.
    void receive(QByteArrayView bytes);

    // The board's bytes received so far and not yet taken.
    QByteArray takeData();
    // What must go to the server now (answers, line settings, held data).
    QByteArray takeOutgoing();

    // Data for the board: framed at once, or held while the server has asked
    // us to pause (FLOWCONTROL-SUSPEND) and framed when it resumes.
    void send(QByteArrayView data);

    State state() const { return m_state; }
    // Why the session failed (ComPortRefused, LineSettingsRefused); None
    // otherwise.
    LineFault::Kind failure() const { return m_failure; }
    bool isSuspended() const { return m_suspended; }
    // Board bytes held while the server has asked us to pause.
    qsizetype heldSize() const { return m_held.size(); }

private:
    // One side of one option, after RFC 1143 without the queue bit.
    enum class Side : std::uint8_t { No, Yes, WantYes, WantNo };

    // The settings the server must confirm before the line is ready.
    enum Pending : unsigned {
        PendingBaud = 1u << 0,
        PendingSize = 1u << 1,
        PendingParity = 1u << 2,
        PendingStop = 1u << 3,
        PendingFlow = 1u << 4,
    };

    static bool weAccept(std::uint8_t option);   // options we perform
    static bool theyMay(std::uint8_t option);    // options the server may perform
    void onEvent(const Telnet::Event &event);
    void onComPort(const QByteArray &payload);
    void setOurs(std::uint8_t option, Side side);
    void askFor(std::uint8_t verb, std::uint8_t option);
    void sendLineSettings();
    void confirm(unsigned pending, bool asAsked);
    void fail(LineFault::Kind why);

    Telnet::Decoder m_decoder;
    std::array<Side, 256> m_us{};
    std::array<Side, 256> m_him{};
    State m_state = State::Negotiating;
    LineFault::Kind m_failure = LineFault::Kind::None;
    unsigned m_pending = 0;
    bool m_settingsSent = false;
    bool m_suspended = false;
    QByteArray m_data;
    QByteArray m_outgoing;
    QByteArray m_held;
};
