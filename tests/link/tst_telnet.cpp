// SPDX-License-Identifier: GPL-3.0-or-later
// The telnet framing and the RFC 2217 client session, byte by byte, without
// a socket.
#include "link/rfc2217session.h"
#include "link/telnet.h"

#include <QTest>

using namespace Telnet;
using Kind = Telnet::Event::Kind;
using State = Rfc2217Session::State;

// Drives the telnet escaping, the decoder and the RFC 2217 session with hand-built byte strings
// and compares exact bytes, events and states. Small helpers compose the wire format, and two of
// them replay a ser2net server's greeting and confirmation, which the decoder and session tests
// share. The decoder appends to the data and event lists it is given, so feeding it in pieces must
// add up to the same result as feeding it whole. A session is started first, then fed with
// receive(), and its replies and the board's bytes are drained with takeOutgoing() and takeData().
Q_DECLARE_METATYPE(QList<Telnet::Event>)
Q_DECLARE_METATYPE(Rfc2217Session::State)

namespace {

QByteArray cmd(std::uint8_t verb, std::uint8_t option)
{
    return command(verb, option);
}

QByteArray sb(std::uint8_t option, const QByteArray &payload)
{
    return subnegotiation(option, payload);
}

// A COM-PORT-OPTION sub-negotiation: the command byte, then its value.
QByteArray comPort(int code, const QByteArray &value = {})
{
    // Adding a char to a QByteArray puts the byte in front. An empty value gives a bare command,
    // as used for suspend (108) and resume (109). The server answers with the client's code plus
    // 100, so 101 confirms 1.
    return sb(OptComPort, char(code) + value);
}

// Takes ints because values such as 255 inside braces would be a narrowing error for a signed
// char; the cast keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// The rate travels as four bytes, highest first: 0x25 * 256 + 0x80 = 9472 + 128 = 9600.
const QByteArray kBaud9600 = bytes({0x00, 0x00, 0x25, 0x80});

// What the client asks for once the server has accepted COM-PORT-OPTION.
QByteArray lineSettings()
{
    // 9600 baud, 8 data bits, no parity, 1 stop bit, then three control requests: no flow control
    // (1), DTR on (8) and RTS on (11). The rows compare bytes, so the order here must match the
    // order in which the session sends them.
    return comPort(1, kBaud9600) + comPort(2, bytes({8})) + comPort(3, bytes({1})) + comPort(4, bytes({1}))
        + comPort(5, bytes({1})) + comPort(5, bytes({8})) + comPort(5, bytes({11}));
}

// ser2net 4's opening offers, as it sends them on a telnet(rfc2217) port.
QByteArray ser2netGreeting()
{
    // Of these seven commands just WILL ECHO calls for a refusal. The options agreed to were
    // already offered by start() and need no reply, and DO COM-PORT comes last, so the expected
    // answer is DONT ECHO followed by the line settings.
    return cmd(WILL, OptSuppressGoAhead) + cmd(DO, OptSuppressGoAhead) + cmd(WILL, OptEcho)
        + cmd(DONT, OptEcho) + cmd(DO, OptBinary) + cmd(WILL, OptBinary) + cmd(DO, OptComPort);
}

// ser2net's answers to lineSettings() on a pseudo-terminal: the line settings
// and the flow control confirmed, the modem lines not answered at all.
QByteArray ser2netConfirmation()
{
    // The baud frame takes 10 bytes (IAC SB, option, code, four value bytes, IAC SE) and each of
    // the others 7. Rows below cut this string by those sizes, so adding or reordering frames here
    // changes what they test.
    return comPort(101, kBaud9600) + comPort(102, bytes({8})) + comPort(103, bytes({1}))
        + comPort(104, bytes({1})) + comPort(105, bytes({1}));
}

// For Kind::Other the option field carries the command byte itself, such as NOP, as no option
// follows it.
Event ev(Kind kind, std::uint8_t option, const QByteArray &payload = {})
{
    return Event{kind, option, payload};
}

} // namespace

