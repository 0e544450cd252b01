// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/atomicwrite.h"

#include "config/atomicwrite_p.h"
#include "config/filekind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file goes away with the reason kept: cancelling clears it.
[[noreturn]] void abandon(QSaveFile &file, const QString &path, const QString &reason)
{
    file.cancelWriting();
    failToWrite(path, reason);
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

// The temporary file is made with the default mode and the writer as owner;
// the file it replaces decides both.
bool takeOver(int fd, const struct stat &old)
{
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return ::geteuid() != 0 || ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

} // namespace

namespace {

// What stands at the path, following links as QSaveFile does: a link to a
// file replaces that file. Refused as writeFileAtomically() says.
bool checkTarget(const QString &path, struct stat *old)
{
    const bool exists = ::stat(QFile::encodeName(path).constData(), old) == 0;
    if (exists && !isRegularFile(*old))
        failToWrite(path, notARegularFile(*old) + QStringLiteral(", não um arquivo comum; nada foi alterado"));
    if (exists && isReadOnly(QFileInfo(path)))
        failToWrite(path, QStringLiteral("o arquivo é somente leitura"));
    return exists;
}

// A new file beside the path, made with O_EXCL under a name of its own, with
// the bytes on disk, and the mode given (else the default less the umask).
// Its path; the caller gives it its name or removes it.
QByteArray writeTemporaryBeside(const QString &path, QByteArrayView bytes, std::optional<int> mode)
{
    const QFileInfo info(path);
    const QByteArray stem = QFile::encodeName(info.dir().filePath(QLatin1Char('.') + info.fileName())) + '.';
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        const QByteArray name = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              mode ? mode_t(*mode) : mode_t(0666));
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            failToWrite(path, qt_error_string(errno));
        if ((mode && ::fchmod(fd, mode_t(*mode)) != 0) || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.constData());
            failToWrite(path, qt_error_string(error));
        }
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(name.constData());
            failToWrite(path, qt_error_string(error));
        }
        return name;
    }
    failToWrite(path, QStringLiteral("não foi possível criar um arquivo temporário na pasta"));
}

} // namespace

void checkFileCanBeWritten(const QString &path)
{
    struct stat old {};
    if (checkTarget(path, &old))
        return;
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        failToWrite(path, QStringLiteral("a pasta \"%1\" não existe").arg(QDir::toNativeSeparators(folder.filePath())));
}

bool createFileIfNameFree(const QString &path, QByteArrayView bytes, std::optional<int> mode)
{
    const QByteArray temporary = writeTemporaryBeside(path, bytes, mode);
    // link() takes no name that exists, whatever stands there.
    const int linked = ::link(temporary.constData(), QFile::encodeName(path).constData());
    const int error = errno;
    ::unlink(temporary.constData());
    if (linked != 0 && error != EEXIST)
        failToWrite(path, qt_error_string(error));
    return linked == 0;
}

void replaceFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> mode)
{
    struct stat old {};
    if (::lstat(QFile::encodeName(path).constData(), &old) == 0 && !isRegularFile(old) && !S_ISLNK(old.st_mode))
        failToWrite(path, notARegularFile(old) + QStringLiteral(", não um arquivo comum; nada foi alterado"));
    const QByteArray temporary = writeTemporaryBeside(path, bytes, mode);
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        failToWrite(path, qt_error_string(error));
    }
}

void writeFileAtomically(const QString &path, QByteArrayView bytes, std::optional<int> newFileMode)
{
    struct stat old {};
    const bool exists = checkTarget(path, &old);

    // Never falls back to writing in place: a half-written file must not
    // replace a good one. Unbuffered, because a buffered QSaveFile takes the
    // bytes without complaint and meets a full disk only inside commit(),
    // which then still renames the short file over the target.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failToWrite(path, file.errorString());
    if (exists && !takeOver(file.handle(), old))
        abandon(file, path, qt_error_string(errno));
    if (!exists && newFileMode && ::fchmod(file.handle(), mode_t(*newFileMode)) != 0)
        abandon(file, path, qt_error_string(errno));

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
        failToWrite(path, file.errorString());
}

QString writeNewFile(const QString &folder, const QString &name, QByteArrayView bytes)
{
    const QDir dir(folder);
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QString path = dir.filePath(numberedName(name, n));
        // O_EXCL refuses any name that exists, a link included, dangling
        // or not; O_NOFOLLOW says the same for the systems that need it.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            failToWrite(path, qt_error_string(errno));
        if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            failToWrite(path, qt_error_string(error));
        }
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(QFile::encodeName(path).constData());
            failToWrite(path, qt_error_string(error));
        }
        return path;
    }
    failToWrite(dir.filePath(name), QStringLiteral("há arquivos demais com esse nome na pasta"));
}
