// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// What a name given for a board stands for, the one answer for the window,
// the command line and the lists of sites, whose names must not be taken
// for ports:
//   Network  it begins with a scheme and "://" ("socket", "rfc2217" or any
//            other, in any case), well formed or not: parseNetworkAddress()
//            then says what is wrong with it;
//   Serial   a device under /dev/, or COM and a number (in any case);
//   None     anything else (for the command line, a file's name).
// Blanks around the name do not count, as parseNetworkAddress() drops them.
enum class PortKind { None, Serial, Network };
PortKind portKind(QStringView name);

// The one rule of every command for a name given for a board or a file:
// what portKind() says, and besides, a path elsewhere that leads to a
// character device (a link under /tmp, or /dev/serial/by-id/..., to a port)
// is a serial port, never a file.
PortKind portKindOnDisk(const QString &name);
