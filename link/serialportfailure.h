// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSerialPort>
#include <QString>

// Looks at the device after QSerialPort failed to open it with this error,
// and gives portFailureText() for what it finds.
QString localPortFailureText(const QString &device, QSerialPort::SerialPortError error,
                             const QString &systemText);
