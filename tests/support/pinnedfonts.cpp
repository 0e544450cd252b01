// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pinnedfonts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The files of the Debian package fonts-dejavu-core.
const char *const kFiles[] = {
    "DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",  "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
};

// Holds a reason from the start, so a test that forgets use() is told so.
QString s_unavailable = QStringLiteral("PinnedFonts::use() was not called");

} // namespace

// Links the wanted fonts into a private folder, writes a fontconfig file that names only this
// folder, and points the environment at it last. Each early return leaves its reason in
// s_unavailable and FONTCONFIG_FILE as it was.
void PinnedFonts::use()
{
    // Kept for the whole run: fontconfig reads the folder when the first
    // font is asked for, and again when it looks for a missing glyph.
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        s_unavailable = QStringLiteral("no temporary folder: ") + folder.errorString();
        return;
    }
    // Serves as the list of names still to find: removeOne() succeeds once for each, so a second
    // copy elsewhere is not linked, and the search stops when the list is empty.
    QStringList missing;
    for (const char *name : kFiles)
        missing << QString::fromLatin1(name);
    QDirIterator it(QStringLiteral("/usr/share/fonts"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext() && !missing.isEmpty()) {
        const QString path = it.next();
        if (missing.removeOne(it.fileName()))
            QFile::link(path, folder.filePath(it.fileName()));
    }
    if (!missing.isEmpty()) {
        s_unavailable = missing.join(QStringLiteral(", "))
            + QStringLiteral(" not found under /usr/share/fonts: scripts/setup.sh installs them (fonts-dejavu-core)");
        return;
    }
    const QString config = folder.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    const QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                            "<fontconfig>\n  <dir>" + QFile::encodeName(folder.path()) + "</dir>\n  <cachedir>"
        + QFile::encodeName(folder.filePath(QStringLiteral("cache"))) + "</cachedir>\n</fontconfig>\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        s_unavailable = QStringLiteral("cannot write ") + config;
        return;
    }
    // Closing flushes the text, so the file is whole before fontconfig can be led to it.
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
    // Cleared only once every step has succeeded.
    s_unavailable.clear();
}

QString PinnedFonts::unavailableReason()
{
    return s_unavailable;
}
