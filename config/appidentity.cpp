// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/appidentity.h"

#include "config/boardcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppIdentity {

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + id();
}

void apply()
{
    QCoreApplication::setApplicationName(id());
    // Before this version the data folder was named after the title.
    const QString earlier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1Char('/') + title();
    moveFolderContents(earlier + QStringLiteral("/copias"), boardCopyFolder());
    QDir().rmdir(earlier);
}

void moveFolderContents(const QString &from, const QString &to)
{
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return;
    const QDir target(to);
    for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!file.isSymLink() && !target.exists(file.fileName()))
            QFile::rename(file.filePath(), target.filePath(file.fileName()));
    }
    source.rmdir(from);
}

} // namespace AppIdentity
