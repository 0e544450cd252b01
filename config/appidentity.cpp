// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/appidentity.h"

#include "config/boardcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppIdentity {

namespace {

// Decides where settings and data live, and moves board copies out of the folder once named after
// the title. The portable folder wins over the system's locations in both configFolder() and
// dataFolder(). apply() belongs after the QCoreApplication is made and before either folder is
// asked for.
QString runningPortableFolder()
{
    // applicationDirPath() needs an application object; without one the program counts as not
    // portable.
    return QCoreApplication::instance() ? portableFolder(QCoreApplication::applicationDirPath()) : QString();
}

} // namespace

QString portableFolder(const QString &programFolder)
{
    const QDir folder(programFolder);
    return QFileInfo(folder.filePath(portableMarker())).isFile() ? folder.filePath(QStringLiteral("dados"))
                                                                : QString();
}

QString configFolder()
{
    if (const QString portable = runningPortableFolder(); !portable.isEmpty())
        return portable;
#ifdef Q_OS_WIN
    // Roaming with the user's profile, as Windows programs keep settings.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + id();
#endif
}

QString dataFolder()
{
    if (const QString portable = runningPortableFolder(); !portable.isEmpty())
        return portable;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void apply()
{
    // Set first, because AppDataLocation, which dataFolder() uses, ends in the application's name.
    QCoreApplication::setApplicationName(id());
    // Before this version the data folder was named after the title.
    const QString earlier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1Char('/') + title();
    moveFolderContents(earlier + QStringLiteral("/copias"), boardCopyFolder());
    // rmdir() removes only an empty folder, so anything else kept there stays.
    QDir().rmdir(earlier);
}

void moveFolderContents(const QString &from, const QString &to)
{
    QDir source(from);
    // A missing source ends it here, so later starts move nothing.
    if (!source.exists() || !QDir().mkpath(to))
        return;
    const QDir target(to);
    for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Links and names already taken stay behind, and then keep the source folder from being
        // removed.
        if (!file.isSymLink() && !target.exists(file.fileName()))
            QFile::rename(file.filePath(), target.filePath(file.fileName()));
    }
    source.rmdir(from);
}

} // namespace AppIdentity
