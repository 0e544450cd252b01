// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/hostileserver.h"

#include "config/configstring.h"
#include "link/rfc2217session.h"
#include "link/telnet.h"
#include "tests/support/boardsimulator.h"
#include "tests/support/serverthread.h"

#include <QList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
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

QByteArray greetingWithDump(const QByteArray &dump = BoardSimulator::defaultDump())
{
    return QByteArrayLiteral("NORVEK\r\nPronto\r\n") + dump + "\r\n";
}

// What ser2net offers as a client connects to a telnet port.
QByteArray serverOffers()
{
    return Telnet::command(Telnet::WILL, Telnet::OptComPort) + Telnet::command(Telnet::WILL, 0)
        + Telnet::command(Telnet::DO, 0) + Telnet::command(Telnet::WILL, 3) + Telnet::command(Telnet::DO, 3);
}

// Option requests that each change the option, so that a client that follows
// the telnet rules has to answer every one of them.
QByteArray negotiationFlood()
{
    QByteArray flood;
    // Each option ends switched off again by WONT and DONT, so when the block is sent anew its
    // WILL and DO are changes once more. A pass is 100 options of four commands, at three bytes
    // each 1200 bytes.
    for (int option = 100; option < 200; ++option) {
        flood += Telnet::command(Telnet::WILL, std::uint8_t(option));
        flood += Telnet::command(Telnet::DO, std::uint8_t(option));
        flood += Telnet::command(Telnet::WONT, std::uint8_t(option));
        flood += Telnet::command(Telnet::DONT, std::uint8_t(option));
    }
    return flood;
}

} // namespace

// The server's state and its poll loop. The loop's thread alone works on clients while it runs;
// the test's thread reads received and dump under the mutex, and connections as an atomic. Each
// client's output is a buffer with a send position, so answers appended to out leave after
// whatever was queued before them.
struct HostileServer::Server : ServerThread
{
    struct Client
    {
        int fd = -1;
        QByteArray out;          // what is still to be sent
        qsizetype sent = 0;
        bool endless = false;    // out is sent again and again
        Telnet::Decoder decoder; // SuspendsThenCloses: the client's negotiation
        int settingsAnswered = 0;
        bool greeted = false;
        Clock::time_point closeAt = Clock::time_point::max();
        bool trickles = false;                      // one byte at a time
        Clock::time_point nextByteAt = Clock::now(); // when trickling
        QByteArray boardInput;                      // the data bytes the client sent

        // An endless client wants to send even with sent at the end of out: serve() then rewinds
        // it.
        bool wantsToSend() const { return endless || sent < out.size(); }
    };

    Behaviour behaviour;
    QString error;
    std::atomic<int> connections{0};
    mutable std::mutex mutex;
    QByteArray received;
    QByteArray dump = BoardSimulator::defaultDump();
    std::vector<Client> clients;

    bool start();
    void run();
    void accept();
    void serve(Client &client, short revents);
    void answerNegotiation(Client &client, QByteArrayView bytes);
    void keepWrites(Client &client, const QByteArray &data);
    int pollTimeout() const;
};

bool HostileServer::Server::start()
{
    // On failure no thread is started, which is what isValid() looks at.
    if (!listen(64)) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    thread = std::thread([this] { run(); });
    return true;
}

// The time until the nearest deadline, a close or a trickled byte, or -1 to sleep until a
// descriptor is ready.
int HostileServer::Server::pollTimeout() const
{
    auto next = Clock::time_point::max();
    for (const Client &c : clients) {
        next = std::min(next, c.closeAt);
        if (c.trickles && c.wantsToSend())
            next = std::min(next, c.nextByteAt);
    }
    if (next == Clock::time_point::max())
        return -1;
    // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline. A deadline
    // already past gives 0, because a negative timeout would mean waiting without end.
    return int(std::max<qint64>(0, std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count()));
}

