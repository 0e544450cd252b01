// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfile.h"

#include "config/atomicwrite.h"
#include "config/configstring.h"
#include "config/filekind.h"
#include "config/ownfiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the leading bytes of a configuration file together with its length, and hands writing to
// writeFileAtomically(). readWholeConfigFile() works on the one descriptor that openRegularFile()
// gives, so bytes and length belong to the same file even if the name is replaced meanwhile;
// lerArquivoConfig() passes on the bytes alone. Refusals and read errors end in fail(), which
// throws FileError, so nothing after a call to it runs.
[[noreturn]] void fail(const char *action, const QString &path, const QString &reason)
{
    const QString message = QString::fromUtf8(action) + QLatin1String(" o arquivo \"")
        + QDir::toNativeSeparators(path) + QLatin1String("\": ") + reason;
    throw FileError(message.toStdString());
}

[[noreturn]] void notAFile(const QString &path, const struct stat &info)
{
    fail("Não foi possível abrir", path, notARegularFile(info) + QStringLiteral(", não um arquivo de configuração"));
}

} // namespace

ConfigFileContent readWholeConfigFile(const QString &path, bool followLinks)
{
    const OpenedFile opened = openRegularFile(path, followLinks);
    if (!opened.isRegular()) {
        // A known mode that is neither a regular file nor a link is worded by its kind; everything
        // else takes its words from refusalReason().
        if (opened.mode != 0 && !S_ISREG(opened.mode) && !opened.isLink) {
            struct stat info {};
            info.st_mode = opened.mode;
            notAFile(path, info);
        }
        fail("Não foi possível abrir", path, refusalReason(path, opened));
    }
    const int fd = opened.fd;

    // Only the first bytes are read, so a huge file chosen by mistake costs
    // nothing; short reads are topped up until end of file.
    ConfigFileContent content;
    content.bytes = QByteArray(TamanhoStringConfig, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < content.bytes.size()) {
        const ssize_t got = ::read(fd, content.bytes.data() + filled, size_t(content.bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // close() may change errno, so it is kept first; the descriptor is closed here because
            // fail() throws past the close below.
            const int error = errno;
            ::close(fd);
            fail("Não foi possível ler", path, qt_error_string(error));
        }
        if (got == 0)
            break;
        filled += got;
    }
    // The buffer was never initialised, so the part that no read filled must go.
    content.bytes.truncate(filled);
    // The length of the file that was read, not of whatever has its name now.
    struct stat info {};
    content.size = ::fstat(fd, &info) == 0 ? qint64(info.st_size) : filled;
    ::close(fd);
    return content;
}

bool ConfigFileContent::holdsOneConfiguration() const
{
    // A 40-byte file gives 32 bytes but size 40, and is refused.
    return size == TamanhoStringConfig && bytes.size() == TamanhoStringConfig;
}

QByteArray lerArquivoConfig(const QString &path, bool followLinks)
{
    return readWholeConfigFile(path, followLinks).bytes;
}

void gravarArquivoConfig(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, bytes);
}
