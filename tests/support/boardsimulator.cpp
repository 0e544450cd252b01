// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/boardsimulator.h"
#include "tests/support/testdata.h"

#include "config/configstring.h"

#include <QList>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How often the board looks whether the program has opened the port. While no
// one has the other side open the master reports a hang-up on every poll, so
// there is nothing to block on and it has to look again, as serial tools do.
constexpr int kOpenCheckMs = 5;

const QByteArray kShortLines[] = {
    QByteArrayLiteral("NORVEK"),
    QByteArrayLiteral("Controladora de Repetidora"),
    QByteArrayLiteral("Pronto"),
};

QString systemError(const char *what)
{
    return QString::fromLocal8Bit(what) + QStringLiteral(": ")
        + QString::fromLocal8Bit(std::strerror(errno));
}

bool setFlags(int fd)
{
    return ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) == 0
        && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

struct BoardSimulator::Board
{
    struct Step
    {
        QByteArray bytes;
        int delayMs = 0; // before this step
    };

    enum class Line { Unplugged, Open, HungUp };

    Options options;
    QByteArray greeting;
    QList<Step> steps;
    QString path;
    QString error;
    int master = -1;
    int wake[2] = {-1, -1};
    // Tells of every opening and closing of the program's side, so that a close
    // followed at once by an opening (reading the board again) is never
    // taken for one long opening.
    int watch = -1;
    // Held open with stallsToolOutput, its output to the board full.
    int heldSlave = -1;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable receivedGrew;
    QByteArray received;
    QByteArray toSend;
    std::optional<QByteArray> newDump; // taken by the board's thread
    bool hangUpRequested = false;
    bool stopRequested = false;

    std::atomic<int> opens{0};
    std::atomic<int> greetingsSent{0};
    std::atomic<bool> connected{false};

    // Owned by the board's thread.
    Line line = Line::Unplugged;
    QByteArray outbound;
    // How much of outbound the line has taken: removing each write's bytes
    // from the front would move megabytes per write at full speed.
    qsizetype outboundSent = 0;
    qsizetype commandFrom = 0; // where in received the next command begins
    qsizetype nextStep = 0;
    Clock::time_point nextDue;
    bool greetingOnItsWay = false;

    void buildGreeting();
    // The same, keeping the place of a greeting under way.
    void rebuildGreeting();
    void keepWrites(qsizetype from);
    bool start();
    void run();
    void wakeUp();
    void drainWake();
    void lookForOpen();
    // The watch has told of a closing whose hang-up the master has not shown
    // yet: the system tells of a closing before it has finished it, and until
    // then the master looks as if the program still held the port.
    bool closingUnderWay = false;
    void readOpensAndCloses();
    void readFromTool();
    void runGreeting();
    void writeOutbound();
    void toolWentAway();
    int pollTimeoutMs() const;
};

void BoardSimulator::Board::buildGreeting()
{
    greeting.clear();
    steps.clear();
    QList<QByteArray> lines;
    switch (options.placement) {
    case DumpPlacement::Silent:
        return;
    case DumpPlacement::None:
        lines = {kShortLines[0], kShortLines[1]};
        break;
    case DumpPlacement::SecondLine:
        lines = {kShortLines[0], options.dump, kShortLines[1]};
        break;
    case DumpPlacement::ThirdLine:
        lines = {kShortLines[0], kShortLines[1], options.dump};
        break;
    case DumpPlacement::FourthLine:
        lines = {kShortLines[0], kShortLines[1], kShortLines[2], options.dump};
        break;
    }

    QList<QByteArray> pieces;
    for (const QByteArray &l : lines) {
        greeting += l + options.lineEnd;
        if (options.pieceSize <= 0)
            pieces.append(l + options.lineEnd);
    }
    if (options.pieceSize > 0) {
        for (qsizetype at = 0; at < greeting.size(); at += options.pieceSize)
            pieces.append(greeting.mid(at, options.pieceSize));
    }
    for (const QByteArray &p : pieces)
        steps.append({p, steps.isEmpty() ? options.greetingDelayMs : options.pieceDelayMs});
}