class TestTelnet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escapedDoublesEveryIac_data();
    void escapedDoublesEveryIac();
    void everyByteSurvivesTheRoundTrip();
    void decoder_data();
    void decoder();
    void decoderResultDoesNotDependOnCuts();
    void startOffersTheOptions();
    void session_data();
    void session();
    void sendEscapesAndHoldsWhileSuspended();
};

void TestTelnet::escapedDoublesEveryIac_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("no IAC") << QByteArray("tocarbeep07") << QByteArray("tocarbeep07");
    QTest::newRow("one IAC") << bytes({255}) << bytes({255, 255});
    QTest::newRow("IAC inside") << bytes({'a', 255, 'b'}) << bytes({'a', 255, 255, 'b'});
    QTest::newRow("two IACs in a row") << bytes({255, 255}) << bytes({255, 255, 255, 255});
    // 254 and 240 are telnet codes too, but without an IAC before them they are plain data and
    // must not be doubled.
    QTest::newRow("bytes next to IAC") << bytes({254, 255, 240}) << bytes({254, 255, 255, 240});
}

void TestTelnet::escapedDoublesEveryIac()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, wire);
    QCOMPARE(escaped(data), wire);
}

void TestTelnet::everyByteSurvivesTheRoundTrip()
{
    QByteArray all;
    // Two rounds put a 255 in the middle, followed by 0, and another at the very end, where a
    // decoder could be left waiting.
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
    }
    const QByteArray wire = escaped(all);
    // 512 bytes hold two 255s, each of which gains one byte: 514.
    QCOMPARE(wire.size(), all.size() + 2);

    // Cut after every byte: an IAC pair split by a read stays one data byte.
    Decoder decoder;
    QByteArray data;
    QList<Event> events;
    for (const char c : wire)
        decoder.feed(QByteArrayView(&c, 1), data, events);
    QCOMPARE(data, all);
    QVERIFY(events.isEmpty());
    // A pending IAC would mean that the last pair was not completed and a byte would be lost or
    // misread with the next read.
    QVERIFY(!decoder.inSequence());
}

void TestTelnet::decoder_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<Event>>("events");

    const QByteArray iac = bytes({255});
    QTest::newRow("plain data") << QList<QByteArray>{"NORVEK\r\n"} << QByteArray("NORVEK\r\n") << QList<Event>{};
    QTest::newRow("doubled IAC") << QList<QByteArray>{bytes({'a', 255, 255, 'b'})} << bytes({'a', 255, 'b'})
                                 << QList<Event>{};
    QTest::newRow("doubled IAC split by a read")
        << QList<QByteArray>{bytes({'a', 255}), bytes({255, 'b'})} << bytes({'a', 255, 'b'}) << QList<Event>{};
    QTest::newRow("option command in three reads")
        << QList<QByteArray>{"x" + iac, bytes({WILL}), bytes({OptBinary}) + "y"} << QByteArray("xy")
        << QList<Event>{ev(Kind::Will, OptBinary)};
    QTest::newRow("the four verbs")
        << QList<QByteArray>{cmd(WILL, 1) + cmd(WONT, 2) + cmd(DO, 3) + cmd(DONT, 44)} << QByteArray()
        << QList<Event>{ev(Kind::Will, 1), ev(Kind::Wont, 2), ev(Kind::Do, 3), ev(Kind::Dont, 44)};
    // The payload arrives over three reads and the closing IAC SE is itself split between the
    // third and the fourth, so the decoder must remember both the partial payload and the pending
    // IAC.
    QTest::newRow("sub-negotiation across reads")
        << QList<QByteArray>{"ab" + bytes({255, SB, 44, 101, 0}), bytes({0, 0x25}), bytes({0x80, 255}),
                             bytes({SE}) + "cd"}
        << QByteArray("abcd") << QList<Event>{ev(Kind::Subnegotiation, 44, bytes({101, 0, 0, 0x25, 0x80}))};
    // After 101, 0, 0 come five 255s and SE: two pairs give two data bytes, and the fifth 255
    // together with SE ends the payload. The first pair is split by the read.
    QTest::newRow("doubled IAC inside a sub-negotiation")
        << QList<QByteArray>{bytes({255, SB, 44, 101, 0, 0, 255}), bytes({255, 255, 255, 255, SE})}
        << QByteArray()
        << QList<Event>{ev(Kind::Subnegotiation, 44, bytes({101, 0, 0, 255, 255}))};
    QTest::newRow("data bytes 240 and 250 outside commands")
        << QList<QByteArray>{bytes({240, 250, 'k'})} << bytes({240, 250, 'k'}) << QList<Event>{};
    QTest::newRow("NOP and go-ahead carry no data")
        << QList<QByteArray>{bytes({'a', 255, NOP, 'b', 255, 249})} << QByteArray("ab")
        << QList<Event>{ev(Kind::Other, NOP), ev(Kind::Other, 249)};
    // The IAC WILL closes the payload gathered so far and still counts as a command of its own, so
    // one lost SE does not swallow the rest of the stream.
    QTest::newRow("sub-negotiation ended by a command instead of SE")
        << QList<QByteArray>{bytes({255, SB, 44, 107, 0}) + cmd(WILL, 3) + "z"} << QByteArray("z")
        << QList<Event>{ev(Kind::Subnegotiation, 44, bytes({107, 0})), ev(Kind::Will, 3)};
    QTest::newRow("empty sub-negotiation")
        << QList<QByteArray>{bytes({255, SB, 44, 255, SE})} << QByteArray()
        << QList<Event>{ev(Kind::Subnegotiation, 44, {})};
    // Bytes past MaxPayload are dropped, but the decoder keeps looking for IAC SE; otherwise the
    // surplus would leak into the board's data.
    QTest::newRow("overlong sub-negotiation is cut, the stream goes on")
        << QList<QByteArray>{bytes({255, SB, 44}) + QByteArray(1000, 'p') + bytes({255, SE}) + "ok"}
        << QByteArray("ok") << QList<Event>{ev(Kind::Subnegotiation, 44, QByteArray(Decoder::MaxPayload, 'p'))};
}

