// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portlisting.h"

#include "config/textrules.h"

#include <QSerialPortInfo>

QString systemPortListing()
{
    QStringList names;
    for (const SystemPort &port : systemPorts())
        names.append(port.device);
    return portListing(names);
}

QString portListing(const QStringList &names)
{
    return names.join(QLatin1Char(','));
}

QStringList portNames(const QString &listing)
{
    const QString trimmed = TextRules::trimmedBlanksAndControls(QStringView(listing)).toString();
    if (trimmed.isEmpty())
        return {};
    return trimmed.split(QLatin1Char(','));
}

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

QString portDescription(const PortDetails &details)
{
    QStringList extras;
    for (const QString &part : {details.manufacturer, details.serialNumber, details.usbId}) {
        if (!part.isEmpty() && part != details.description)
            extras.append(part);
    }
    QString head = details.description;
    if (head.isEmpty() && !extras.isEmpty())
        head = extras.takeFirst();
    if (!extras.isEmpty())
        head += QStringLiteral(" (") + extras.join(QStringLiteral(", ")) + QLatin1Char(')');
    return head;
}

QString portChooserEntry(const QString &device, const PortDetails &details)
{
    const QString description = portDescription(details);
    return description.isEmpty() ? device : device + QStringLiteral(" — ") + description;
}