bool BoardSimulator::Board::start()
{
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        error = systemError("openpty");
        master = -1;
        return false;
    }
    // Raw, so that bytes pass unchanged until the program sets the line up; the
    // control characters keep their usual values, so a tool that turned on
    // XON/XOFF by mistake would lose ^Q and ^S as a real line does.
    termios raw{};
    if (::tcgetattr(slave, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::cfsetispeed(&raw, B9600);
        ::cfsetospeed(&raw, B9600);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    if (const char *name = ::ttyname(slave))
        path = QString::fromLocal8Bit(name);
    if (options.stallsToolOutput) {
        // Filled before the device is watched, so the watch sees only the
        // tool's openings; held, so the line never hangs up and only the
        // watch tells when the program opens and closes.
        heldSlave = slave;
        if (!setFlags(heldSlave)) {
            error = systemError("fcntl");
            return false;
        }
        // The system moves what the line holds on to the board's side in
        // the background, which makes room again, and on a loaded machine
        // it may do so long after a pause: filled until the board's side
        // holds all that its input takes (a raw line keeps one byte free of
        // its 4096) and the line itself takes nothing more. Bounded, for a
        // system whose sizes differ.
        constexpr int kBoardSideFull = 4095;
        const QByteArray filler(4096, 'x');
        for (int round = 0; round < 250; ++round) {
            qsizetype taken = 0;
            for (ssize_t n; (n = ::write(heldSlave, filler.constData(), size_t(filler.size()))) > 0;)
                taken += n;
            int boardSide = 0;
            if (taken == 0 && ::ioctl(master, FIONREAD, &boardSide) == 0 && boardSide >= kBoardSideFull)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } else {
        // The board holds only the master: with the slave closed here, the
        // master reports a hang-up until the program opens the port.
        ::close(slave);
    }
    if (path.isEmpty()) {
        error = QStringLiteral("the pseudo-terminal has no name");
        return false;
    }
    if (!setFlags(master) || ::pipe(wake) != 0 || !setFlags(wake[0]) || !setFlags(wake[1])) {
        error = systemError("pipe/fcntl");
        return false;
    }
    // Where the system cannot watch the device, hang-ups alone tell.
    watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0 && ::inotify_add_watch(watch, path.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(watch);
        watch = -1;
    }
    if (options.stallsToolOutput && watch < 0) {
        error = QStringLiteral("a stalled line needs inotify to see the program open the port");
        return false;
    }
    thread = std::thread([this] { run(); });
    return true;
}

void BoardSimulator::Board::wakeUp()
{
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(wake[1], &byte, 1); // full pipe: awake anyway
}

void BoardSimulator::Board::drainWake()
{
    char buf[64];
    while (::read(wake[0], buf, sizeof buf) > 0) {
    }
}

void BoardSimulator::Board::run()
{
    for (;;) {
        drainWake();
        {
            std::lock_guard lock(mutex);
            if (stopRequested)
                return;
            outbound += toSend;
            toSend.clear();
            if (newDump) {
                options.dump = *std::exchange(newDump, std::nullopt);
                rebuildGreeting();
            }
            if (hangUpRequested && line != Line::HungUp) {
                ::close(master);
                master = -1;
                line = Line::HungUp;
                connected = false;
                outbound.clear();
                outboundSent = 0;
            }
        }

        readOpensAndCloses();
        // With the slave held the master never hangs up: only the watch
        // tells of an opening.
        if (line == Line::Unplugged && heldSlave < 0)
            lookForOpen();
        if (line == Line::Open) {
            runGreeting();
            writeOutbound();
        }

        pollfd fds[3] = {{wake[0], POLLIN, 0}, {watch, POLLIN, 0}, {-1, 0, 0}};
        nfds_t count = 2;
        if (line == Line::Open) {
            const short reading = heldSlave < 0 ? POLLIN : 0;
            fds[2] = {master, short(reading | (outboundSent < outbound.size() ? POLLOUT : 0)), 0};
            count = 3;
        }
        if (::poll(fds, count, pollTimeoutMs()) < 0 && errno != EINTR)
            return;
        if (line == Line::Open && fds[2].revents != 0) {
            if (heldSlave < 0)
                readFromTool();
            if (line == Line::Open && (fds[2].revents & (POLLHUP | POLLERR)))
                toolWentAway();
        }
    }
}

int BoardSimulator::Board::pollTimeoutMs() const
{
    switch (line) {
    case Line::Unplugged:
        return kOpenCheckMs;
    case Line::HungUp:
        return -1;
    case Line::Open:
        break;
    }
    if (nextStep >= steps.size())
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextDue - Clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

void BoardSimulator::Board::lookForOpen()
{
    pollfd master_{master, POLLIN, 0};
    if (::poll(&master_, 1, 0) < 0)
        return;
    if (master_.revents & POLLHUP) {
        closingUnderWay = false;
        return;
    }
    if (closingUnderWay)
        return;
    line = Line::Open;
    connected = true;
    ++opens;
    const bool greets = options.greetedOpenings < 0 || opens <= options.greetedOpenings;
    nextStep = greets ? 0 : steps.size();
    greetingOnItsWay = false;
    if (!steps.isEmpty())
        nextDue = Clock::now() + std::chrono::milliseconds(steps.first().delayMs);
}

// The closing is queued before the hang-up shows on the master and the
// opening after the device is open, so taking them in order here, before
// looking for an opening, sees each closing once and never ends an opening
// that came after it. Bytes still unread at a closing were written before it.
void BoardSimulator::Board::readOpensAndCloses()
{
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = watch < 0 ? -1 : ::read(watch, buf, sizeof buf);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buf + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_CLOSE) && line == Line::Open) {
                // What the program wrote before it closed reached the board
                // first, as it would a real one: take it before the closing,
                // or a quick reopening would get the old configuration.
                if (heldSlave < 0)
                    readFromTool();
                if (line == Line::Open)
                    toolWentAway();
                closingUnderWay = true;
            } else if ((event->mask & IN_OPEN) && line == Line::Unplugged) {
                // The program has the port open again: whatever the master
                // shows of the last closing is over.
                closingUnderWay = false;
                lookForOpen();
            }
        }
    }
}

