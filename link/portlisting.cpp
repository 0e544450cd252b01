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
