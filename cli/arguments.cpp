// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"

#include "cli/clitext.h"
#include "cli/commandtable.h"
#include "cli/exitcode.h"
#include "config/visibletext.h"

#include <QFile>

#include <algorithm>

namespace {

// Turns the words of a command line, the command first, into an Invocation checked against that
// command's table entry. Help and version requests return early, before argument counts and
// required options are looked at. Otherwise one pass sorts the words into positional arguments,
// flags and values, and the checks on the whole line follow it. Options are stored under their
// long name however they were typed, so callers look up one spelling. A refusal leaves as an
// exception, never as a half-filled result.
const OptionEntry *findOption(const CommandEntry &command, const QString &name, bool isShort)
{
    for (const OptionEntry &o : command.options) {
        // A shortName of 0 means the option has none. The name is all that follows the dash, so
        // "-ab" is looked up as "ab" and refused: short options can be neither bundled nor joined
        // to a value.
        if (isShort ? (o.shortName && name == QChar::fromLatin1(o.shortName))
                    : name == QLatin1String(o.name))
            return &o;
    }
    return nullptr;
}

bool isHelp(const QString &a)
{
    return a == u"--help" || a == u"-h" || a == u"--ajuda";
}

} // namespace

Invocation parseArguments(const QStringList &arguments)
{
    Invocation inv;
    if (arguments.isEmpty())
        throw missingInUsage(Cli::tr("Falta o comando."));

    const QString first = arguments.first();
    if (isHelp(first) || first == u"ajuda") {
        inv.help = true;
        // "zunro-cli ajuda ler" as "zunro-cli ler --help"
        if (first == u"ajuda" && arguments.size() > 1)
            inv.command = QString::fromLatin1(commandNamed(arguments.at(1)).name);
        return inv;
    }
    if (first == u"--version" || first == u"--versao") {
        inv.version = true;
        return inv;
    }
    if (!findCommand(first) && first.startsWith(u'-'))
        throw usoInvalido(Cli::tr("Opção desconhecida: \"%1\".").arg(first));
    const CommandEntry *command = &commandNamed(first);
    inv.command = first;

    // After "--" every argument is taken as it is, "-h" a file's name too.
    const QStringList rest = arguments.mid(1);
    const auto optionsEnd = std::find(rest.begin(), rest.end(), QStringLiteral("--"));
    // Looked for before any option is parsed, so help wins over a mistake earlier in the line. It
    // also wins where "-h" stands as the value of an option.
    if (std::any_of(rest.begin(), optionsEnd, isHelp)) {
        inv.help = true;
        return inv;
    }

    bool optionsEnded = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &a = rest.at(i);
        // Only the first "--" is dropped: once optionsEnded is set, a second one lands here as a
        // positional argument.
        if (optionsEnded || !a.startsWith(u'-') || a == u"-") {
            inv.arguments.append(a);
            continue;
        }
        if (a == u"--") {
            optionsEnded = true;
            continue;
        }
        const bool isShort = !a.startsWith(u"--");
        QString name = a.mid(isShort ? 1 : 2);
        QString value;
        bool hasValue = false;
        if (!isShort) {
            // Cut at the first "=": "--x=a=b" gives the name "x" and the value "a=b". "--x="
            // counts as having a value, so it is refused below as empty instead of taking the next
            // word.
            const qsizetype eq = name.indexOf(u'=');
            if (eq >= 0) {
                value = name.mid(eq + 1);
                name.truncate(eq);
                hasValue = true;
            }
        }
        const OptionEntry *option = findOption(*command, name, isShort);
        if (!option)
            throw usoInvalido(Cli::tr("Opção desconhecida para \"%1\": \"%2\".").arg(inv.command, a));
        const QString longName = QString::fromLatin1(option->name);
        if (!option->takesValue) {
            if (hasValue)
                throw usoInvalido(Cli::tr("A opção \"--%1\" não aceita valor.").arg(longName));
            inv.flags.insert(longName);
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= rest.size())
                throw missingInUsage(Cli::tr("Falta o valor da opção \"%1\".").arg(a));
            // The next word is the value whatever it looks like, even "--", which then does not
            // end the options.
            value = rest.at(++i);
        }
        if (value.isEmpty())
            throw usoInvalido(Cli::tr("A opção \"--%1\" veio com o valor vazio (uma variável vazia no "
                                      "script?).")
                                  .arg(longName));
        // An option given twice keeps its last value.
        inv.values.insert(longName, value);
    }
    // An empty word names nothing: taken for "none", it would pick a default
    // the user never asked for (restaurar NOME "" the newest write's read).
    if (inv.arguments.contains(QString()))
        throw usoInvalido(Cli::tr("Argumento vazio para \"%1\" (uma variável vazia no script?): nada foi "
                                  "feito.")
                              .arg(inv.command));

    const auto count = inv.arguments.size();
    if (count < command->minArguments)
        throw missingInUsage(Cli::tr("Faltam argumentos para \"%1\".").arg(inv.command));
    // A negative maxArguments means no upper limit. With a maximum of 2, at(2) is the third word,
    // the first one too many.
    if (command->maxArguments >= 0 && count > command->maxArguments)
        throw usoInvalido(Cli::tr("Argumento a mais para \"%1\": \"%2\".")
                              .arg(inv.command, inv.arguments.at(command->maxArguments)));
    for (const char *required : command->required) {
        if (!inv.values.contains(QString::fromLatin1(required)))
            throw missingInUsage(Cli::tr("Falta a opção \"--%1\" para \"%2\".")
                                  .arg(QString::fromLatin1(required), inv.command));
    }
    return inv;
}

std::optional<QString> argumentBytesProblem(const QList<QByteArray> &arguments)
{
    for (const QByteArray &argument : arguments) {
        // A lone byte E7 decodes to U+FFFD, which encodes as EF BF BD: the round trip differs, so
        // the argument is refused.
        if (QFile::encodeName(QFile::decodeName(argument)) != argument)
            return Cli::tr("O argumento \"%1\" tem bytes que não formam UTF-8 (mostrados como \\xNN). Um "
                           "nome de arquivo chega ao sistema byte a byte, ou é recusado: renomeie o arquivo "
                           "(por exemplo com convmv) ou use outro nome.")
                .arg(visibleText(argument));
    }
    return std::nullopt;
}
