// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recentaddresses.h"

#include "config/appidentity.h"
#include "config/ownfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("rede/enderecosRecentes");

} // namespace

RecentAddresses::RecentAddresses(QString file)
    : m_file(std::move(file))
{
}

QString RecentAddresses::defaultFile()
{
    return AppIdentity::configFolder() + QStringLiteral("/zunro-programmer.conf");
}

QStringList RecentAddresses::list() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    QStringList addresses = settings.value(kKey).toStringList();
    addresses.removeAll(QString());
    addresses.removeDuplicates();
    return addresses.mid(0, Max);
}

void RecentAddresses::add(const QString &address)
{
    QStringList addresses = list();
    addresses.removeAll(address);
    addresses.prepend(address);
    // The folder holds the trusted servers and this computer's key as well:
    // made for its owner only, never with whatever mode QSettings would give.
    try {
        makePrivateFolder(QFileInfo(m_file).absolutePath());
    } catch (const FileError &) {
        return;
    }
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(kKey, addresses.mid(0, Max));
    // A folder that cannot be written only costs the list; the board is
    // connected all the same.
    settings.sync();
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
