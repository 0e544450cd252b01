// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// A slow, lossy link on loopback, with no kernel module: a relay on a
// loopback port in front of a server's port, as a site's radio, 4G or
// satellite link stands in front of its serial server. Each connection is
// carried by a connection of its own to the server, opened one delay after
// the client's; every chunk, each way, arrives one delay after it was sent
// (delayMs ± jitterMs, in order within its connection and direction), and
// the closing of either side comes after its last chunk.
//
// A relay cannot lose bytes: a lost segment is modelled as what the
// client's TCP makes of it, a chunk that arrives one retransmission time
// later (stallChance of the chunks), holding up those behind it. Nor can it
// pass on the server's acknowledgements: the client's system hears from the
// relay's at once, as through a link's performance-enhancing proxy. The
// random draws start from a fixed value, so that a run can be repeated. A
// new connection reaches the server only after every byte of the earlier
// ones, as a client that waits for the server's acknowledgement sends it.
//
// It runs on a thread of its own, so that it relays while the test's
// thread waits for a process.
class SlowLink
{
public:
    struct Profile
    {
        int delayMs = 400;
        int jitterMs = 100;
        double stallChance = 0.03;
        int stallMs = 1000;
        unsigned randomStart = 37;
    };

    SlowLink(quint16 serverPort, const Profile &profile);
    ~SlowLink();
    SlowLink(const SlowLink &) = delete;
    SlowLink &operator=(const SlowLink &) = delete;

    bool isValid() const;
    QString errorString() const;
    quint16 port() const;
    // Connections taken so far.
    int connections() const;

private:
    struct Relay;
    std::unique_ptr<Relay> d;
};