void BoardSimulator::Board::readFromTool()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) {
            {
                std::lock_guard lock(mutex);
                received.append(buf, n);
                if (options.keepsWrites)
                    keepWrites(received.size());
            }
            receivedGrew.notify_all();
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        toolWentAway(); // EIO: the program closed its side
        return;
    }
}

// The commands come without line endings: a beep command is "tocarbeep" and
// two characters; 32 bytes that decode as a configuration string are one.
// Anything else is no command, and the board looks for one from the next
// byte on: a TLS handshake sent to it by mistake changes nothing. Called with
// the mutex held.
void BoardSimulator::Board::keepWrites(qsizetype end)
{
    static const QByteArray beep = QByteArrayLiteral("tocarbeep");
    for (;;) {
        const QByteArray pending = received.mid(commandFrom, end - commandFrom);
        if (pending.startsWith(beep) && pending.size() >= beep.size() + 2) {
            commandFrom += beep.size() + 2;
        } else if (!beep.startsWith(pending.left(beep.size())) && pending.size() >= 32) {
            if (configStringDecodes(pending.left(32))) {
                options.dump = pending.left(32);
                commandFrom += 32;
                rebuildGreeting();
            } else {
                ++commandFrom;
            }
        } else {
            return;
        }
    }
}

void BoardSimulator::Board::rebuildGreeting()
{
    const qsizetype stepsLeft = steps.size() - nextStep;
    buildGreeting();
    nextStep = steps.size() - std::min(stepsLeft, steps.size());
}

void BoardSimulator::Board::runGreeting()
{
    const auto now = Clock::now();
    while (nextStep < steps.size() && now >= nextDue) {
        outbound += steps[nextStep].bytes;
        ++nextStep;
        if (nextStep < steps.size())
            nextDue = now + std::chrono::milliseconds(steps[nextStep].delayMs);
        else
            greetingOnItsWay = true;
    }
}

void BoardSimulator::Board::writeOutbound()
{
    while (outboundSent < outbound.size()) {
        const ssize_t n = ::write(master, outbound.constData() + outboundSent, size_t(outbound.size() - outboundSent));
        if (n <= 0)
            break; // the program is not reading: POLLOUT tells when to go on
        outboundSent += n;
    }
    if (outboundSent == outbound.size()) {
        outbound.clear();
        outboundSent = 0;
    }
    if (outbound.isEmpty() && greetingOnItsWay) {
        greetingOnItsWay = false;
        ++greetingsSent;
    }
}

void BoardSimulator::Board::toolWentAway()
{
    // A board that loses its host starts over: the next opening gets a new
    // greeting, and what had not gone out yet is lost with the line.
    line = Line::Unplugged;
    connected = false;
    nextStep = steps.size();
    greetingOnItsWay = false;
    outbound.clear();
    outboundSent = 0;
}

QByteArray BoardSimulator::defaultDump()
{
    return testData("padrao.ro");
}

BoardSimulator::BoardSimulator()
    : BoardSimulator(Options{})
{
}

BoardSimulator::BoardSimulator(const Options &options)
    : d(std::make_unique<Board>())
{
    d->options = options;
    d->buildGreeting();
    d->nextStep = d->steps.size();
    d->start();
}

