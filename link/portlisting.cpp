// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portlisting.h"

#include "config/textrules.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

QString systemPortListing()
{
    QStringList names;
    for (const SystemPort &port : systemPorts())
        names.append(port.stableName.isEmpty() ? port.device : port.stableName);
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
    return withStableNames(ports, QString::fromLatin1(StablePortNamesFolder));
}

QList<SystemPort> withStableNames(QList<SystemPort> ports, const QString &folder)
{
    const QFileInfoList links = QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (SystemPort &port : ports) {
        const QString device = QFileInfo(port.device).canonicalFilePath();
        for (const QFileInfo &link : links) {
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
        if (!target.isEmpty() && port.systemLocation() == target) {
            PortDetails details = detailsOf(port);
            details.kernelName = port.systemLocation();
            return details;
        }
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
    const QString name = details.kernelName.isEmpty() ? device
                                                      : QStringLiteral("%1 (%2)").arg(device, details.kernelName);
    const QString description = portDescription(details);
    return description.isEmpty() ? name : name + QStringLiteral(" — ") + description;
}
