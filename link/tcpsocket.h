// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

// What the program asks of a connected TCP socket's system, behind one
// function each, so that every system's own call stays here.

// A network that goes away without a word (a radio link down, a router off)
// closes nothing by itself: the line would look open for hours. Asks the
// system to probe after 10 s of silence and to give up on data that stays
// unanswered, so that such a loss is found within about 30 s. Where the
// system has no such settings, nothing changes.
void watchForSilentLoss(qintptr socket);

// Bytes handed to the system for this socket that the other end has not
// acknowledged yet: those still unsent and those sent but not acknowledged.
// Zero once the server's own system holds every byte.
//   Linux: TIOCOUTQ (SIOCOUTQ), the send queue up to the last
//          acknowledgement (tcp_info's tcpi_unacked counts segments, not
//          bytes, and misses the unsent).
//   macOS: SO_NWRITE; FreeBSD: FIONWRITE. Both count the same bytes.
// Elsewhere (Windows), nullopt: the system does not tell, and a byte that
// has left is not known to have arrived.
std::optional<qint64> unacknowledgedBytes(qintptr socket);

// Reads and drops whatever the other end has sent that waits in the system,
// without waiting: bytes left unread when a socket closes turn its FIN into
// a reset. False once the other end is found to have closed, or the socket
// to have failed: then there is nothing more to say to it. At most this
// many bytes are dropped; a peer that sends faster still gets its reset.
// Elsewhere than on Unix (Windows) nothing is read from the system, and true
// is returned: the caller's own buffer is all that is dropped.
bool dropReceived(qintptr socket, qint64 atMost = 1024 * 1024);
