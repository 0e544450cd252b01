// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/configsource.h"

#include "cli/arguments.h"
#include "cli/boardverbs.h"
#include "cli/clitext.h"
#include "cli/commandrun.h"
#include "cli/console.h"
#include "cli/exitcode.h"
#include "cli/sites.h"
#include "config/atomicwrite.h"
#include "config/configfile.h"
#include "config/configstring.h"
#include "link/boardsession.h"
#include "link/networkaddress.h"
#include "words/configwords.h"

#include <memory>

// Turns a FileError into a usage error, since here the file is an argument that the user gave. The
// length is not judged at this point: readConfigFile() compares it after decoding, and another
// caller that needs a complete file has to do so itself.
QByteArray readConfigBytes(const QString &path)
{
    try {
        return lerArquivoConfig(path);
    } catch (const FileError &e) {
        throw usoInvalido(QString::fromUtf8(e.what()));
    }
}

// The path serves only the error message; nothing is read from disk here. This lets a caller keep
// the raw bytes, for instance to check their length, and decode them separately.
ConfigPlaca decodeConfigFile(const QByteArray &bytes, const QString &path)
{
    try {
        return parseConfigString(bytes);
    } catch (const ConversionError &e) {
        // Both values go into one arg() call, which replaces %1 and %2 in a single pass. With
        // chained calls, a path that itself contained "%2" would have the error text put inside
        // it.
        throw usoInvalido(Cli::tr("O arquivo \"%1\" não contém uma configuração válida: %2")
                              .arg(path, ConfigWords::conversion(e)));
    }
}

// A fragment, not a sentence, meant to stand after a caller's own words. For a file of 20 bytes it
// says that it has 20 and that 32 are needed.
QString fileLengthText(qint64 size)
{
    return Cli::tr("tem %1 bytes; são precisos %2").arg(size).arg(TamanhoStringConfig);
}

// A short file is accepted with a message, while one that cannot be read or decoded throws. The
// message comes after decoding, so a file that fails to decode gives only the error. A file longer
// than the configuration gets no message here.
ConfigPlaca readConfigFile(const QString &path)
{
    const QByteArray bytes = readConfigBytes(path);
    const ConfigPlaca config = decodeConfigFile(bytes, path);
    // The fields past its end read as empty or off: shown, but not taken for
    // what the file would have said.
    if (bytes.size() < TamanhoStringConfig)
        printMessage(Cli::tr("Atenção: o arquivo \"%1\" está incompleto: %2. O que falta no fim aparece "
                             "vazio ou como \"não\".")
                         .arg(path, fileLengthText(bytes.size())));
    return config;
}

// Gives the configurations to then in the order of sources, whatever the order in which the boards
// answer. With files alone, then runs before this function returns; with at least one board it
// runs later, from the last board's callback. A caller must therefore work in both cases and must
// not pass references to its locals in then.
void readConfigSources(CommandRun *run, const QStringList &sources,
                       std::function<void(const QList<ConfigPlaca> &configs)> then)
{
    struct Reading
    {
        QList<ConfigPlaca> configs;
        qsizetype waiting = 0;
    };
    // The callbacks can run after this function has returned, so what they fill in cannot be a
    // local variable. Each holds a share of the same object, and it goes away with the last of
    // them.
    auto reading = std::make_shared<Reading>();
    // Every slot exists from the start, so each result is written at its own index. Appending
    // would put a fast second board in the place of a slow first one.
    reading->configs.resize(sources.size());
    // Every argument is checked before any board is opened.
    QList<std::optional<BoardTarget>> boards;
    // An empty result from resolveSourceArgument() marks the source as a file. The list keeps one
    // entry per source, so the same index serves sources, boards and configs.
    for (const QString &source : sources) {
        boards.append(resolveSourceArgument(source));
        if (boards.last())
            checkPortArgument(boards.last()->port);
    }
    // Files are read here and boards only counted. A file that cannot be used throws before a port
    // is opened, and the count is complete before the first openBoard(), so an early answer cannot
    // bring it to zero while boards remain to be started.
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (!boards.at(i))
            reading->configs[i] = readConfigFile(sources.at(i));
        else
            ++reading->waiting;
    }
    // With no board there is no callback to make the final call, so it is made here.
    if (reading->waiting == 0) {
        then(reading->configs);
        return;
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (!boards.at(i))
            continue;
        // A copy for the callback to capture, because the boards list is gone once this function
        // returns.
        const BoardTarget target = *boards.at(i);
        openBoard(run, target, [reading, i, target, then](BoardSession *session, const BoardDump &dump) {
            // The port is closed before anything else, so it is not still held while then compares
            // or prints.
            session->close();
            // A plain port has no site name, so nothing is noted for it. The bytes are passed on
            // as the board sent them, not as the decoded configuration.
            if (!target.site.isEmpty())
                noteSiteRead(target.site, dump.bytes);
            reading->configs[i] = dump.config;
            // The last board to answer makes the call: with two, the first takes the count from 2
            // to 1 and the second to 0. If one never delivers its configuration, the count stays
            // above zero and then is not called with an unfilled slot.
            if (--reading->waiting == 0)
                then(reading->configs);
        });
    }
}

// The counterpart of readConfigBytes(), with a different status: a FileError here means that the
// output could not be written, so it ends with SaidaNaoEscrita and not as wrong usage. The bytes
// are written as given, without a check of their length or content, which is left to the caller.
void writeConfigFile(const QString &path, const QByteArray &bytes)
{
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileError &e) {
        throw CliError(SaidaNaoEscrita, QString::fromUtf8(e.what()));
    }
}
