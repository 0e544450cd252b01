// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ownfiles.h"

#include "config/filekind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each refusal in readOwnFile() ends here, so they all share one wording. It never returns, so a
// descriptor still open must be closed before the call.
[[noreturn]] void cannotRead(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), reason)
                        .toStdString());
}

// An empty result stands for "not a link" and for a failed readlink() alike; refusalReason() then
// falls back to the system's own text.
QString linkTarget(const QString &path)
{
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    // readlink() writes no terminating NUL, so only the length it returned is kept of the
    // uninitialized buffer.
    return length < 0 ? QString() : QFile::decodeName(target.left(qsizetype(length)));
}

} // namespace

// The name is looked at, opened, and the descriptor looked at again. On success fd is set and
// belongs to the caller; on a refusal it stays -1, and mode, isLink and error carry what
// refusalReason() needs.
OpenedFile openRegularFile(const QString &path, bool followLinks)
{
    OpenedFile opened;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const int looked = followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info);
    // A failed look decides nothing here: open() below runs anyway and supplies the errno that is
    // reported.
    if (looked == 0 && !isRegularFile(info)) {
        opened.mode = info.st_mode;
        opened.isLink = S_ISLNK(info.st_mode);
        return opened;
    }
    // Non-blocking, and looked at again once open: the name may have been
    // given to something else in between.
    const int fd = ::open(name.constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        opened.error = errno;
        // O_NOFOLLOW makes open() fail with ELOOP on a link that took the name after lstat() had
        // looked. The mode is filled in by hand, so this refusal reads like the one above.
        opened.isLink = !followLinks && opened.error == ELOOP;
        if (opened.isLink)
            opened.mode = S_IFLNK;
        return opened;
    }
    // fstat() asks about the descriptor, not the name, so a later rename cannot change the answer.
    if (::fstat(fd, &info) != 0 || !isRegularFile(info)) {
        opened.error = errno;
        opened.mode = info.st_mode;
        ::close(fd);
        return opened;
    }
    opened.fd = fd;
    opened.mode = info.st_mode;
    return opened;
}

// The order matters: a FIFO refused at the first look has its mode set but error still 0, so the
// kind must be tested before the errno is put into words.
QString refusalReason(const QString &path, const OpenedFile &opened)
{
    if (opened.isLink)
        return QStringLiteral("é um link, e um link não é seguido aqui");
    if (opened.mode != 0 && !S_ISREG(opened.mode)) {
        // Only the mode was kept from the look, and notARegularFile() takes a whole stat, so one
        // is built around it.
        struct stat info {};
        info.st_mode = opened.mode;
        return notARegularFile(info) + QStringLiteral(", não um arquivo comum");
    }
    // Following a link to nowhere gives the same ENOENT as a missing name; reading the link itself
    // tells them apart.
    if (opened.error == ENOENT) {
        const QString target = linkTarget(path);
        if (!target.isEmpty())
            return QStringLiteral("é um link para \"%1\", que não existe").arg(target);
    }
    return qt_error_string(opened.error);
}

std::optional<QByteArray> readOwnFile(const QString &path, qint64 maxBytes)
{
    const OpenedFile opened = openRegularFile(path);
    if (!opened.isRegular()) {
        struct stat info {};
        // Nothing at all at the name: a link that leads nowhere is something.
        if (opened.error == ENOENT && ::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT)
            return std::nullopt;
        cannotRead(path, refusalReason(path, opened));
    }
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(opened.fd, buffer, sizeof buffer);
        // A signal came before any data did: nothing is lost, and the read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Saved first, since close() may overwrite errno.
            const int error = errno;
            ::close(opened.fd);
            cannotRead(path, qt_error_string(error));
        }
        // End of file. An empty file thus gives an empty array, which is not the nullopt of a
        // missing one.
        if (got == 0)
            break;
        bytes.append(buffer, qsizetype(got));
        // Checked after each block, so at most one buffer is held beyond the limit. With maxBytes
        // 1048576, a file of just that size passes, and one more byte is refused.
        if (bytes.size() > maxBytes) {
            ::close(opened.fd);
            cannotRead(path, QStringLiteral("tem mais de %1 bytes, grande demais para ser um arquivo deste programa")
                                 .arg(maxBytes));
        }
    }
    ::close(opened.fd);
    return bytes;
}

