// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/slowlink.h"

#include "tests/support/serverthread.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// What one side has sent, on its way to the other: bytes, or its closing
// (an empty chunk).
struct Chunk
{
    Clock::time_point due;
    QByteArray bytes;
};

// One direction of one connection.
struct Way
{
    int from = -1;
    int to = -1;
    std::deque<Chunk> chunks;
    qsizetype sent = 0; // of the first chunk
    bool ended = false; // `from` has closed; its closing is queued
    bool done = false;  // the closing has been passed on
};

struct Connection
{
    int client = -1;
    int server = -1;
    Clock::time_point connectAt; // the server's connection is made then
    bool connecting = false;     // made, not established yet
    Way up;   // client to server
    Way down; // server to client
    bool broken = false;

    bool finished() const { return broken || (up.done && down.done); }
};

} // namespace

struct SlowLink::Relay : ServerThread
{
    quint16 serverPort;
    Profile profile;
    std::mt19937 random;
    QString error;
    std::atomic<int> connections{0};
    std::list<Connection> links;

    bool start();
    void run();
    Clock::time_point arrival(Clock::time_point after);
    void accept();
    void connectToServer(Connection &c);
    void take(Connection &c, Way &way);
    void pass(Connection &c, Way &way);
    int pollTimeout() const;
};

Clock::time_point SlowLink::Relay::arrival(Clock::time_point after)
{
    std::uniform_int_distribution<int> jitter(-profile.jitterMs, profile.jitterMs);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    int ms = profile.delayMs + jitter(random);
    if (chance(random) < profile.stallChance)
        ms += profile.stallMs;
    return std::max(after, Clock::now() + std::chrono::milliseconds(ms));
}

bool SlowLink::Relay::start()
{
    if (!listen(16)) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    thread = std::thread([this] { run(); });
    return true;
}

void SlowLink::Relay::accept()
{
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ++connections;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Connection c;
        c.client = fd;
        c.up.from = fd;
        c.down.to = fd;
        // The client's system heard from the relay at once; through the
        // link itself it would have heard only once its earlier bytes had
        // reached the server, and so would have opened this connection
        // after them. Held back as far, so that a new connection never
        // overtakes the bytes (or the closing) of an earlier one, as it
        // cannot on the link that the relay stands for.
        Clock::time_point earlierArrive = Clock::now();
        for (const Connection &other : links)
            if (!other.up.chunks.empty())
                earlierArrive = std::max(earlierArrive, other.up.chunks.back().due);
        const auto shortestTrip = std::chrono::milliseconds(std::max(0, profile.delayMs - profile.jitterMs));
        c.connectAt = std::max(arrival(Clock::now()), earlierArrive + shortestTrip);
        links.push_back(std::move(c));
    }
}

