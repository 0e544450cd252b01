// SPDX-License-Identifier: GPL-3.0-or-later
// The system's ports as QSerialPortInfo finds them, each with its stable
// name where the system gives one (Linux: /dev/serial/by-id).
#include "link/portlisting.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace {

// Reads the ports from QSerialPortInfo and matches them with the links in the stable names folder.
// Both the listing and the lookup by name take their details from detailsOf(), and both compare
// canonical paths, so a link and its device count as the same port.
PortDetails detailsOf(const QSerialPortInfo &port)
{
    PortDetails details{port.description().trimmed(), port.manufacturer().trimmed(),
                        port.serialNumber().trimmed(), QString()};
    // Both numbers are needed for an id; each is padded to four digits, so 0x403 becomes "0403".
    if (port.hasVendorIdentifier() && port.hasProductIdentifier())
        details.usbId = QStringLiteral("%1:%2")
                            .arg(port.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                            .arg(port.productIdentifier(), 4, 16, QLatin1Char('0'));
    return details;
}

} // namespace

QList<SystemPort> systemPorts()
{
    QList<SystemPort> ports;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        ports.append({port.systemLocation(), detailsOf(port)});
    return withStableNames(ports, QString::fromLatin1(StablePortNamesFolder));
}

QList<SystemPort> withStableNames(QList<SystemPort> ports, const QString &folder)
{
    // QDir::System is needed because links to device nodes are not regular files.
    const QFileInfoList links = QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (SystemPort &port : ports) {
        const QString device = QFileInfo(port.device).canonicalFilePath();
        for (const QFileInfo &link : links) {
            // A dangling link has an empty canonical path too, so without the check for an empty
            // device it would match a port that has gone.
            if (link.isSymLink() && !device.isEmpty() && link.canonicalFilePath() == device) {
                port.stableName = link.absoluteFilePath();
                break;
            }
        }
    }
    return ports;
}

PortDetails systemPortDetails(const QString &device)
{
    // A stable name is a link to the device that the system lists.
    const QString target = QFileInfo(device).canonicalFilePath();
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        if (port.systemLocation() == device || port.portName() == device)
            return detailsOf(port);
        // Reached only when the name given is not the system's own, so kernelName stays empty for
        // a port asked for by its device path.
        if (!target.isEmpty() && port.systemLocation() == target) {
            PortDetails details = detailsOf(port);
            details.kernelName = port.systemLocation();
            return details;
        }
    }
    return {};
}
