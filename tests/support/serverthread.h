// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

// What the test servers that serve on a thread of their own, beside the
// test's thread, share: a listening socket on a free loopback port, and a
// pipe through which the thread's poll() is woken to stop.
struct ServerThread
{
    int listener = -1;
    int wake[2] = {-1, -1};
    quint16 port = 0;
    std::thread thread;
    std::atomic<bool> stop{false};

    // Listens (not blocking) and makes the pipe; false, with errno, when it
    // cannot.
    bool listen(int backlog);
    // Stops and joins the thread, if any, and closes the listener and the
    // pipe.
    void finish();
};