void makePrivateFolder(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    // Outermost first, as mkdir() needs the parent to exist: for /h/u/a/b with only /h/u there,
    // the list is /h/u/a, then /h/u/a/b.
    QStringList missing;
    for (QString at = absolute; !QFileInfo::exists(at) && at != QDir::rootPath();
         at = QFileInfo(at).path())
        missing.prepend(at);
    for (const QString &path : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(path);
        // mkdir() takes the umask away; chmod() gives the mode as meant.
        if ((::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) || ::chmod(name.constData(), 0700) != 0)
            throw FileError(QStringLiteral("Não foi possível criar a pasta \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), qt_error_string(errno))
                                .toStdString());
    }
    // When a plain file has the name, the list above is empty and nothing fails until this test.
    if (!QFileInfo(absolute).isDir())
        throw FileError(QStringLiteral("Não foi possível criar a pasta \"%1\": já existe algo com esse nome")
                            .arg(QDir::toNativeSeparators(absolute))
                            .toStdString());
}

std::optional<OpenToOthers> openToOthers(const QString &file, const QString &top)
{
    const QString topPath = QDir::cleanPath(QDir(top).absolutePath());
    const QString filePath = QDir::cleanPath(QDir(file).absolutePath());
    const uid_t me = ::geteuid();
    // stat() follows links, so the owner and mode judged are those of the target.
    const auto look = [me](const QString &path, bool folder) -> std::optional<OpenToOthers> {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return std::nullopt;
        // Ownership goes first because it decides the remedy: chmod is refused to a user who does
        // not own the node.
        if (info.st_uid != me && info.st_uid != 0)
            return OpenToOthers{path, folder, true};
        // 0664 has the group's write bit and is reported; 0755 has neither bit and passes.
        if (info.st_mode & (S_IWGRP | S_IWOTH))
            return OpenToOthers{path, folder, false};
        return std::nullopt;
    };
    if (std::optional<OpenToOthers> found = look(filePath, false))
        return found;
    // The folders from the file's own up to the top, or the file's own alone
    // when the file is not under the top.
    const bool under = filePath.startsWith(topPath + QLatin1Char('/'));
    for (QString folder = QFileInfo(filePath).path();; folder = QFileInfo(folder).path()) {
        if (std::optional<OpenToOthers> found = look(folder, true))
            return found;
        // The top itself is looked at before the loop stops. The slash added in the prefix test
        // keeps /a/bc/f from counting as under /a/b.
        if (!under || folder == topPath || folder == QDir::rootPath())
            break;
    }
    return std::nullopt;
}

QString shellQuoted(const QString &path)
{
    // One character outside the plain set quotes the whole path. A single quote cannot stand
    // inside single quotes, so it closes them, adds an escaped one and reopens them: it's becomes
    // 'it'\''s'.
    for (const QChar c : path) {
        if (!c.isLetterOrNumber() && !QStringView(u"/._-+").contains(c))
            return QLatin1Char('\'') + QString(path).replace(u'\'', QStringLiteral("'\\''")) + QLatin1Char('\'');
    }
    return path;
}

bool othersMayRead(const QString &path)
{
    constexpr QFileDevice::Permissions forOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // 0600 leaves no bit of the mask and gives false; 0644 gives true.
    return QFileInfo(path).permissions() & forOthers;
}

QString ownerOnlyCommand(const QString &path)
{
    return QStringLiteral("chmod 600 ") + shellQuoted(path);
}

QString takeOverCommand(const QString &path)
{
    // The user's shell expands $USER before sudo starts, so it names the user, not root.
    return QStringLiteral("sudo chown $USER ") + shellQuoted(path);
}

QString closeToOthersCommand(const QString &path)
{
    // Clears just the two write bits that openToOthers() tests, so a folder keeps the search
    // permission that 600 would take away.
    return QStringLiteral("chmod go-w ") + shellQuoted(path);
}
