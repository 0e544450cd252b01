#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The names of all serial ports the system lists now, joined by commas with no
// blank, in the system's order; empty when there is none. Each name can be
// given to TLazSerial::setDevice() ("/dev/ttyUSB0" on Linux, "COM3" on Windows).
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