void HostileServer::Server::run()
{
    while (!stop) {
        // Slot 0 is the wake descriptor, slot 1 the listener, and client i sits in slot i + 2. The
        // list is built anew on each pass because clients come and go.
        std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        for (const Client &c : clients) {
            // A flood reads nothing, so that the client's answers pile up.
            const short reading = behaviour == Behaviour::FloodsNegotiation ? 0 : POLLIN;
            // A trickling client asks for POLLOUT only when its next byte is due. Its socket is
            // nearly always writable, so asking earlier would send the byte too soon.
            const bool due = !c.trickles || Clock::now() >= c.nextByteAt;
            const short writing = c.wantsToSend() && due ? POLLOUT : 0;
            fds.push_back({c.fd, short(reading | writing), 0});
        }
        // After EINTR the revents are still the zeros set above, so the pass serves nobody and
        // only looks at the deadlines.
        if (::poll(fds.data(), nfds_t(fds.size()), pollTimeout()) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            accept();
        // accept() may just have added clients that have no slot in fds; the second bound leaves
        // them for the next pass.
        for (size_t i = 0; i < clients.size() && i + 2 < fds.size(); ++i)
            serve(clients[i], fds[i + 2].revents);
        const auto now = Clock::now();
        // Clients are erased only here, after serving: erasing one in serve() would shift the rest
        // away from their slots. A descriptor of -1 marks one that serve() has closed already.
        for (auto it = clients.begin(); it != clients.end();) {
            if (it->fd < 0 || it->closeAt <= now) {
                if (it->fd >= 0)
                    ::close(it->fd);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void HostileServer::Server::accept()
{
    // Takes all the connections that wait, until accept4() fails, and queues for each what the
    // behaviour says first.
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        ++connections;
        Client c;
        c.fd = fd;
        switch (behaviour) {
        case Behaviour::Silent:
        case Behaviour::SuspendsThenCloses:
            break;
        case Behaviour::FloodsNegotiation:
            c.out = negotiationFlood();
            c.endless = true;
            break;
        case Behaviour::DataBeforeNegotiation:
            c.out = QByteArray(64 * 1024, 'x');
            c.endless = true;
            break;
        case Behaviour::DumpThenSilence:
        case Behaviour::DumpThenCloses:
            c.out = greetingWithDump();
            break;
        case Behaviour::ClosesMidDump:
            // The two greeting lines take 8 bytes each, so 30 bytes end after the 14th byte of the
            // dump.
            c.out = greetingWithDump().left(30);
            c.closeAt = Clock::now() + std::chrono::milliseconds(100);
            break;
        case Behaviour::Trickles: {
            // Without TCP_NODELAY the system could gather several of the single bytes into one
            // segment.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard lock(mutex);
            // The dump is the one held at this moment, so a client that connects after a
            // configuration was written is greeted with the new one.
            c.out = serverOffers() + greetingWithDump(dump);
            c.trickles = true;
            break;
        }
        }
        clients.push_back(std::move(c));
    }
}

// Reads once and sends once at most for each pass, so that one busy client does not keep the
// others waiting.
void HostileServer::Server::serve(Client &c, short revents)
{
    if (revents & POLLIN) {
        char buf[4096];
        const ssize_t n = ::read(c.fd, buf, sizeof buf);
        // 0 means that the client has closed its side. The entry stays, marked with -1, until
        // run() erases it.
        if (n <= 0) {
            ::close(c.fd);
            c.fd = -1;
            return;
        }
        {
            std::lock_guard lock(mutex);
            received.append(buf, n);
        }
        // The other behaviours record what the client sends but never answer it.
        if (behaviour == Behaviour::SuspendsThenCloses || behaviour == Behaviour::Trickles)
            answerNegotiation(c, QByteArrayView(buf, n));
    }
    if ((revents & POLLOUT) && c.fd >= 0) {
        if (c.endless && c.sent >= c.out.size())
            c.sent = 0;
        const qsizetype size = c.trickles ? 1 : c.out.size() - c.sent;
        // A client that has gone is no reason to end the test with SIGPIPE.
        const ssize_t n = ::send(c.fd, c.out.constData() + c.sent, size_t(size), MSG_NOSIGNAL);
        if (n > 0) {
            // The system may take less than was offered; the rest goes from this position on a
            // later pass.
            c.sent += n;
            c.nextByteAt = Clock::now() + std::chrono::milliseconds(kTrickleMs);
            // The deadline is already reached when run() checks it at the end of the same pass, so
            // the connection closes right after the last byte is handed over.
            if (behaviour == Behaviour::DumpThenCloses && c.sent >= c.out.size())
                c.closeAt = Clock::now();
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            ::close(c.fd);
            c.fd = -1;
        }
    }
}

// Agrees to every option, confirms every line setting as asked, and once the
// five settings the line needs are confirmed, asks the client to pause and
// greets with the dump.
void HostileServer::Server::answerNegotiation(Client &c, QByteArrayView bytes)
{
    // The decoder parts the stream: plain bytes go to data, telnet commands to events.
    QByteArray data;
    QList<Telnet::Event> events;
    c.decoder.feed(bytes, data, events);
    keepWrites(c, data);
    for (const Telnet::Event &e : events) {
        switch (e.kind) {
        case Telnet::Event::Kind::Will:
            c.out += Telnet::command(Telnet::DO, e.option);
            break;
        case Telnet::Event::Kind::Do:
            c.out += Telnet::command(Telnet::WILL, e.option);
            break;
        case Telnet::Event::Kind::Subnegotiation:
            if (e.option == Telnet::OptComPort && !e.payload.isEmpty()) {
                QByteArray answer = e.payload;
                // RFC 2217 numbers a server's answer 100 above the client's command: SET-BAUDRATE,
                // 1, is answered as 101. The value after it goes back unchanged.
                answer[0] = char(std::uint8_t(answer[0]) + Rfc2217Session::ServerOffset);
                c.out += Telnet::subnegotiation(Telnet::OptComPort, answer);
                ++c.settingsAnswered;
            }
            break;
        default:
            break;
        }
    }
    // The count takes in every com port request with a payload, whichever setting it names. The
    // greeted flag keeps later requests from repeating the greeting or putting off the close.
    if (behaviour == Behaviour::SuspendsThenCloses && !c.greeted && c.settingsAnswered >= 5) {
        c.greeted = true;
        const char suspend[] = {char(Rfc2217Session::ServerOffset + Rfc2217Session::FlowControlSuspend)};
        // Queued ahead of the greeting, so the client is asked to pause before the dump reaches
        // it.
        c.out += Telnet::subnegotiation(Telnet::OptComPort, QByteArrayView(suspend, 1));
        c.out += greetingWithDump();
        c.closeAt = Clock::now() + std::chrono::milliseconds(kSuspendedMs);
    }
}

// 32 bytes that decode are the board's configuration from now on.
void HostileServer::Server::keepWrites(Client &c, const QByteArray &data)
{
    if (behaviour != Behaviour::Trickles)
        return;
    c.boardInput += data;
    // A window slides over the input: when 32 bytes do not decode, one byte is dropped and the
    // next 32 are tried. Two stray bytes before a configuration cost two failed tries if neither
    // decodes, and the third finds it. Up to 31 bytes stay for the next read to complete.
    while (c.boardInput.size() >= TamanhoStringConfig) {
        if (configStringDecodes(c.boardInput.left(TamanhoStringConfig))) {
            std::lock_guard lock(mutex);
            dump = c.boardInput.left(TamanhoStringConfig);
            c.boardInput.remove(0, TamanhoStringConfig);
        } else {
            c.boardInput.remove(0, 1);
        }
    }
}

HostileServer::HostileServer(Behaviour behaviour)
    : HostileServer(behaviour, BoardSimulator::defaultDump())
{
}

HostileServer::HostileServer(Behaviour behaviour, const QByteArray &dump)
    : d(std::make_unique<Server>())
{
    // Behaviour and dump must be set before start(), as the new thread reads them from then on.
    d->behaviour = behaviour;
    d->dump = dump;
    d->start();
}

HostileServer::~HostileServer()
{
    // The thread must have ended before clients is walked here, since the list has no lock.
    d->finish();
    for (const Server::Client &c : d->clients) {
        if (c.fd >= 0)
            ::close(c.fd);
    }
}

bool HostileServer::isValid() const
{
    return d->thread.joinable();
}

QString HostileServer::errorString() const
{
    // Written only before the thread would start, so it needs no lock.
    return d->error;
}

quint16 HostileServer::port() const
{
    return d->port;
}

QString HostileServer::address() const
{
    // The three behaviours not named here, which greet with a dump and speak no telnet, get a
    // socket address.
    const bool telnet = d->behaviour == Behaviour::Silent || d->behaviour == Behaviour::FloodsNegotiation
        || d->behaviour == Behaviour::DataBeforeNegotiation || d->behaviour == Behaviour::SuspendsThenCloses
        || d->behaviour == Behaviour::Trickles;
    return QStringLiteral("%1://127.0.0.1:%2").arg(telnet ? QStringLiteral("rfc2217") : QStringLiteral("socket")).arg(d->port);
}

QByteArray HostileServer::received() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

QByteArray HostileServer::dump() const
{
    std::lock_guard lock(d->mutex);
    return d->dump;
}

int HostileServer::connections() const
{
    return d->connections;
}
