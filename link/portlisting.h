// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The names of all serial ports the system lists now, joined by commas with no
// blank, in the system's order; empty when there is none. Each name can be
// given to TLazSerial::setDevice() ("/dev/ttyUSB0" on Linux, "COM3" on Windows).
// A port with a stable name is listed by it (SystemPort::stableName), so that
// what the user chooses stays the same adapter whatever order they were
// plugged in.
QString systemPortListing();

// The listing of the given port names: what systemPortListing() gives for
// the ports the system has.
QString portListing(const QStringList &names);

// Tests stand a pseudo-terminal where no listing would find it.
using PortListing = std::function<QString()>;

// The port names in a listing, in its order. Blanks and control characters
// around the whole listing go; a listing without a comma is one name, or
// none when nothing is left.
QStringList portNames(const QString &listing);

// What the system knows of a port besides its name; empty where it knows
// nothing (a built-in port, a pseudo-terminal).
struct PortDetails
{
    QString description{};
    QString manufacturer{};
    QString serialNumber{};
    QString usbId{}; // vendor:product, in hexadecimal, e.g. "0403:6001"
    // The system's own name of a port that is named by its stable name
    // ("/dev/ttyUSB0" for /dev/serial/by-id/usb-...); empty otherwise.
    QString kernelName{};

    friend bool operator==(const PortDetails &, const PortDetails &) = default;
};

// A port as the system lists it now.
struct SystemPort
{
    QString device;
    PortDetails details;
    // The name that stays with the adapter (Linux: the link to the device
    // in /dev/serial/by-id, made of its maker, product and serial number);
    // empty when it has none.
    QString stableName{};
};

// Every port the system lists now, in its order, with its details and
// stable names.
QList<SystemPort> systemPorts();

#ifndef Q_OS_WIN
// Where the system keeps the stable names: links to the devices. Windows
// has none; a COM port's name stays with its adapter already.
inline constexpr const char *StablePortNamesFolder = "/dev/serial/by-id";

// The ports, each with the stable name that a link in the folder gives it
// (the first in the folder's order, where several lead to one device).
QList<SystemPort> withStableNames(QList<SystemPort> ports, const QString &folder);
#endif

// The details of the port of that name, as the system lists it now.
PortDetails systemPortDetails(const QString &device);

// Replaceable as the listing is, so that tests can describe their ports.
using PortDescriber = std::function<PortDetails(const QString &device)>;

// The details in words: "FT232R USB UART (FTDI, A50285BI, 0403:6001)", with
// only what is known; empty when nothing is.
QString portDescription(const PortDetails &details);

// The chooser's entry for a port: the name, the system's own name beside a
// stable one, then the description after a dash ("/dev/serial/by-id/usb-...
// (/dev/ttyUSB0) — FT232R USB UART (FTDI, A50285BI)"); the bare name when
// nothing is known.
QString portChooserEntry(const QString &device, const PortDetails &details);
