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

LineFault::Kind classify(const QString &device, QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device))
        return LineFault::Kind::Gone;
    // A lock file or the device that could not be opened for want of
    // descriptors comes as a refusal, or as the system's error.
    if (!descriptorsToSpare(kDescriptorsForAPort))
        return LineFault::Kind::NoDescriptors;
    if (error != QSerialPort::PermissionError)
        return LineFault::Kind::SystemError;
    // QSerialPort reports a refused open, a busy device and a port locked by
    // another program all as PermissionError.
    if (!userMayOpen(device))
        return LineFault::Kind::PermissionDenied;
    return LineFault::Kind::InUse;
}

} // namespace

LineFault localPortFailure(const QString &device, QSerialPort::SerialPortError error, const QString &systemText)
{
    const LineFault::Kind kind = classify(device, error);
    const QList<PortHolder> holders = kind == LineFault::Kind::InUse ? processesHoldingDevice(device) : QList<PortHolder>();
    return portFailure(device, kind, holders, systemText);
}
