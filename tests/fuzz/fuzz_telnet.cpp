// SPDX-License-Identifier: GPL-3.0-or-later
// The RFC 2217 client session takes whatever a server sends, in whatever
// pieces the socket delivers. The input is a list of pieces, each a length
// byte followed by that many bytes (the last one takes what is left), so the
// fuzzer chooses the cut points as well as the bytes.
#include "tests/fuzz/fuzzcheck.h"
#include "link/rfc2217session.h"
#include "link/telnet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <algorithm>
#include <cstdint>

namespace {

struct Outcome
{
    QByteArray data;
    QByteArray outgoing;
    Rfc2217Session::State state = Rfc2217Session::State::Negotiating;
    bool suspended = false;
};

Outcome run(const QList<QByteArrayView> &pieces)
{
    using State = Rfc2217Session::State;
    Rfc2217Session session;
    Outcome outcome;
    outcome.outgoing = session.start();
    for (const QByteArrayView piece : pieces) {
        const State before = session.state();
        session.receive(piece);
        FUZZ_CHECK(before == State::Negotiating || session.state() == before,
                   "a session left Ready or Failed");
        FUZZ_CHECK((session.state() == State::Failed) == !(session.failure() == LineFault::Kind::None),
                   "a failure without a reason, or a reason without a failure");
        outcome.data += session.takeData();
        outcome.outgoing += session.takeOutgoing();
    }
    outcome.state = session.state();
    outcome.suspended = session.isSuspended();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArrayView> pieces = splitIntoPieces(input);
    QByteArray stream;
    for (const QByteArrayView piece : pieces)
        stream += piece;

    // Where the reads are cut changes nothing.
    const Outcome split = run(pieces);
    const Outcome whole = run({QByteArrayView(stream)});
    FUZZ_CHECK(split.data == whole.data, "the board's bytes depend on where the reads were cut");
    FUZZ_CHECK(split.outgoing == whole.outgoing, "the answers depend on where the reads were cut");
    FUZZ_CHECK(split.state == whole.state, "the state depends on where the reads were cut");

    // What we send is telnet commands only, never stray data, and each
    // command of the server gets one answer at most besides our own seven
    // settings: the negotiation cannot loop.
    Telnet::Decoder ours;
    QByteArray ourData;
    QList<Telnet::Event> ourEvents;
    ours.feed(split.outgoing, ourData, ourEvents);
    FUZZ_CHECK(ourData.isEmpty(), "the session sent data bytes of its own");
    FUZZ_CHECK(!ours.inSequence(), "the session left a command unfinished");
    Telnet::Decoder theirs;
    QByteArray theirData;
    QList<Telnet::Event> theirEvents;
    theirs.feed(stream, theirData, theirEvents);
    FUZZ_CHECK(theirData == split.data, "the board's bytes differ from the stream's data");
    FUZZ_CHECK(ourEvents.size() <= theirEvents.size() + 12, "more answers than the server asked for");

    // Every data byte the program writes reaches the server unchanged once the
    // telnet framing is taken off, the IAC bytes included.
    Telnet::Decoder back;
    QByteArray roundTrip;
    QList<Telnet::Event> none;
    back.feed(Telnet::escaped(input), roundTrip, none);
    FUZZ_CHECK(roundTrip == input && none.isEmpty(), "escaped data does not decode to itself");
    return 0;
}