void TestTelnet::decoder()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QByteArray, data);
    QFETCH(QList<Event>, events);

    Decoder decoder;
    QByteArray gotData;
    QList<Event> gotEvents;
    for (const QByteArray &read : reads)
        decoder.feed(read, gotData, gotEvents);
    QCOMPARE(gotData, data);
    QCOMPARE(gotEvents, events);
    QVERIFY(!decoder.inSequence());
}

void TestTelnet::decoderResultDoesNotDependOnCuts()
{
    const QByteArray stream = "NORVEK\r\n" + ser2netGreeting() + bytes({255, 255}) + ser2netConfirmation()
        + "N0CALL    10010030500030" + comPort(107, bytes({0x30})) + "83510001\r\n";
    Decoder whole;
    QByteArray wholeData;
    QList<Event> wholeEvents;
    whole.feed(stream, wholeData, wholeEvents);

    // Runs from 1 to size - 1, so both halves hold at least one byte and each inner position is
    // cut once, including those inside commands and payloads.
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        Decoder split;
        QByteArray data;
        QList<Event> events;
        split.feed(QByteArrayView(stream).first(cut), data, events);
        split.feed(QByteArrayView(stream).sliced(cut), data, events);
        QCOMPARE(data, wholeData);
        QCOMPARE(events, wholeEvents);
    }
    // Checks the uncut result against a literal, as the loop alone would accept a decoder that is
    // wrong in the same way for every cut. The doubled IAC leaves one 0xff, and the modem notice
    // vanishes from the middle of the digits.
    QCOMPARE(wholeData, QByteArray("NORVEK\r\n\xffN0CALL    1001003050003083510001\r\n"));
}

void TestTelnet::startOffersTheOptions()
{
    Rfc2217Session session;
    QCOMPARE(session.start(), cmd(WILL, OptComPort) + cmd(WILL, OptBinary) + cmd(DO, OptBinary)
                                  + cmd(WILL, OptSuppressGoAhead) + cmd(DO, OptSuppressGoAhead));
    QCOMPARE(session.state(), State::Negotiating);
    // start() returns the offers instead of queuing them, so a caller must send its return value;
    // draining the queue would yield nothing.
    QVERIFY(session.takeOutgoing().isEmpty());
}

