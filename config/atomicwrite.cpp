// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/atomicwrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    const QString message = QStringLiteral("Não foi possível gravar o arquivo \"")
        + QDir::toNativeSeparators(path) + QLatin1String("\": ") + reason;
    throw FileError(message.toStdString());
}

// The temporary file goes away with the reason kept: cancelling clears it.
[[noreturn]] void abandon(QSaveFile &file, const QString &path, const QString &reason)
{
    file.cancelWriting();
    fail(path, reason);
}

// QSaveFile renames its temporary file over the target, which the folder's
// permissions allow even when the file itself is read-only. Root passes every
// access check, so the file's own write bits decide for everyone.
bool isReadOnly(const QFileInfo &info)
{
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

} // namespace

void writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir() && isReadOnly(info))
        fail(path, QStringLiteral("o arquivo é somente leitura"));

    // Never falls back to writing in place: a half-written file must not
    // replace a good one. Unbuffered, because a buffered QSaveFile takes the
    // bytes without complaint and meets a full disk only inside commit(),
    // which then still renames the short file over the target.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(path, file.errorString());

    const char *next = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(next, left);
        if (written <= 0)
            abandon(file, path, file.errorString());
        next += written;
        left -= written;
    }
    if (!file.flush())
        abandon(file, path, file.errorString());
    // commit() syncs too but ignores the result; a late write-back failure
    // (a full disk on a file system that allocates lazily) shows only here.
    if (::fsync(file.handle()) != 0)
        abandon(file, path, qt_error_string(errno));
    if (!file.commit())
        fail(path, file.errorString());
}
