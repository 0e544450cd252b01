// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/telnet.h"

namespace Telnet {

// Builds outgoing telnet sequences and takes incoming ones apart. Going out, subnegotiation()
// passes its payload through escaped(), so that a 255 inside it cannot be read as the start of a
// command. Coming in, Decoder::feed() moves a state machine on by one byte at a time, and its
// state, verb, option and partial payload are members, so one decoder must see the whole of one
// stream in order.
QByteArray escaped(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.count(char(IAC)));
    for (const char c : bytes) {
        out.append(c);
        if (std::uint8_t(c) == IAC)
            out.append(c);
    }
    return out;
}

QByteArray command(std::uint8_t verb, std::uint8_t option)
{
    const char bytes[] = {char(IAC), char(verb), char(option)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray subnegotiation(std::uint8_t option, QByteArrayView payload)
{
    const char head[] = {char(IAC), char(SB), char(option)};
    QByteArray out(head, sizeof head);
    out += escaped(payload);
    out += char(IAC);
    out += char(SE);
    return out;
}

void Decoder::feed(QByteArrayView bytes, QByteArray &data, QList<Event> &events)
{
    for (const char c : bytes) {
        const auto b = std::uint8_t(c);
        switch (m_state) {
        case State::Data:
            if (b == IAC)
                m_state = State::Iac;
            else
                data.append(c);
            break;
        case State::Iac:
            // Tested before the range below, since 255 is also >= WILL; this leaves only 251 to
            // 254 for m_verb.
            if (b == IAC) {
                data.append(c);
                m_state = State::Data;
            } else if (b >= WILL) {
                m_verb = b;
                m_state = State::Option;
            } else if (b == SB) {
                m_state = State::SubOption;
            } else {
                // NOP, data mark, go-ahead, a stray SE: no data, nothing to answer.
                events.append({Event::Kind::Other, b, {}});
                m_state = State::Data;
            }
            break;
        case State::Option: {
            static constexpr Event::Kind kinds[] = {Event::Kind::Will, Event::Kind::Wont, Event::Kind::Do,
                                                    Event::Kind::Dont};
            // The table follows the order of the verb codes: DO is 253, 253 - 251 = 2, which is
            // Kind::Do.
            events.append({kinds[m_verb - WILL], b, {}});
            m_state = State::Data;
            break;
        }
        case State::SubOption:
            m_subOption = b;
            m_payload.clear();
            m_state = State::Sub;
            break;
        case State::Sub:
            // Bytes past MaxPayload are dropped but still scanned, so the closing IAC is found.
            if (b == IAC)
                m_state = State::SubIac;
            else if (m_payload.size() < MaxPayload)
                m_payload.append(c);
            break;
        case State::SubIac:
            if (b == IAC) {
                if (m_payload.size() < MaxPayload)
                    m_payload.append(c);
                m_state = State::Sub;
            } else {
                // SE ends it; any other command ends it too, as a server
                // that forgot its SE would otherwise swallow all that follows.
                events.append({Event::Kind::Subnegotiation, m_subOption, m_payload});
                m_payload.clear();
                m_state = State::Data;
                // The IAC before this byte is already consumed, so the byte is fed again as if
                // that IAC had just come: after IAC SB 44 1, IAC WILL 1 yields the sub-negotiation
                // and then Will 1. The nested call goes no deeper, as it starts in State::Iac with
                // a single byte.
                if (b != SE) {
                    m_state = State::Iac;
                    const char again = c;
                    feed(QByteArrayView(&again, 1), data, events);
                }
            }
            break;
        }
    }
}

} // namespace Telnet
