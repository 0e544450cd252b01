// SPDX-License-Identifier: GPL-3.0-or-later
// The system's ports as QSerialPortInfo finds them.
#include "link/portlisting.h"

#include <QSerialPortInfo>

namespace {

PortDetails detailsOf(const QSerialPortInfo &port)
{
    PortDetails details{port.description().trimmed(), port.manufacturer().trimmed(),
                        port.serialNumber().trimmed(), QString()};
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
    return ports;
}

PortDetails systemPortDetails(const QString &device)
{
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        if (port.systemLocation() == device || port.portName() == device)
            return detailsOf(port);
    }
    return {};
}
