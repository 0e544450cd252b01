// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serialportfailure.h"

#include "link/descriptors.h"
#include "link/portfailure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace {

// What opening a local port takes at once: its lock file and the device.
constexpr int kDescriptorsForAPort = 2;

// access() answers for the real user, who is the one opening the port.
bool userMayOpen(const QString &device)
{
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0 || errno != EACCES;
}

PortFailure classify(const QString &device, QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device))
        return PortFailure::Gone;
    // A lock file or the device that could not be opened for want of
    // descriptors comes as a refusal, or as the system's error.
    if (!descriptorsToSpare(kDescriptorsForAPort))
        return PortFailure::NoDescriptors;
    if (error != QSerialPort::PermissionError)
        return PortFailure::Other;
    // QSerialPort reports a refused open, a busy device and a port locked by
    // another program all as PermissionError.
    if (!userMayOpen(device))
        return PortFailure::PermissionDenied;
    return PortFailure::InUse;
}

} // namespace

QString localPortFailureText(const QString &device, QSerialPort::SerialPortError error,
                             const QString &systemText)
{
    const PortFailure reason = classify(device, error);
    const QStringList holders = reason == PortFailure::InUse ? processesHoldingDevice(device) : QStringList();
    return portFailureText(device, reason, holders, systemText);
}
