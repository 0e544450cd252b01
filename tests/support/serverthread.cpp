// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/serverthread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Binds to port 0, so that the system picks one, and reads it back with getsockname(); after a
// failure, finish() closes whatever was opened.
bool ServerThread::listen(int backlog)
{
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(listener, backlog) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0 || ::pipe(wake) != 0)
        return false;
    port = ntohs(address.sin_port);
    return true;
}

void ServerThread::finish()
{
    if (thread.joinable()) {
        // Set before the byte is written, so that the woken thread finds it.
        stop = true;
        const char byte = 1;
        [[maybe_unused]] const auto ignored = ::write(wake[1], &byte, 1);
        thread.join();
    }
    // Closed after the join, while nothing polls them; -1 makes a second call harmless.
    for (int fd : {listener, wake[0], wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
    listener = wake[0] = wake[1] = -1;
}
