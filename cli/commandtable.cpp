// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandtable.h"

#include "cli/backuprun.h"
#include "cli/boardverbs.h"
#include "cli/clitext.h"
#include "cli/commands.h"
#include "cli/exitcode.h"
#include "cli/siteverbs.h"
#include "cli/trustverbs.h"

#include <algorithm>

namespace {

// The same lines end the help of every command that opens a board: each one
// that takes --prazo.
const char *const kOpeningBoundHelp = QT_TRANSLATE_NOOP("Cli",
                                                        "\n"
                                                        "  --prazo SEGUNDOS   quanto cada etapa de uma conexão de rede pode ficar\n"
                                                        "                     sem resposta (padrão: 5, ou o prazo= da repetidora):\n"
                                                        "                     mais, num enlace lento\n");

// In the order in which the program's help lists them.
const CommandEntry kCommands[] = {
    {"portas", 0, 0,
     {},
     {},
     QT_TRANSLATE_NOOP("Cli", "portas"),
     QT_TRANSLATE_NOOP("Cli", "lista as portas seriais do sistema"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli portas\n"
                              "\n"
                              "Lista as portas seriais que o sistema conhece, uma por linha: o nome do\n"
                              "dispositivo, uma tabulação e o que o sistema sabe dela (descrição,\n"
                              "fabricante, número de série) e, quando ela tem, mais uma tabulação e o\n"
                              "seu nome estável (/dev/serial/by-id/...), que continua o mesmo qualquer\n"
                              "que seja a ordem em que os adaptadores foram ligados: use-o na lista de\n"
                              "repetidoras.\n"),
     runPortas,
     {}},
    {"ler", 1, 1,
     {{"saida", 'o', true}, {"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "ler PORTA [-o ARQUIVO]"),
     QT_TRANSLATE_NOOP("Cli", "lê a configuração da placa"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli ler PORTA|NOME [-o ARQUIVO]\n"
                              "\n"
                              "Abre a porta e espera a configuração que a placa envia: a terceira linha\n"
                              "depois da abertura, com pelo menos 32 caracteres, em até dez segundos.\n"
                              "Termina assim que ela chega e fecha a porta. Com o NOME de uma repetidora,\n"
                              "a leitura vai para o histórico dela, e se a placa não tem mais o que foi\n"
                              "gravado por último, as diferenças são mostradas na saída de erro.\n"
                              "\n"
                              "  -o, --saida ARQUIVO   grava os 32 bytes no ARQUIVO (.ro); com \"-o -\",\n"
                              "                        escreve-os na saída padrão exatamente como vieram;\n"
                              "                        sem esta opção, mostra-os com os controles escritos\n"
                              "                        como \\x1B\n"),
     runLer,
     {Completion::Boards}},
    {"gravar", 2, 2,
     {{"sem-conferir", 0, false}, {"sem-copia", 0, false}, {"aceitar-indicativo", 0, false}, {"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "gravar PORTA ARQUIVO"),
     QT_TRANSLATE_NOOP("Cli", "grava um arquivo .ro na placa e confere"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli gravar PORTA|NOME ARQUIVO [--sem-conferir] [--sem-copia]\n"
                              "                     [--aceitar-indicativo]\n"
                              "\n"
                              "Grava na placa a configuração do ARQUIVO (.ro). Recusa um arquivo que não\n"
                              "tenha 32 bytes, cuja senha não tenha 4 números, com valores fora dos\n"
                              "limites da janela ou com um indicativo que o beacon CW não transmite (ele\n"
                              "só tem A a Z, 0 a 9, espaço e / . , ? = -). Antes de gravar, lê a\n"
                              "configuração da placa e guarda uma cópia na pasta de cópias do programa\n"
                              "(com o NOME de uma repetidora, no histórico dela, com a gravação).\n"
                              "Depois, abre a porta de novo e confere, byte a byte, o que a placa\n"
                              "guardou; se for diferente, mostra as diferenças e sai com código 1. Se\n"
                              "a placa não puder ser lida de novo, a configuração já foi enviada e só\n"
                              "a conferência falhou: sai com código 4.\n"
                              "\n"
                              "  --sem-conferir   não abre a porta de novo para conferir\n"
                              "  --sem-copia      não guarda a cópia da configuração anterior\n"
                              "  --aceitar-indicativo\n"
                              "                   grava mesmo um indicativo que o beacon CW não transmite\n"),
     runGravar,
     {Completion::Boards, Completion::Files}},
    {"tocar", 2, 2,
     {{"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "tocar PORTA N"),
     QT_TRANSLATE_NOOP("Cli", "toca o beep de cortesia N (0 a 20) na placa"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli tocar PORTA|NOME N\n"
                              "\n"
                              "Toca na placa o beep de cortesia N: 0 (sem beep) a 20. Espera a placa\n"
                              "se apresentar ao abrir a porta e então envia o comando.\n"),
     runTocar,
     {Completion::Boards, Completion::Beeps}},
    {"mostrar", 1, 1,
     {{"json", 0, false}, {"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "mostrar ARQUIVO|PORTA"),
     QT_TRANSLATE_NOOP("Cli", "mostra as treze configurações"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli mostrar ARQUIVO|PORTA|NOME [--json]\n"
                              "\n"
                              "Mostra as treze configurações de um arquivo .ro ou da placa, uma por\n"
                              "linha: o nome e o valor, as listas pelos seus textos. Um arquivo com\n"
                              "menos de 32 bytes é mostrado com um aviso. O NOME de uma repetidora da\n"
                              "lista é sempre a repetidora; para um arquivo com o mesmo nome, escreva\n"
                              "./NOME.\n"
                              "\n"
                              "  --json   um objeto JSON com os nomes dos campos (veja \"alterar --help\")\n"),
     runMostrar,
     {Completion::Boards, Completion::Files}},
    {"comparar", 2, 2,
     {{"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "comparar A B"),
     QT_TRANSLATE_NOOP("Cli", "mostra as configurações que diferem"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli comparar A B\n"
                              "\n"
                              "A e B são arquivos .ro, portas ou nomes de repetidoras da lista (para um\n"
                              "arquivo com o nome de uma repetidora, escreva ./NOME). Mostra as\n"
                              "configurações que diferem, uma por linha: o nome, o valor em A e o valor\n"
                              "em B. Sai com código 1 quando há diferenças e 0 quando são iguais.\n"),
     runComparar,
     {Completion::Boards, Completion::Files}},
    {"alterar", 1, -1,
     {{"novo", 0, false}, {"aceitar-indicativo", 0, false}, {"todas", 0, false}, {"simular", 0, false},
      {"sim", 'y', false}, {"json", 0, false}, {"paralelo", 0, true}, {"outra-placa", 0, false}, {"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "alterar ARQUIVO|NOME... campo=valor..."),
     QT_TRANSLATE_NOOP("Cli", "altera configurações num arquivo .ro ou em placas"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli alterar ARQUIVO campo=valor... [--novo] [--aceitar-indicativo]\n"
                              "     zunro-cli alterar NOME|PORTA... campo=valor... [--simular] [-y] [--json]\n"
                              "                      [--paralelo N] [--aceitar-indicativo] [--outra-placa]\n"
                              "     zunro-cli alterar --todas campo=valor... [as mesmas opções]\n"
                              "\n"
                              "Altera configurações num arquivo .ro, pelo nome do campo, e grava o\n"
                              "arquivo de uma vez (ou ele fica como estava). Recusa, sem tocar no\n"
                              "arquivo, um arquivo com menos de 32 bytes, um campo desconhecido ou um\n"
                              "valor fora dos limites.\n"
                              "\n"
                              "Com repetidoras da lista (ou portas), ou com --todas (todas as\n"
                              "repetidoras), lê as placas ao mesmo tempo, mostra o que muda em cada uma\n"
                              "e pergunta uma vez: \"Gravar em N placas? [s/N]\". Só os campos dados\n"
                              "mudam. Cada placa é lida de novo, gravada e conferida, e o histórico da\n"
                              "repetidora guarda a leitura e a gravação. Uma placa que não pôde ser\n"
                              "lida nunca é gravada; uma que já tem os valores fica como está (\"já\n"
                              "estava assim\"). A mesma placa (o mesmo nome, ou o mesmo endereço)\n"
                              "é lida e gravada uma vez só. Uma placa com outro indicativo que o do\n"
                              "histórico da repetidora (um endereço que leva a outra placa) não é\n"
                              "gravada, a não ser com --outra-placa. Duas gravações na mesma\n"
                              "repetidora, de dois processos, vão uma depois da outra: a segunda\n"
                              "espera até 60 segundos e desiste dessa placa. Sai com 0 se todas\n"
                              "ficaram com os valores, 3 se alguma não pôde ser lida ou gravada, 4 se\n"
                              "alguma foi gravada sem conferir, 5 se alguma foi gravada e conferida\n"
                              "mas o histórico não pôde registrá-lo.\n"
                              "Sem terminal na entrada e sem -y, nada é gravado (código 2). Com a\n"
                              "pergunta respondida com não, ou a entrada fechada (Ctrl-D), nada é\n"
                              "gravado (código 6). Com --simular, sai com 1 se alguma placa mudaria e\n"
                              "0 se nenhuma.\n"
                              "Os campos e os seus limites:\n"
                              "  indicativo       até 10 caracteres que o beacon CW transmite: A a Z,\n"
                              "                   0 a 9, espaço e / . , ? = - (minúsculas viram maiúsculas)\n"
                              "  beaconIntervalo  3 a 30 (minutos)\n"
                              "  beep             0 a 20 (0 = sem beep)\n"
                              "  cosRx            0 a 2 (0 LOW, 1 HIGH, 2 VOX)\n"
                              "  cosLink          0 a 2 (0 LOW, 1 HIGH, 2 desativado)\n"
                              "  tempoMaxTx       1 a 9 (minutos)\n"
                              "  tolerancia       0 a 4 algarismos (ms)\n"
                              "  cooler           0 a 999 (segundos; 0 = ligado direto)\n"
                              "  senha            exatamente 4 algarismos\n"
                              "  beepNoLink, beepRotativo, desabilitado, beacon: 0, 1, sim ou não\n"
                              "\n"
                              "  --novo   começa um arquivo novo com os valores de fábrica\n"
                              "  --aceitar-indicativo\n"
                              "           aceita um indicativo com outros caracteres\n"
                              "  --simular  só mostra o que mudaria; não grava nada\n"
                              "  -y, --sim  grava sem perguntar\n"
                              "  --json     o resultado de cada placa em JSON\n"
                              "  --paralelo N  placas abertas ao mesmo tempo (padrão: 50)\n"
                              "  --outra-placa  grava também a placa que tem outro indicativo que o do\n"
                              "                 histórico da repetidora\n"
                              "\n"
                              "Exemplos: zunro-cli alterar sitio.ro indicativo=PY2ABC beep=7 beacon=sim\n"
                              "          zunro-cli alterar --todas senha=4821 --simular\n"),
     runAlterar,
     {Completion::Files, Completion::Boards, Completion::Fields}},
    {"restaurar", 1, 2,
     {{"aceitar-indicativo", 0, false}, {"simular", 0, false}, {"sim", 'y', false}, {"json", 0, false},
      {"outra-placa", 0, false}, {"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "restaurar NOME [DATA]"),
     QT_TRANSLATE_NOOP("Cli", "grava de volta uma configuração do histórico"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli restaurar NOME [DATA] [--simular] [-y] [--json]\n"
                              "                         [--aceitar-indicativo] [--outra-placa]\n"
                              "\n"
                              "Grava de volta na placa da repetidora NOME uma configuração do histórico\n"
                              "dela: sem DATA, o que a placa tinha antes da última gravação (o registro\n"
                              "mais novo, leitura ou gravação, de antes dela); com DATA\n"
                              "(AAAA-MM-DD, AAAA-MM-DD-HHMM, DD/MM/AAAA HH:MM ou o nome de um registro,\n"
                              "como 2026-12-16-143005-leitura), o registro mais novo daquele momento.\n"
                              "Mostra o que muda, pergunta, grava, confere e registra, como alterar, e\n"
                              "sai com os mesmos códigos. Recusa (código 2) um registro que não tenha\n"
                              "exatamente os 32 bytes de uma configuração, como gravar recusa um\n"
                              "arquivo, e uma DATA vazia.\n"
                              "\n"
                              "  --outra-placa  grava mesmo se a placa tem outro indicativo que o do\n"
                              "                 histórico da repetidora\n"),
     runRestaurar,
     {Completion::Sites}},
    {"backup", 0, 1,
     {{"pasta", 0, true}, {"paralelo", 0, true}, {"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "backup [LISTA] [--pasta DIR]"),
     QT_TRANSLATE_NOOP("Cli", "lê várias placas ao mesmo tempo e guarda cópias"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli backup [LISTA] [--pasta DIR] [--paralelo N]\n"
                              "\n"
                              "Lê todas as placas da LISTA ao mesmo tempo e guarda a configuração de\n"
                              "cada uma num arquivo novo, DIR/NOME-AAAAMMDD-HHMMSS.ro (com -2, -3... se\n"
                              "o nome já existe: nada na pasta é substituído). Ao final, mostra uma\n"
                              "tabela com nome, porta, resultado e indicativo. Sai com código 3 se\n"
                              "alguma placa falhar; as outras são guardadas mesmo assim.\n"
                              "\n"
                              "Sem LISTA, lê as repetidoras da lista do programa (repetidoras.txt) e\n"
                              "registra cada leitura no histórico da repetidora, e também em DIR se\n"
                              "--pasta for dada.\n"
                              "\n"
                              "A LISTA tem uma placa por linha: um nome, espaços e a porta ou endereço,\n"
                              "e, para um enlace lento, prazo=SEGUNDOS (de 1 a 600; --prazo vale mais).\n"
                              "\"#\" começa um comentário. O nome tem até 64 letras, algarismos, \".\",\n"
                              "\"_\" e \"-\", não é o de uma porta (COM3) e não se repete, nem com outras\n"
                              "maiúsculas e minúsculas. Exemplo:\n"
                              "  # repetidoras da serra\n"
                              "  serra-145   /dev/ttyUSB0\n"
                              "  pico-439    socket://192.168.0.20:4001\n"
                              "  morro       rfc2217://10.0.0.7:2217  prazo=20\n"
                              "\n"
                              "  --pasta DIR    pasta onde guardar as cópias (criada se não existir);\n"
                              "                 obrigatória com uma LISTA\n"
                              "  --paralelo N   lê no máximo N placas ao mesmo tempo (50 se não for dado;\n"
                              "                 nunca mais do que o limite de arquivos abertos permite)\n"),
     runBackup,
     {Completion::Files}},
    {"repetidoras", 0, 0,
     {{"json", 0, false}},
     {},
     QT_TRANSLATE_NOOP("Cli", "repetidoras [--json]"),
     QT_TRANSLATE_NOOP("Cli", "mostra a lista de repetidoras e o estado de cada uma"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli repetidoras [--json]\n"
                              "\n"
                              "Mostra a lista de repetidoras do programa (repetidoras.txt, na pasta de\n"
                              "configurações: ~/.config/zunro-programmer no Linux), com o prazo (o\n"
                              "prazo= da repetidora; \"-\": o padrão), o indicativo, a última leitura,\n"
                              "a última gravação e o estado de cada uma, pelo\n"
                              "histórico guardado; não abre nenhuma porta. O estado é um de:\n"
                              "  igual à última gravação, mudou desde a última gravação,\n"
                              "  sem gravação registrada, sem leitura.\n"
                              "\n"
                              "A lista tem o formato da LISTA de \"backup\" e pode ser editada à mão;\n"
                              "a janela a mantém no menu Placa > Repetidoras....\n"
                              "\n"
                              "  --json   uma lista JSON, um objeto por repetidora\n"),
     runRepetidoras,
     {}},
    {"verificar", 0, -1,
     {{"json", 0, false}, {"paralelo", 0, true}, {"prazo", 0, true}},
     {},
     QT_TRANSLATE_NOOP("Cli", "verificar [NOME...] [--json]"),
     QT_TRANSLATE_NOOP("Cli", "lê as repetidoras e compara com a última gravação"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli verificar [NOME...] [--json] [--paralelo N]\n"
                              "\n"
                              "Lê as repetidoras da lista (todas, ou as dadas) ao mesmo tempo, registra\n"
                              "as leituras no histórico e compara cada placa com a última gravação\n"
                              "registrada. Mostra uma linha por repetidora e, sob as que mudaram, as\n"
                              "configurações que diferem.\n"
                              "\n"
                              "Sai com código 0 se todas estão iguais à última gravação; 1 se alguma\n"
                              "mudou ou não tem gravação registrada; 3 se alguma não pôde ser lida.\n"
                              "\n"
                              "  --json         uma lista JSON, um objeto por repetidora\n"
                              "  --paralelo N   lê no máximo N placas ao mesmo tempo (50 se não for dado;\n"
                              "                 nunca mais do que o limite de arquivos abertos permite)\n"),
     runVerificar,
     {Completion::Sites}},
    {"certificado", 0, 0,
     {},
     {},
     QT_TRANSLATE_NOOP("Cli", "certificado"),
     QT_TRANSLATE_NOOP("Cli", "mostra o certificado deste computador (TLS)"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli certificado\n"
                              "\n"
                              "Escreve na saída padrão o certificado deste computador, em PEM, e na saída\n"
                              "de erro a impressão digital SHA-256 dele e os três passos para permiti-lo\n"
                              "num servidor ser2net com TLS (a pasta allowed_certs do usuário, o arquivo\n"
                              "e o \"openssl rehash\"). Na primeira vez, cria a chave e o certificado\n"
                              "(nome comum: o login do usuário; validade: 10 anos) na pasta de\n"
                              "configuração do programa, ~/.config/zunro-programmer (modo 700); a chave\n"
                              "fica legível só pelo dono (modo 600). Uma chave que já existe nunca é\n"
                              "trocada: sem o certificado, ele é feito de novo para ela.\n"
                              "\n"
                              "Exemplo: zunro-cli certificado > joao.crt\n"),
     runCertificado,
     {}},
    {"confiar", 1, 1,
     {{"impressao", 0, true}, {"prazo", 0, true}},
     {"impressao"},
     QT_TRANSLATE_NOOP("Cli", "confiar ENDEREÇO --impressao SHA256"),
     QT_TRANSLATE_NOOP("Cli", "confia no certificado de um servidor TLS"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli confiar ENDEREÇO --impressao SHA256\n"
                              "\n"
                              "Conecta ao servidor TLS do ENDEREÇO (socket+tls:// ou rfc2217+tls://) e,\n"
                              "se ele apresentar um certificado com essa impressão digital SHA-256,\n"
                              "passa a confiar nele: guarda a impressão para HOST:PORTA. Sem isso, um\n"
                              "servidor cujo certificado não é garantido por uma autoridade do sistema é\n"
                              "recusado com código 3 e a impressão que apresentou. Confira a impressão\n"
                              "com quem cuida do servidor, que a vê com\n"
                              "  openssl x509 -fingerprint -sha256 -noout -in ser2net.crt\n"
                              "\n"
                              "  --impressao SHA256   32 pares hexadecimais, com ou sem \":\" entre eles\n"),
     runConfiar,
     {Completion::TlsAddresses}},
    {"esquecer", 1, 1,
     {},
     {},
     QT_TRANSLATE_NOOP("Cli", "esquecer ENDEREÇO"),
     QT_TRANSLATE_NOOP("Cli", "esquece o certificado confiado de um servidor"),
     QT_TRANSLATE_NOOP("Cli", "Uso: zunro-cli esquecer ENDEREÇO\n"
                              "\n"
                              "Esquece a impressão digital confiada do servidor do ENDEREÇO (HOST:PORTA).\n"
                              "Use quando o certificado do servidor foi trocado de propósito; depois,\n"
                              "confie no novo com \"zunro-cli confiar\".\n"),
     runEsquecer,
     {Completion::TlsAddresses}},
};

} // namespace

// The span covers the fourteen rows of kCommands without copying them. The array has static
// storage, so the span, and pointers or references to its rows, stay valid until the program ends
// and can be kept by a caller. The elements are const: a row can be read, copied or called
// through, but not changed at run time. A command is added by adding a row to the array, and this
// function and findCommand() then both see it without further change.
std::span<const CommandEntry> commandTable()
{
    // The array converts to a span by itself and carries its length along, so no separate count
    // has to be kept in step with the rows. The option, required and completion lists inside each
    // row are initializer_list members set up with the static array, so their elements live as
    // long as it does.
    return kCommands;
}

// The row holds the source text, because QT_TRANSLATE_NOOP only marks a literal for the
// translation tools and leaves it as it is. The lookup happens here, on each call, so the result
// follows the translation in force at that moment. Code that printed command.synopsis directly
// would show the source language whatever the user's language is.
QString synopsisText(const CommandEntry &command)
{
    // The literals in the table are marked with the context "Cli", and a Qt translation is found
    // by context and source text together. The lookup has to go through the same context as the
    // marking: with another one it would find no entry and give back the source text.
    return Cli::tr(command.synopsis);
}

// Works as synopsisText() does, on the text that stands beside the synopsis in the program's help.
// The two are separate translation units, so a caller that sets them in columns has to measure the
// translated synopsis, whose width can differ from that of the literal in the table.
QString summaryText(const CommandEntry &command)
{
    return Cli::tr(command.summary);
}

// Builds the text from the row's own help and, for a command that takes --prazo, a shared ending.
// The row's options decide this, not a flag of its own: giving a command {"prazo", 0, true} is
// enough for its help to explain the option, and a row's help text must not explain it again or it
// would appear twice. For example, "ler" has saida and prazo and gets the ending, "repetidoras"
// has only json and does not.
QString helpText(const CommandEntry &command)
{
    // qstrcmp() returns 0 for equal strings, hence the comparison with 0. It compares the
    // characters, where == on two const char pointers would compare addresses, which need not
    // agree for equal literals. The match is exact and is made on the long name without its
    // dashes, as OptionEntry stores it. For a command without options, such as "portas" or
    // "certificado", the range is empty and any_of gives false.
    const bool opensBoard = std::any_of(command.options.begin(), command.options.end(),
                                        [](const OptionEntry &o) { return qstrcmp(o.name, "prazo") == 0; });
    // The two parts are translated separately and joined afterwards, so the shared lines need one
    // translation for all the commands that use them. The row's help ends with a line break and
    // the shared ending starts with one, which leaves a blank line between them; a new help text
    // for a command with --prazo needs its final "\n" for the same layout. Without the option an
    // empty string is added and the help stays as it is.
    return Cli::tr(command.help) + (opensBoard ? Cli::tr(kOpeningBoundHelp) : QString());
}

// The lookup for a caller that can go on without a match; commandNamed() is built on it and throws
// instead. A pointer that is not null leads into the static table, so it stays valid, must not be
// deleted, and can be compared with another to tell whether two names gave the same row. An empty
// name gives nullptr, since no row has an empty name.
const CommandEntry *findCommand(QStringView name)
{
    // A linear search from the first row, comparing whole names with case: "ler" is found, while
    // "Ler" and "le" are not, so there are no abbreviations. If two rows had the same name, the
    // first would be found and the second could not be reached by name. QLatin1StringView reads
    // the row's name in place, without making a QString for each row, and takes each byte as one
    // Latin-1 character. The names are plain ASCII, where this agrees with the UTF-8 of the other
    // texts; a command name with an accent would not match what the user types.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const CommandEntry &c) { return name == QLatin1StringView(c.name); });
    // std::begin() on an array gives a plain pointer, so the iterator is already the address of
    // the row and can be returned as it is. The end position points past the last row and must not
    // be read, so it is turned into nullptr, which callers can test.
    return it == std::end(kCommands) ? nullptr : it;
}

// For a caller that cannot continue without a command: it gets a reference and has no null to
// test. The reference is to the row in the static table, so it outlives the name passed in. Being
// an exception, the failure needs a handler around the call; inside a run, CommandRun::step() is
// the one that turns it into a message and a status.
const CommandEntry &commandNamed(QStringView name)
{
    // The pointer exists only inside the condition, so the code after it is reached just when the
    // search found nothing.
    if (const CommandEntry *command = findCommand(name))
        return *command;
    // A name that is not in the table counts as wrong usage, the same kind of error as a bad
    // argument. The message repeats the name as it was given, so for "lerr" it reads: Comando
    // desconhecido: "lerr". Only the sentence goes through the translation; the name is put in
    // afterwards, because a text that already contained it would match no translation entry.
    throw usoInvalido(Cli::tr("Comando desconhecido: \"%1\".").arg(name));
}
