#pragma once

#include <QString>

#include <functional>

// The names of all serial ports the system lists now, joined by commas with no
// blank, in the system's order; empty when there is none. Each name can be
// given to TLazSerial::setDevice() ("/dev/ttyUSB0" on Linux, "COM3" on Windows).
QString systemPortListing();

// Tests stand a pseudo-terminal where no listing would find it.
using PortListing = std::function<QString()>;
