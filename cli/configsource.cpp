// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/configsource.h"

#include "cli/arguments.h"
#include "cli/boardverbs.h"
#include "cli/commandrun.h"
#include "cli/exitcode.h"
#include "config/atomicwrite.h"
#include "config/configfile.h"
#include "config/configstring.h"
#include "link/boardsession.h"

#include <memory>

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

void readConfigSources(CommandRun *run, const QStringList &sources,
                       std::function<void(const QList<ConfigPlaca> &configs)> then)
{
    struct Reading
    {
        QList<ConfigPlaca> configs;
        qsizetype waiting = 0;
    };
    auto reading = std::make_shared<Reading>();
    reading->configs.resize(sources.size());
    // Every argument is checked before any board is opened.
    for (const QString &source : sources) {
        if (isPortName(source))
            checkPortArgument(source);
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (!isPortName(sources.at(i)))
            reading->configs[i] = readConfigFile(sources.at(i));
        else
            ++reading->waiting;
    }
    if (reading->waiting == 0) {
        then(reading->configs);
        return;
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString port = sources.at(i);
        if (!isPortName(port))
            continue;
        openBoard(run, port, [reading, i, port, then](BoardSession *session, const QByteArray &dump) {
            session->close();
            reading->configs[i] = decodeBoardDump(dump.left(TamanhoStringConfig), port);
            if (--reading->waiting == 0)
                then(reading->configs);
        });
    }
}

void writeConfigFile(const QString &path, const QByteArray &bytes)
{
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileError &e) {
        throw usoInvalido(QString::fromUtf8(e.what()));
    }
}
