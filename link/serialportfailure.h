// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linefault.h"

#include <QSerialPort>
#include <QString>

// Looks at the device after QSerialPort failed to open it with this error,
// and tells what it finds.
LineFault localPortFailure(const QString &device, QSerialPort::SerialPortError error,
                             const QString &systemText);
