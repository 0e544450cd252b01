// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/portlisting.h"

#include "config/textrules.h"

// Turns ports into text for listings and choosers, and a listing back into names. portListing()
// and portNames() share the comma as separator, so a name with a comma in it would come back as
// two.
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
    // Splitting an empty string would give one empty name instead of none.
    if (trimmed.isEmpty())
        return {};
    return trimmed.split(QLatin1Char(','));
}

QString portDescription(const PortDetails &details)
{
    QStringList extras;
    for (const QString &part : {details.manufacturer, details.serialNumber, details.usbId}) {
        if (!part.isEmpty() && part != details.description)
            extras.append(part);
    }
    QString head = details.description;
    // The first known extra stands in for a missing description: serial number A1 and id 0403:6001
    // give "A1 (0403:6001)". takeFirst() keeps it from appearing again in the brackets.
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
