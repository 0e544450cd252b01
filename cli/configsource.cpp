// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/configsource.h"

#include "cli/arguments.h"
#include "cli/boardsession.h"
#include "cli/exitcode.h"
#include "config/atomicwrite.h"
#include "config/configfile.h"
#include "config/configstring.h"

ConfigPlaca readConfigFile(const QString &path)
{
    try {
        return parseConfigString(lerArquivoConfig(path));
    } catch (const FileError &e) {
        throw usoInvalido(QString::fromUtf8(e.what()));
    } catch (const ConversionError &e) {
        throw usoInvalido(QStringLiteral("O arquivo \"%1\" não contém uma configuração válida: %2")
                              .arg(path, QString::fromUtf8(e.what())));
    }
}

ConfigPlaca decodeBoardDump(const QByteArray &dump, const QString &port)
{
    try {
        return parseConfigString(dump);
    } catch (const ConversionError &e) {
        throw CliError(FalhaNaPlaca, QStringLiteral("A placa enviou uma configuração inválida: %1\nPorta: %2")
                                         .arg(QString::fromUtf8(e.what()), port));
    }
}

ConfigPlaca readConfigSource(const QString &source)
{
    if (isPortName(source))
        return decodeBoardDump(readBoardDump(source), source);
    return readConfigFile(source);
}

void writeConfigFile(const QString &path, const QByteArray &bytes)
{
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileError &e) {
        throw usoInvalido(QString::fromUtf8(e.what()));
    }
}
