// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A serial server that misbehaves, on a loopback TCP port, for the tests of
// the board's line. It runs on a thread of its own, so that it serves while
// the test's thread waits for a process; it takes any number of
// connections at once, each treated the same way.
class HostileServer
{
public:
    enum class Behaviour {
        Silent,                // takes the connection and every byte, and never answers
        FloodsNegotiation,     // sends telnet option requests without end and reads nothing
        DataBeforeNegotiation, // sends the board's bytes without end and never negotiates
        SuspendsThenCloses,    // sets the line up as RFC 2217 asks, greets with the dump, asks the
                               // client to pause its data (FLOWCONTROL-SUSPEND), and closes a moment later
        DumpThenSilence,       // raw: greets with the dump, then says nothing more
        ClosesMidDump,         // raw: the greeting stops in the middle of the dump, and the connection closes
        DumpThenCloses,        // raw: greets with the dump and closes once it is sent (a newer client let in)
        // A slow link in front of a board, RFC 2217 in ser2net's order: its
        // offers, the board's greeting, then the answers to the client's
        // negotiation, one byte a segment, kTrickleMs apart. The board keeps
        // a configuration written to it (dump()).
        Trickles,
    };

    explicit HostileServer(Behaviour behaviour);
    // Trickles: the configuration that the board holds at first.
    HostileServer(Behaviour behaviour, const QByteArray &dump);
    ~HostileServer();
    HostileServer(const HostileServer &) = delete;
    HostileServer &operator=(const HostileServer &) = delete;

    bool isValid() const;
    QString errorString() const;
    quint16 port() const;
    // rfc2217://127.0.0.1:PORT or socket://127.0.0.1:PORT, as the behaviour
    // speaks.
    QString address() const;

    // Every byte the clients have sent, all connections together.
    QByteArray received() const;
    int connections() const;

    // The configuration that the board behind Trickles holds now.
    QByteArray dump() const;

    // How long SuspendsThenCloses holds the connection after asking the
    // client to pause.
    static constexpr int kSuspendedMs = 1500;
    static constexpr int kTrickleMs = 50;

private:
    struct Server;
    std::unique_ptr<Server> d;
};