void SlowLink::Relay::connectToServer(Connection &c)
{
    c.server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(serverPort);
    const int on = 1;
    ::setsockopt(c.server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (c.server < 0
        || (::connect(c.server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 && errno != EINPROGRESS)) {
        c.broken = true;
        return;
    }
    c.connecting = true;
    c.up.to = c.server;
    c.down.from = c.server;
}

// Reads what `from` has sent, to arrive at `to` one delay later.
void SlowLink::Relay::take(Connection &c, Way &way)
{
    char buffer[16 * 1024];
    const ssize_t n = ::recv(way.from, buffer, sizeof buffer, 0);
    const Clock::time_point after = way.chunks.empty() ? Clock::now() : way.chunks.back().due;
    if (n > 0) {
        way.chunks.push_back({arrival(after), QByteArray(buffer, n)});
    } else if (n == 0) {
        way.ended = true;
        way.chunks.push_back({arrival(after), QByteArray()});
    } else if (errno != EAGAIN && errno != EINTR) {
        c.broken = true;
    }
}

void SlowLink::Relay::pass(Connection &c, Way &way)
{
    while (!way.chunks.empty() && way.chunks.front().due <= Clock::now()) {
        Chunk &chunk = way.chunks.front();
        if (chunk.bytes.isEmpty()) {
            ::shutdown(way.to, SHUT_WR);
            way.done = true;
            way.chunks.pop_front();
            continue;
        }
        const ssize_t n = ::send(way.to, chunk.bytes.constData() + way.sent, size_t(chunk.bytes.size() - way.sent),
                                 MSG_NOSIGNAL);
        if (n < 0) {
            if (errno != EAGAIN && errno != EINTR)
                c.broken = true;
            return;
        }
        way.sent += n;
        if (way.sent < chunk.bytes.size())
            return;
        way.sent = 0;
        way.chunks.pop_front();
    }
}

// The next arrival that is not due yet; those that are due wait for room
// at their receiver (POLLOUT).
int SlowLink::Relay::pollTimeout() const
{
    const auto now = Clock::now();
    auto next = Clock::time_point::max();
    for (const Connection &c : links) {
        if (c.server < 0)
            next = std::min(next, c.connectAt);
        for (const Way *way : {&c.up, &c.down}) {
            if (!way->chunks.empty() && way->chunks.front().due > now)
                next = std::min(next, way->chunks.front().due);
        }
    }
    if (next == Clock::time_point::max())
        return -1;
    return int(std::max<qint64>(0, std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
}

namespace {

bool hasDueChunk(const Connection &c, const Way &way)
{
    return c.server >= 0 && !c.connecting && !way.chunks.empty() && way.chunks.front().due <= Clock::now();
}

} // namespace

void SlowLink::Relay::run()
{
    while (!stop) {
        std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        std::vector<std::pair<Connection *, bool>> owners; // and whether the client's
        for (Connection &c : links) {
            // The client is read from the start: its bytes wait in the
            // queue while the server's connection is on its way. A side
            // with nothing to do is left out: a closed one would wake the
            // loop without end.
            const short client = short((c.up.ended ? 0 : POLLIN) | (hasDueChunk(c, c.down) ? POLLOUT : 0));
            fds.push_back({client ? c.client : -1, client, 0});
            owners.emplace_back(&c, true);
            if (c.server >= 0) {
                const short server = short((c.connecting ? POLLOUT : 0) | (!c.connecting && !c.down.ended ? POLLIN : 0)
                                           | (hasDueChunk(c, c.up) ? POLLOUT : 0));
                fds.push_back({server ? c.server : -1, server, 0});
                owners.emplace_back(&c, false);
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), pollTimeout()) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            accept();
        for (size_t i = 2; i < fds.size(); ++i) {
            auto [connection, isClient] = owners[i - 2];
            Connection &c = *connection;
            const short revents = fds[i].revents;
            if (!isClient && c.connecting && (revents & (POLLOUT | POLLERR | POLLHUP))) {
                int problem = 0;
                socklen_t size = sizeof problem;
                ::getsockopt(c.server, SOL_SOCKET, SO_ERROR, &problem, &size);
                c.connecting = false;
                if (problem != 0)
                    c.broken = true;
                continue;
            }
            if (revents & (POLLIN | POLLHUP | POLLERR)) {
                if (isClient && !c.up.ended)
                    take(c, c.up);
                else if (!isClient && !c.connecting && !c.down.ended)
                    take(c, c.down);
            }
        }
        for (Connection &c : links) {
            if (c.server < 0 && !c.broken && Clock::now() >= c.connectAt)
                connectToServer(c);
            if (c.server >= 0 && !c.connecting && !c.broken) {
                pass(c, c.up);
                pass(c, c.down);
            }
        }
        for (auto it = links.begin(); it != links.end();) {
            if (it->finished()) {
                ::close(it->client);
                if (it->server >= 0)
                    ::close(it->server);
                it = links.erase(it);
            } else {
                ++it;
            }
        }
    }
}

SlowLink::SlowLink(quint16 serverPort, const Profile &profile)
    : d(std::make_unique<Relay>())
{
    d->serverPort = serverPort;
    d->profile = profile;
    d->random = std::mt19937(profile.randomStart);
    d->start();
}

SlowLink::~SlowLink()
{
    d->finish();
    for (Connection &c : d->links) {
        ::close(c.client);
        if (c.server >= 0)
            ::close(c.server);
    }
}

bool SlowLink::isValid() const
{
    return d->error.isEmpty() && d->thread.joinable();
}

QString SlowLink::errorString() const
{
    return d->error;
}

quint16 SlowLink::port() const
{
    return d->port;
}

int SlowLink::connections() const
{
    return d->connections;
}
