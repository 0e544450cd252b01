// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>

// The telnet byte stream (RFC 854, 855) as a serial server speaks it: data
// bytes with IAC (255) doubled, option commands and sub-negotiations. Plain
// code over bytes; no socket.
namespace Telnet {

constexpr std::uint8_t SE = 240;
constexpr std::uint8_t NOP = 241;
constexpr std::uint8_t SB = 250;
constexpr std::uint8_t WILL = 251;
constexpr std::uint8_t WONT = 252;
constexpr std::uint8_t DO = 253;
constexpr std::uint8_t DONT = 254;
constexpr std::uint8_t IAC = 255;

constexpr std::uint8_t OptBinary = 0;
constexpr std::uint8_t OptEcho = 1;
constexpr std::uint8_t OptSuppressGoAhead = 3;
constexpr std::uint8_t OptComPort = 44;

// The bytes with every IAC doubled, as data and sub-negotiation payloads go
// on the wire.
QByteArray escaped(QByteArrayView bytes);

// IAC verb option, for WILL, WONT, DO and DONT.
QByteArray command(std::uint8_t verb, std::uint8_t option);

// IAC SB option payload IAC SE, the payload escaped.
QByteArray subnegotiation(std::uint8_t option, QByteArrayView payload);

struct Event
{
    enum class Kind { Will, Wont, Do, Dont, Subnegotiation, Other };
    Kind kind = Kind::Other;
    std::uint8_t option = 0; // the command byte itself for Other
    QByteArray payload;      // unescaped, Subnegotiation only

    friend bool operator==(const Event &, const Event &) = default;
};

// Splits a received stream into data and telnet events. The stream may be
// cut anywhere: a sequence that a read leaves unfinished is finished by the
// next one. Sub-negotiation payloads are bounded; a longer one is cut (its
// start is kept) rather than buffered without end.
class Decoder
{
public:
    static constexpr qsizetype MaxPayload = 256;

    // Appends the data bytes of `bytes` to `data` and its commands to
    // `events`, in the order they came.
    void feed(QByteArrayView bytes, QByteArray &data, QList<Event> &events);

    // True between reads that cut a sequence in two.
    bool inSequence() const { return m_state != State::Data; }

private:
    enum class State { Data, Iac, Option, Sub, SubOption, SubIac };

    State m_state = State::Data;
    std::uint8_t m_verb = 0;
    std::uint8_t m_subOption = 0;
    QByteArray m_payload;
};

} // namespace Telnet
