// SPDX-License-Identifier: GPL-3.0-or-later
// The system's ports as Windows lists them: every port in the registry's
// list of serial devices, with what Plug and Play knows of it where it is a
// device of its own (a USB adapter).
#include "link/portlisting.h"

#include <QCollator>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <qt_windows.h>
#include <setupapi.h>
#include <devguid.h>

namespace {

// The names in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: one value per port,
// whose data is the port's name ("COM3").
QStringList registryPorts()
{
    QStringList names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD valueNameSize = DWORD(std::size(valueName));
        wchar_t data[256];
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS status = ::RegEnumValueW(key, index, valueName, &valueNameSize, nullptr, &type,
                                               reinterpret_cast<BYTE *>(data), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;
        data[dataSize / sizeof(wchar_t)] = L'\0';
        const QString name = QString::fromWCharArray(data).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    ::RegCloseKey(key);
    return names;
}

QString deviceProperty(HDEVINFO devices, SP_DEVINFO_DATA *device, DWORD property)
{
    wchar_t text[512];
    DWORD type = 0;
    if (!::SetupDiGetDeviceRegistryPropertyW(devices, device, property, &type, reinterpret_cast<BYTE *>(text),
                                             sizeof text - sizeof(wchar_t), nullptr))
        return {};
    text[std::size(text) - 1] = L'\0';
    // A multi-string's first entry is the one that names the device best.
    return QString::fromWCharArray(text).trimmed();
}

QString portNameOf(HDEVINFO devices, SP_DEVINFO_DATA *device)
{
    const HKEY key = ::SetupDiOpenDevRegKey(devices, device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t data[256];
    DWORD size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    QString name;
    if (::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(data), &size) == ERROR_SUCCESS
        && type == REG_SZ) {
        data[size / sizeof(wchar_t)] = L'\0';
        name = QString::fromWCharArray(data).trimmed();
    }
    ::RegCloseKey(key);
    return name;
}

// "USB\VID_0403&PID_6001\A50285BI": the USB identity, and the serial
// number where the last part is one (Windows makes up one with '&' in it
// for a device without).
void addUsbIdentity(const QString &instanceId, PortDetails &details)
{
    static const QRegularExpression ids(QStringLiteral("VID_([0-9A-Fa-f]{4}).*PID_([0-9A-Fa-f]{4})"));
    const QRegularExpressionMatch match = ids.match(instanceId);
    if (match.hasMatch())
        details.usbId = match.captured(1).toLower() + QLatin1Char(':') + match.captured(2).toLower();
    const QString last = instanceId.section(QLatin1Char('\\'), -1);
    if (instanceId.startsWith(QLatin1String("USB\\"), Qt::CaseInsensitive) && !last.contains(QLatin1Char('&')))
        details.serialNumber = last;
}

// What Plug and Play knows of each port that is a device of its own, by
// port name.
QHash<QString, PortDetails> plugAndPlayDetails()
{
    QHash<QString, PortDetails> found;
    const HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return found;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const QString name = portNameOf(devices, &device);
        if (name.isEmpty())
            continue;
        PortDetails details;
        // "USB Serial Port (COM3)": the name in brackets is said already.
        details.description = deviceProperty(devices, &device, SPDRP_FRIENDLYNAME);
        details.description.remove(QStringLiteral(" (") + name + QLatin1Char(')'));
        if (details.description.isEmpty())
            details.description = deviceProperty(devices, &device, SPDRP_DEVICEDESC);
        details.manufacturer = deviceProperty(devices, &device, SPDRP_MFG);
        wchar_t instanceId[512];
        if (::SetupDiGetDeviceInstanceIdW(devices, &device, instanceId, DWORD(std::size(instanceId)), nullptr))
            addUsbIdentity(QString::fromWCharArray(instanceId), details);
        found.insert(name.toUpper(), details);
    }
    ::SetupDiDestroyDeviceInfoList(devices);
    return found;
}

} // namespace

QList<SystemPort> systemPorts()
{
    QStringList names = registryPorts();
    // COM2 before COM10, whatever order the registry keeps.
    QCollator numeric;
    numeric.setNumericMode(true);
    numeric.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), numeric);
    const QHash<QString, PortDetails> details = plugAndPlayDetails();
    QList<SystemPort> ports;
    for (const QString &name : std::as_const(names))
        ports.append({name, details.value(name.toUpper())});
    return ports;
}

PortDetails systemPortDetails(const QString &device)
{
    const QString name = device.startsWith(QLatin1String("\\\\.\\")) ? device.mid(4) : device;
    return plugAndPlayDetails().value(name.toUpper());
}