// Each row is what the server sends after our offers, in reads; then what
// we answer, the state reached and the board's bytes.
void TestTelnet::session_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<State>("state");
    QTest::addColumn<QByteArray>("data");

    const QByteArray greeting = ser2netGreeting();
    const QByteArray confirmed = ser2netConfirmation();
    QTest::newRow("ser2net: greeting, then the settings confirmed")
        << QList<QByteArray>{greeting, confirmed} << cmd(DONT, OptEcho) + lineSettings() << State::Ready
        << QByteArray();
    // The greeting arrives whole and the confirmation one byte per read, so each read ends inside
    // a frame or just after one.
    QTest::newRow("confirmations cut byte by byte")
        << [&] {
               QList<QByteArray> reads{greeting};
               for (const char c : confirmed)
                   reads.append(QByteArray(1, c));
               return reads;
           }()
        << cmd(DONT, OptEcho) + lineSettings() << State::Ready << QByteArray();
    // The first baud frame is 10 bytes long, so first(9) stops between its IAC and SE. Board bytes
    // before, between and after the commands must come out joined, with the doubled IAC as one
    // 255.
    QTest::newRow("board data between negotiation steps is kept")
        << QList<QByteArray>{"NOR" + greeting + "VEK\r\n" + bytes({255, 255}), confirmed.first(9),
                             confirmed.sliced(9) + "!"}
        << cmd(DONT, OptEcho) + lineSettings() << State::Ready << bytes({'N', 'O', 'R', 'V', 'E', 'K', '\r', '\n', 255, '!'});
    // Values 9 and 12 report DTR and RTS off, the opposite of what was asked. Readiness depends on
    // the line settings and flow control, not on the modem lines.
    QTest::newRow("modem lines refused (DTR and RTS answered off): still ready")
        << QList<QByteArray>{greeting, confirmed + comPort(105, bytes({9})) + comPort(105, bytes({12}))}
        << cmd(DONT, OptEcho) + lineSettings() << State::Ready << QByteArray();
    // Taking off the last 7 bytes removes exactly one frame, the confirmation of flow control, and
    // that alone must hold the session back.
    QTest::newRow("not ready until every setting is confirmed")
        << QList<QByteArray>{greeting, confirmed.first(confirmed.size() - 7)}
        << cmd(DONT, OptEcho) + lineSettings() << State::Negotiating << QByteArray();
    QTest::newRow("server refuses COM-PORT-OPTION")
        << QList<QByteArray>{cmd(DONT, OptComPort) + cmd(DO, OptBinary)} << QByteArray() << State::Failed
        << QByteArray();
    // 0x0001c200 is 115200. A confirmation with another value means the server did not accept the
    // request, so the session fails instead of talking at the wrong speed.
    QTest::newRow("server keeps another baud rate")
        << QList<QByteArray>{cmd(DO, OptComPort), comPort(101, bytes({0x00, 0x01, 0xc2, 0x00}))}
        << lineSettings() << State::Failed << QByteArray();
    QTest::newRow("server keeps even parity")
        << QList<QByteArray>{cmd(DO, OptComPort), comPort(103, bytes({3}))} << lineSettings() << State::Failed
        << QByteArray();
    QTest::newRow("server keeps hardware flow control")
        << QList<QByteArray>{cmd(DO, OptComPort), comPort(105, bytes({3}))} << lineSettings() << State::Failed
        << QByteArray();
    // The confirmations come before DO COM-PORT and count for nothing, so the session still sends
    // its settings and waits for real answers to them.
    QTest::newRow("settings answered before COM-PORT was agreed are ignored")
        << QList<QByteArray>{confirmed, cmd(DO, OptComPort)} << lineSettings() << State::Negotiating
        << QByteArray();
    // Code 100 without text asks for the client's name, which goes back under code 0; with text,
    // as in the next row, it is the server's name and gets no reply.
    QTest::newRow("server asks for our signature")
        << QList<QByteArray>{cmd(DO, OptComPort) + comPort(100)}
        << lineSettings() + comPort(0, Rfc2217Session::signature()) << State::Negotiating << QByteArray();
    QTest::newRow("server's own signature is not answered")
        << QList<QByteArray>{cmd(DO, OptComPort) + comPort(100, "ser2net")} << lineSettings()
        << State::Negotiating << QByteArray();
    // A refusal is repeated (the server may ask again), an agreement is not:
    // the settings go out once.
    QTest::newRow("repeated offers: only the refusal is answered again")
        << QList<QByteArray>{greeting, greeting, confirmed} << cmd(DONT, OptEcho) + lineSettings() + cmd(DONT, OptEcho)
        << State::Ready << QByteArray();
    // The refusal mirrors the request: DO is answered with WONT and WILL with DONT.
    QTest::newRow("options we do not know are refused")
        << QList<QByteArray>{cmd(DO, 24) + cmd(WILL, 24) + cmd(DO, 31)}
        << cmd(WONT, 24) + cmd(DONT, 24) + cmd(WONT, 31) << State::Negotiating << QByteArray();
    // WILL agrees to what start() asked for and gets no reply. The first WONT changes the state
    // and is answered with DONT; the second changes nothing, and answering it could keep two peers
    // replying to each other without end.
    QTest::newRow("binary withdrawn by the server is acknowledged once")
        << QList<QByteArray>{cmd(WILL, OptBinary), cmd(WONT, OptBinary), cmd(WONT, OptBinary)}
        << cmd(DONT, OptBinary) << State::Negotiating << QByteArray();
    QTest::newRow("binary turned off for us is acknowledged once")
        << QList<QByteArray>{cmd(DO, OptBinary), cmd(DONT, OptBinary), cmd(DONT, OptBinary)}
        << cmd(WONT, OptBinary) << State::Negotiating << QByteArray();
    QTest::newRow("line and modem notices carry no data")
        << QList<QByteArray>{greeting, confirmed + comPort(106, bytes({0x60})) + comPort(107, bytes({0xb0}))
                                           + "ok"}
        << cmd(DONT, OptEcho) + lineSettings() << State::Ready << QByteArray("ok");
}

