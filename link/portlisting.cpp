#include "link/portlisting.h"

#include <QSerialPortInfo>
#include <QStringList>

QString systemPortListing()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    names.reserve(ports.size());
    for (const QSerialPortInfo &port : ports)
        names.append(port.systemLocation());
    return names.join(QLatin1Char(','));
}
