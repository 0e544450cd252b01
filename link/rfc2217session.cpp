// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/rfc2217session.h"

using namespace Telnet;

// Runs telnet option negotiation and the serial line setup as a state machine that only fills
// buffers. start() queues the offers, and receive() splits the input into board data and events,
// whose answers gather in m_outgoing; the caller must therefore fetch takeOutgoing() after
// receive() and send() as well. Agreement on the com port option sends the line settings, and the
// session is Ready once all the pending ones are confirmed as asked. A refusal before that makes
// it Failed, and neither of these two states is left again.
Rfc2217Session::Rfc2217Session()
{
    m_us.fill(Side::No);
    m_him.fill(Side::No);
}

bool Rfc2217Session::weAccept(std::uint8_t option)
{
    // OptComPort is accepted here but not in theyMay(): this end performs the option, and a server
    // that offers it with WILL gets DONT.
    return option == OptBinary || option == OptSuppressGoAhead || option == OptComPort;
}

// No ECHO: the server must not send our own bytes back as if the board had.
bool Rfc2217Session::theyMay(std::uint8_t option)
{
    return option == OptBinary || option == OptSuppressGoAhead;
}

QByteArray Rfc2217Session::start()
{
    askFor(WILL, OptComPort);
    askFor(WILL, OptBinary);
    askFor(DO, OptBinary);
    askFor(WILL, OptSuppressGoAhead);
    askFor(DO, OptSuppressGoAhead);
    return takeOutgoing();
}

void Rfc2217Session::askFor(std::uint8_t verb, std::uint8_t option)
{
    Side &side = (verb == WILL || verb == WONT) ? m_us[option] : m_him[option];
    if (side != Side::No)
        return;
    // WantYes marks the request as open, so the server's agreement is taken as the answer and not
    // answered again.
    side = Side::WantYes;
    m_outgoing += command(verb, option);
}

void Rfc2217Session::receive(QByteArrayView bytes)
{
    QList<Event> events;
    m_decoder.feed(bytes, m_data, events);
    for (const Event &event : events)
        onEvent(event);
}

QByteArray Rfc2217Session::takeData()
{
    return std::exchange(m_data, {});
}

QByteArray Rfc2217Session::takeOutgoing()
{
    return std::exchange(m_outgoing, {});
}

void Rfc2217Session::send(QByteArrayView data)
{
    // Held bytes stay unescaped until the resume, so they are escaped exactly once and heldSize()
    // counts board bytes. Negotiation answers do not pass through here and still go out during a
    // pause.
    if (m_suspended)
        m_held += data;
    else
        m_outgoing += escaped(data);
}

// Each side of an option changes only on a request that changes it, and
// only a change is answered: two parties that both follow this rule cannot
// loop (RFC 1143).
void Rfc2217Session::onEvent(const Event &event)
{
    const std::uint8_t option = event.option;
    switch (event.kind) {
    case Event::Kind::Will:
        switch (m_him[option]) {
        case Side::No:
            if (theyMay(option)) {
                m_him[option] = Side::Yes;
                m_outgoing += command(DO, option);
            } else {
                m_outgoing += command(DONT, option);
            }
            break;
        case Side::WantYes:
            m_him[option] = Side::Yes;
            break;
        case Side::WantNo:
            m_him[option] = Side::No;
            break;
        case Side::Yes:
            break;
        }
        break;
    case Event::Kind::Wont:
        // From WantYes the WONT is already the answer to our DO, so only an agreed option is
        // acknowledged.
        if (m_him[option] == Side::Yes)
            m_outgoing += command(DONT, option);
        m_him[option] = Side::No;
        break;
    case Event::Kind::Do:
        switch (m_us[option]) {
        case Side::No:
            if (weAccept(option)) {
                // WILL must be queued before setOurs(), which may append the line settings: the
                // server has to see the option agreed before its subnegotiations.
                m_outgoing += command(WILL, option);
                setOurs(option, Side::Yes);
            } else {
                m_outgoing += command(WONT, option);
            }
            break;
        case Side::WantYes:
            setOurs(option, Side::Yes);
            break;
        case Side::WantNo:
            setOurs(option, Side::No);
            break;
        case Side::Yes:
            break;
        }
        break;
    case Event::Kind::Dont:
        if (m_us[option] == Side::Yes)
            m_outgoing += command(WONT, option);
        // A DONT for an option that is already off is skipped; for OptComPort, setOurs() would
        // otherwise fail the session before anything was asked.
        if (m_us[option] != Side::No)
            setOurs(option, Side::No);
        break;
    case Event::Kind::Subnegotiation:
        if (option == OptComPort && m_us[OptComPort] == Side::Yes)
            onComPort(event.payload);
        break;
    case Event::Kind::Other:
        break;
    }
}

