// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/boardcopy.h"

#include "config/appidentity.h"
#include "config/atomicwrite.h"
#include "config/cwcallsign.h"
#include "config/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Letters, digits, '-' and '_' pass on every file system; anything else
// (separators, blanks, controls, undecodable bytes) becomes '_'.
QString fileNamePart(const QString &text)
{
    QString part;
    for (const QChar ch : text) {
        // This goes by UTF-16 unit, so a character outside the basic plane becomes two '_';
        // "PY2ABC/R" becomes "PY2ABC_R".
        const bool fits = ch.isLetterOrNumber() || ch == QLatin1Char('-') || ch == QLatin1Char('_');
        part.append(fits && ch != QChar::ReplacementCharacter ? ch : QLatin1Char('_'));
    }
    return part;
}

QFileInfo newestCopy(const QString &folder)
{
    QFileInfoList copies = QDir(folder).entryInfoList({QStringLiteral("*.ro")}, QDir::Files | QDir::Hidden,
                                                       QDir::Time);
    // Equal times (a coarse clock): the later name is the later copy.
    std::stable_sort(copies.begin(), copies.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta > tb : a.fileName() > b.fileName();
    });
    // value(0) gives a default QFileInfo when the folder has no copies, and holds() answers false
    // for that one.
    return copies.value(0);
}

bool holds(const QFileInfo &file, QByteArrayView bytes)
{
    // The sizes are compared first, so a file of another length is never read.
    if (!file.exists() || file.size() != bytes.size())
        return false;
    QFile f(file.filePath());
    // A file that cannot be opened counts as not holding the bytes, so saveBoardCopy() writes a
    // new copy rather than rely on it.
    return f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
}

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    const QString message = QStringLiteral("Não foi possível gravar o arquivo \"") + QDir::toNativeSeparators(path)
        + QLatin1String("\": ") + reason;
    throw FileError(message.toStdString());
}

} // namespace

QString boardCopyFolder()
{
    return AppIdentity::dataFolder() + QLatin1String("/copias");
}

QString boardCopyName(QByteArrayView dump32, const QDateTime &when)
{
    // The blanks are trimmed before the replacement; the other way round each padding blank would
    // become '_' and an empty callsign would never reach the fallback below.
    QString callsign = fileNamePart(QString::fromUtf8(callsignField(dump32)).trimmed());
    if (callsign.isEmpty())
        callsign = QStringLiteral("placa");
    // No colons in the time, since Windows refuses them in file names.
    return callsign + QLatin1Char('-') + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QLatin1String(".ro");
}

std::optional<QString> saveBoardCopy(const QString &folder, QByteArrayView dump32, const QDateTime &when)
{
    const QDir dir(folder);
    // mkpath(".") makes the folder itself with any missing parents, and succeeds when it is
    // already there.
    if (!dir.mkpath(QStringLiteral(".")))
        cannotWrite(folder, QStringLiteral("a pasta não pôde ser criada"));
    // Only the newest copy counts: a board that goes from A to B and back to A leaves three files,
    // so the newest one shows its latest state.
    if (holds(newestCopy(folder), dump32))
        return std::nullopt;

    // Two copies in the same second keep apart.
    return writeNewFile(folder, boardCopyName(dump32, when), dump32);
}
