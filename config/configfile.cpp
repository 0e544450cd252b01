#include "config/configfile.h"

#include "config/configstring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void fail(const char *action, const QString &path, const QString &reason)
{
    const QString message = QString::fromUtf8(action) + QLatin1String(" o arquivo \"")
        + QDir::toNativeSeparators(path) + QLatin1String("\": ") + reason;
    throw FileError(message.toStdString());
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

QByteArray lerArquivoConfig(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail("Não foi possível abrir", path, file.errorString());

    // Only the first bytes are read, so a huge file chosen by mistake costs
    // nothing; short reads (a pipe, a device) are topped up until end of file.
    QByteArray bytes(TamanhoStringConfig, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            fail("Não foi possível ler", path, file.errorString());
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

void gravarArquivoConfig(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir() && isReadOnly(info))
        fail("Não foi possível gravar", path, QStringLiteral("o arquivo é somente leitura"));

    // Never falls back to writing in place: a half-written file must not
    // replace a good one.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        fail("Não foi possível gravar", path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail("Não foi possível gravar", path, reason);
    }
    if (!file.commit())
        fail("Não foi possível gravar", path, file.errorString());
}
