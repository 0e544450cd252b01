// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfile.h"

#include "config/atomicwrite.h"
#include "config/configstring.h"

#include <QDir>
#include <QFile>

namespace {

[[noreturn]] void fail(const char *action, const QString &path, const QString &reason)
{
    const QString message = QString::fromUtf8(action) + QLatin1String(" o arquivo \"")
        + QDir::toNativeSeparators(path) + QLatin1String("\": ") + reason;
    throw FileError(message.toStdString());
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
    writeFileAtomically(path, bytes);
}
