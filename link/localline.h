// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/boardline.h"

#include <memory>

// The line on a local serial device of this system: QSerialPort on Linux,
// the system's own overlapped port on Windows (WindowsSerialLine).
std::unique_ptr<BoardLine> makeLocalLine(const QString &device);