void TestTelnet::session()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QByteArray, answer);
    QFETCH(State, state);
    QFETCH(QByteArray, data);

    Rfc2217Session session;
    // The returned offers are dropped here, so the answers in the rows hold just the replies to
    // the server.
    session.start();
    QByteArray answered;
    QByteArray received;
    for (const QByteArray &read : reads) {
        session.receive(read);
        // Both queues are drained after each read and added up, so a row fixes the total bytes and
        // their order but not which read produced them.
        answered += session.takeOutgoing();
        received += session.takeData();
    }
    QCOMPARE(answered, answer);
    QCOMPARE(session.state(), state);
    QCOMPARE(received, data);
    // Ties the two together: a failed session must give a cause, and one that has not failed must
    // report none.
    QCOMPARE((session.failure() == LineFault::Kind::None), state != State::Failed);
}

void TestTelnet::sendEscapesAndHoldsWhileSuspended()
{
    Rfc2217Session session;
    session.start();
    session.receive(ser2netGreeting() + ser2netConfirmation());
    // Clears the negotiation replies so that the comparisons below see nothing but what send()
    // produces.
    session.takeOutgoing();
    QCOMPARE(session.state(), State::Ready);

    session.send(bytes({'a', 255, 'b'}));
    QCOMPARE(session.takeOutgoing(), bytes({'a', 255, 255, 'b'}));

    // The server's suspend command holds back what is sent, without dropping it and without
    // leaving the Ready state to be negotiated again.
    session.receive(comPort(108));
    QVERIFY(session.isSuspended());
    session.send("tocar");
    session.send(bytes({255}));
    QVERIFY(session.takeOutgoing().isEmpty());

    session.receive(comPort(109));
    QVERIFY(!session.isSuspended());
    // Both held sends go out together after the resume, in the order they were made, with the 255
    // doubled as in an ordinary send.
    QCOMPARE(session.takeOutgoing(), QByteArray("tocar") + bytes({255, 255}));
}

// No application object is needed, since the session is driven by direct calls and waits for no
// event loop.
QTEST_APPLESS_MAIN(TestTelnet)
#include "tst_telnet.moc"
