// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/holdingserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Lets a test play a slow peer by hand: the constructor opens a non-blocking listener, accept()
// takes one client, and bytes pile up in the system until read() drains them. Every later step
// depends on m_client, so send(), waiting() and read() do nothing useful before accept() has
// returned true. Descriptors of -1 mean "none".
HoldingServer::HoldingServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0)
        return;
    // The smallest receive buffer the system allows, taken over by the
    // accepted connection: its window closes after a few kilobytes.
    const int smallest = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
    // Port 0 lets the system choose a free port; getsockname() then reads back which one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), size) != 0 || ::listen(m_listener, 1) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
        ::close(std::exchange(m_listener, -1));
        return;
    }
    m_port = ntohs(address.sin_port);
}

HoldingServer::~HoldingServer()
{
    if (m_client >= 0)
        ::close(m_client);
    if (m_listener >= 0)
        ::close(m_listener);
}

bool HoldingServer::accept()
{
    if (m_client < 0 && m_listener >= 0)
        m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return m_client >= 0;
}

void HoldingServer::send(const QByteArray &bytes)
{
    if (m_client >= 0)
        (void)::send(m_client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

qint64 HoldingServer::waiting() const
{
    int n = 0;
    return m_client >= 0 && ::ioctl(m_client, FIONREAD, &n) == 0 ? n : 0;
}

QByteArray HoldingServer::read()
{
    QByteArray all;
    char buffer[4096];
    ssize_t n;
    // Ends at 0, when the client has closed, or at -1, when nothing more waits; it never blocks.
    while (m_client >= 0 && (n = ::recv(m_client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        all.append(buffer, n);
    return all;
}