void Rfc2217Session::setOurs(std::uint8_t option, Side side)
{
    m_us[option] = side;
    if (option != OptComPort)
        return;
    // The settings go out once per session, even if the server turns the option off and on again.
    if (side == Side::Yes && !m_settingsSent)
        sendLineSettings();
    else if (side == Side::No)
        fail(LineFault::Kind::ComPortRefused);
}

void Rfc2217Session::sendLineSettings()
{
    m_settingsSent = true;
    // The rate goes out as four bytes, highest first: 9600 is 0x2580, sent as 00 00 25 80.
    const char baud[] = {char(SetBaudRate), char(BaudRate >> 24), char(BaudRate >> 16), char(BaudRate >> 8),
                         char(BaudRate)};
    m_outgoing += subnegotiation(OptComPort, QByteArrayView(baud, sizeof baud));
    const char settings[][2] = {
        {char(SetDataSize), char(DataSize)},     {char(SetParity), char(ParityNone)},
        {char(SetStopSize), char(StopSizeOne)},  {char(SetControl), char(ControlNoFlow)},
        {char(SetControl), char(ControlDtrOn)},  {char(SetControl), char(ControlRtsOn)},
    };
    for (const auto &s : settings)
        m_outgoing += subnegotiation(OptComPort, QByteArrayView(s, 2));
    // DTR and RTS have no pending bit, so the session becomes ready without an answer about them.
    m_pending = PendingBaud | PendingSize | PendingParity | PendingStop | PendingFlow;
}

void Rfc2217Session::onComPort(const QByteArray &payload)
{
    if (payload.isEmpty())
        return;
    const auto code = std::uint8_t(payload.front());
    const QByteArray value = payload.mid(1);
    // A value that is not exactly one byte gives -1, which equals no setting and so counts as a
    // refusal of size, parity or stop bits.
    const auto byteValue = [&] { return value.size() == 1 ? int(std::uint8_t(value.front())) : -1; };

    switch (code) {
    case ServerOffset + Signature:
        // An empty signature is the server asking for ours.
        if (value.isEmpty())
            m_outgoing += subnegotiation(OptComPort, char(Signature) + signature());
        break;
    case ServerOffset + SetBaudRate: {
        quint32 baud = 0;
        for (const char c : value)
            baud = (baud << 8) | std::uint8_t(c);
        // The length is checked as well, because a longer value shifts its first bytes out of the
        // 32 bits and could still end as 9600.
        confirm(PendingBaud, value.size() == 4 && baud == BaudRate);
        break;
    }
    case ServerOffset + SetDataSize:
        confirm(PendingSize, byteValue() == DataSize);
        break;
    case ServerOffset + SetParity:
        confirm(PendingParity, byteValue() == ParityNone);
        break;
    case ServerOffset + SetStopSize:
        confirm(PendingStop, byteValue() == StopSizeOne);
        break;
    case ServerOffset + SetControl:
        // Answers about the modem lines (7 to 12) and the break (4 to 6)
        // change nothing: a port without modem lines still carries the board.
        switch (byteValue()) {
        case 1:
        case 2:
        case 3:
        case 17:
        case 18:
        case 19:
            // These are the answers about flow control: 1 confirms, while the others mean that the
            // server kept some flow control and fail the negotiation.
            confirm(PendingFlow, byteValue() == ControlNoFlow);
            break;
        default:
            break;
        }
        break;
    case ServerOffset + FlowControlSuspend:
        m_suspended = true;
        break;
    case ServerOffset + FlowControlResume:
        m_suspended = false;
        // The held bytes join the output before any later send() can add to it, which keeps the
        // board's data in order.
        m_outgoing += escaped(std::exchange(m_held, {}));
        break;
    default:
        break; // line and modem state notices: the program has no use for them
    }
}

void Rfc2217Session::confirm(unsigned pending, bool asAsked)
{
    if ((m_pending & pending) == 0)
        return; // not asked, or asked and answered already
    // The bit is cleared whatever the answer, so a repeated one is ignored. With all five pending
    // the mask is 31, and the baud answer leaves 30; the answers may come in any order, and the
    // one that leaves 0 makes the session Ready.
    m_pending &= ~pending;
    if (!asAsked)
        fail(LineFault::Kind::LineSettingsRefused);
    else if (m_pending == 0 && m_state == State::Negotiating)
        m_state = State::Ready;
}

void Rfc2217Session::fail(LineFault::Kind why)
{
    // The first failure keeps its reason, and a refusal after Ready changes nothing.
    if (m_state != State::Negotiating)
        return;
    m_state = State::Failed;
    m_failure = why;
}