BoardSimulator::~BoardSimulator()
{
    if (d->thread.joinable()) {
        {
            std::lock_guard lock(d->mutex);
            d->stopRequested = true;
        }
        d->wakeUp();
        d->thread.join();
    }
    for (int fd : {d->master, d->wake[0], d->wake[1], d->watch, d->heldSlave}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool BoardSimulator::isValid() const
{
    return d->thread.joinable();
}

QString BoardSimulator::errorString() const
{
    return d->error;
}

QString BoardSimulator::portPath() const
{
    return d->path;
}

QByteArray BoardSimulator::greeting() const
{
    std::lock_guard lock(d->mutex);
    return d->greeting;
}

QByteArray BoardSimulator::dump() const
{
    std::lock_guard lock(d->mutex);
    return d->options.dump;
}

void BoardSimulator::setDump(const QByteArray &dump)
{
    {
        std::lock_guard lock(d->mutex);
        d->newDump = dump;
    }
    d->wakeUp();
}

void BoardSimulator::send(const QByteArray &bytes)
{
    {
        std::lock_guard lock(d->mutex);
        d->toSend += bytes;
    }
    d->wakeUp();
}

void BoardSimulator::hangUp()
{
    {
        std::lock_guard lock(d->mutex);
        d->hangUpRequested = true;
    }
    d->wakeUp();
}

BoardSimulator::LineSettings BoardSimulator::lineSettings() const
{
    LineSettings settings;
    termios t{};
    {
        // The master's attributes are the terminal's: the pair shares them.
        std::lock_guard lock(d->mutex); // hangUp() closes the master under it
        if (d->master < 0 || ::tcgetattr(d->master, &t) != 0)
            return settings;
    }
    switch (::cfgetospeed(&t)) {
    case B1200: settings.baud = 1200; break;
    case B2400: settings.baud = 2400; break;
    case B4800: settings.baud = 4800; break;
    case B9600: settings.baud = 9600; break;
    case B19200: settings.baud = 19200; break;
    case B38400: settings.baud = 38400; break;
    case B57600: settings.baud = 57600; break;
    case B115200: settings.baud = 115200; break;
    default: settings.baud = -1; break;
    }
    switch (t.c_cflag & CSIZE) {
    case CS5: settings.dataBits = 5; break;
    case CS6: settings.dataBits = 6; break;
    case CS7: settings.dataBits = 7; break;
    default: settings.dataBits = 8; break;
    }
    settings.parity = (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? 'O' : 'E') : 'N';
    settings.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    settings.hardwareFlow = (t.c_cflag & CRTSCTS) != 0;
    settings.softwareFlow = (t.c_iflag & (IXON | IXOFF)) != 0;
    return settings;
}

bool BoardSimulator::LineSettings::isBoardLine() const
{
    return baud == 9600 && dataBits == 8 && parity == 'N' && stopBits == 1 && !hardwareFlow && !softwareFlow;
}

QByteArray BoardSimulator::LineSettings::text() const
{
    QByteArray out = QByteArray::number(baud) + ' ' + QByteArray::number(dataBits) + parity
        + QByteArray::number(stopBits);
    if (hardwareFlow)
        out += " RTS/CTS";
    if (softwareFlow)
        out += " XON/XOFF";
    return out;
}

QByteArray BoardSimulator::received() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

void BoardSimulator::clearReceived()
{
    std::lock_guard lock(d->mutex);
    d->received.clear();
    d->commandFrom = 0;
}

int BoardSimulator::openCount() const
{
    return d->opens;
}

bool BoardSimulator::isToolConnected() const
{
    return d->connected;
}

int BoardSimulator::greetingsSent() const
{
    return d->greetingsSent;
}

bool BoardSimulator::waitForReceived(qsizetype bytes, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return received().size() >= bytes; }, timeoutMs);
}

bool BoardSimulator::waitForOpenCount(int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return openCount() >= count; }, timeoutMs);
}

bool BoardSimulator::waitForToolClosed(int timeoutMs) const
{
    return QTest::qWaitFor([&] { return !isToolConnected(); }, timeoutMs);
}

bool BoardSimulator::waitForGreetingsSent(int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return greetingsSent() >= count; }, timeoutMs);
}

bool BoardSimulator::waitForReceivedBlocking(qsizetype bytes, int timeoutMs) const
{
    std::unique_lock lock(d->mutex);
    return d->receivedGrew.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return d->received.size() >= bytes; });
}

QByteArray printableBytes(const QByteArray &bytes)
{
    QByteArray out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}
