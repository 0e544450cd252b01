// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/filenode.h"

#include <QDir>
#include <QStringList>

#include <qt_windows.h>

namespace {

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// "COM3", "NUL", "con.txt" and "\\.\COM3" name devices, wherever they
// stand: Windows opens the device, not a file of that name.
bool namesDevice(const QString &path)
{
    if (path.startsWith(QLatin1String("\\\\.\\")) || path.startsWith(QLatin1String("//./")))
        return true;
    static const QStringList reserved{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    const QString stem = QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0)
                             .trimmed().toUpper();
    if (reserved.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3) >= u'1' && stem.at(3) <= u'9';
}

// A reparse point that stands for another name (a symbolic link, a
// junction) is a link; others (a cloud file not yet downloaded) are what
// their attributes say.
bool isNameSurrogate(const std::wstring &name)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(name.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.dwReserved0);
}

NodeKind missingOr(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NodeKind::Missing : NodeKind::Other;
}

NodeKind kindOfAttributes(DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return NodeKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return NodeKind::Device;
    return NodeKind::Regular;
}

} // namespace

NodeKind nodeKind(const QString &path, bool followLinks)
{
    if (namesDevice(path))
        return NodeKind::Device;
    const std::wstring name = nativeName(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data))
        return missingOr(::GetLastError());
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !isNameSurrogate(name))
        return kindOfAttributes(data.dwFileAttributes);
    if (!followLinks)
        return NodeKind::Link;
    // Opening follows the link to its end; what is there decides.
    const HANDLE handle = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return missingOr(::GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (type == FILE_TYPE_CHAR)
        return NodeKind::Device;
    if (type == FILE_TYPE_PIPE)
        return NodeKind::Fifo;
    return known ? kindOfAttributes(info.dwFileAttributes) : NodeKind::Other;
}
