// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/helptexts.h"

#include "cli/clitext.h"
#include "cli/commandtable.h"

namespace {

// The command's line in the program's help: its synopsis, and what it does
// from the column where the others begin, or under it when the synopsis is
// too long.
QString commandLine(const CommandEntry &command)
{
    constexpr qsizetype kColumn = 32;
    QString line = QStringLiteral("  ") + synopsisText(command);
    // At least two blanks must separate synopsis and summary. With the column at 32, a line of 30
    // characters, its two-blank indent included, is padded to 32; one of 31 gets a line break and
    // 32 blanks instead, so the summary starts in the same column either way.
    if (line.size() + 2 > kColumn)
        line += QLatin1Char('\n') + QString(kColumn, QLatin1Char(' '));
    else
        line = line.leftJustified(kColumn, QLatin1Char(' '));
    return line + summaryText(command) + QLatin1Char('\n');
}

} // namespace

// Joins a translated head, one line per entry of commandTable() in the table's order, and a
// translated tail. The command lines are built outside the two translated blocks, so a new entry
// in the table appears without changing either. The exit codes in the tail are written by hand: a
// status added to or changed in ExitCode must be changed here as well, and in the translations.
QString programHelp()
{
    QString commands;
    for (const CommandEntry &command : commandTable())
        commands += commandLine(command);
    return Cli::tr(
        "Uso: zunro-cli COMANDO [ARGUMENTOS...]\n"
        "\n"
        "Lê, grava e compara as configurações da controladora de repetidora NORVEK\n"
        "pela porta serial, sem janela.\n"
        "\n"
        "Comandos:\n")
        + commands
        + Cli::tr(
        "\n"
        "PORTA é um dispositivo serial (/dev/ttyUSB0, COM3) ou um endereço de rede\n"
        "(socket://HOST:PORTA ou rfc2217://HOST:PORTA, o esquema em maiúsculas ou\n"
        "minúsculas; dentro de TLS, com certificados dos dois lados,\n"
        "socket+tls://HOST:PORTA ou rfc2217+tls://HOST:PORTA). NOME é uma\n"
        "repetidora da lista do programa (repetidoras.txt), e vale onde vale uma\n"
        "PORTA. ARQUIVO é um arquivo .ro comum: um dispositivo, um FIFO ou uma\n"
        "pasta é recusado. \"--\" encerra as opções.\n"
        "\n"
        "Códigos de saída:\n"
        "  0  concluído\n"
        "  1  há diferenças (comparar, verificar, a conferência de gravar), ou\n"
        "     --simular achou placas que mudariam\n"
        "  2  uso ou entrada inválida, ou uma recusa (um indicativo que o beacon CW\n"
        "     não transmite, um registro que não é uma configuração); nada foi\n"
        "     gravado\n"
        "  3  a porta ou a placa falhou (não abre, sem resposta, conexão perdida,\n"
        "     a placa enviou uma linha que não é uma configuração, o que foi\n"
        "     enviado não saiu em 5 segundos, ou um servidor TLS ainda não\n"
        "     confiado ou com o certificado mudado)\n"
        "  4  a configuração foi enviada, mas a placa não pôde ser lida de novo\n"
        "     para conferir\n"
        "  5  a placa foi gravada e conferida, mas o registro do histórico não\n"
        "     pôde ser salvo\n"
        "  6  a pergunta foi respondida com não, ou a entrada foi fechada (Ctrl-D);\n"
        "     nada foi gravado\n"
        "  7  a saída não pôde ser escrita (a saída padrão, o arquivo de -o ou o\n"
        "     arquivo que alterar grava)\n"
        "\n"
        "Mensagens vão para a saída de erro; resultados, para a saída padrão. O que\n"
        "vem da placa ou de um arquivo aparece com os caracteres de controle e os\n"
        "bytes que não são UTF-8 escritos como \\x1B (ESC) e \\xFF.\n"
        "Use \"zunro-cli COMANDO --help\" para a ajuda de cada comando.\n");
}

QString commandHelp(const QString &command)
{
    const CommandEntry *entry = findCommand(command);
    // An unknown name gives an empty string, not an error; usageHint() relies on that to tell
    // whether the command exists.
    return entry ? helpText(*entry) : QString();
}

QString usageHint(const QString &command)
{
    // After a failed parse, main passes the first argument as it was typed, which may be an option
    // or a misspelt command. A word without help of its own gets the general hint, so nobody is
    // sent to the --help of a command that does not exist.
    if (command.isEmpty() || commandHelp(command).isEmpty())
        return Cli::tr("Use \"zunro-cli --help\" para ver os comandos.");
    return Cli::tr("Use \"zunro-cli %1 --help\" para ver como usá-lo.").arg(command);
}
