// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/atomicwrite.h"

#include "config/atomicwrite_p.h"

#include "config/fileerror.h"

#include <QDir>

// Gives the file writers their common error message and numbered names, and turns a name already
// taken into a FileError.
void failToWrite(const QString &path, const QString &reason)
{
    const QString message = QStringLiteral("Não foi possível gravar o arquivo \"")
        + QDir::toNativeSeparators(path) + QLatin1String("\": ") + reason;
    throw FileError(message.toStdString());
}

QString numberedName(const QString &name, int n)
{
    if (n == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "placa.txt" with 2 becomes "placa-2.txt"; a dot at the very start begins no extension, so
    // ".placa" becomes ".placa-2".
    const qsizetype cut = dot > 0 ? dot : name.size();
    return name.left(cut) + QLatin1Char('-') + QString::number(n) + name.mid(cut);
}

void createFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> mode)
{
    if (!createFileIfNameFree(path, bytes, mode))
        failToWrite(path, QStringLiteral("já existe algo com esse nome; nada foi alterado"));
}
