// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portlisting.h"

#include "config/textrules.h"

#include <QSerialPortInfo>

QString systemPortListing()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    names.reserve(ports.size());
    for (const QSerialPortInfo &port : ports)
        names.append(port.systemLocation());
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

PortDetails systemPortDetails(const QString &device)
{
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        if (port.systemLocation() == device || port.portName() == device)
            return {port.description().trimmed(), port.manufacturer().trimmed(), port.serialNumber().trimmed()};
    }
    return {};
}

QString portChooserEntry(const QString &device, const PortDetails &details)
{
    QStringList extras;
    for (const QString &part : {details.manufacturer, details.serialNumber}) {
        if (!part.isEmpty())
            extras.append(part);
    }
    QString head = details.description;
    if (head.isEmpty() && !extras.isEmpty())
        head = extras.takeFirst();
    if (head.isEmpty())
        return device;
    QString entry = device + QStringLiteral(" — ") + head;
    if (!extras.isEmpty())
        entry += QStringLiteral(" (") + extras.join(QStringLiteral(", ")) + QLatin1Char(')');
    return entry;
}
