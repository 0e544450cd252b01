// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandtable.h"

#include "cli/backuprun.h"
#include "cli/boardverbs.h"
#include "cli/commands.h"
#include "cli/exitcode.h"
#include "cli/siteverbs.h"
#include "cli/trustverbs.h"

#include <algorithm>

// The same lines end the help of every command that opens a board.
#define OPENING_BOUND_HELP                                                                                              \
    u"\n"                                                                                                               \
    u"  --prazo SEGUNDOS   quanto cada etapa de uma conexão de rede pode ficar\n"                                        \
    u"                     sem resposta (padrão: 5, ou o prazo= da repetidora):\n"                                     \
    u"                     mais, num enlace lento\n"

namespace {

// In the order in which the program's help lists them.
const CommandEntry kCommands[] = {
    {"portas", 0, 0,
     {},
     {},
     u"portas",
     u"lista as portas seriais do sistema",
     u"Uso: zunro-cli portas\n"
     u"\n"
     u"Lista as portas seriais que o sistema conhece, uma por linha: o nome do\n"
     u"dispositivo, uma tabulação e o que o sistema sabe dela (descrição,\n"
     u"fabricante, número de série) e, quando ela tem, mais uma tabulação e o\n"
     u"seu nome estável (/dev/serial/by-id/...), que continua o mesmo qualquer\n"
     u"que seja a ordem em que os adaptadores foram ligados: use-o na lista de\n"
     u"repetidoras.\n",
     runPortas,
     {}},
    {"ler", 1, 1,
     {{"saida", 'o', true}, {"prazo", 0, true}},
     {},
     u"ler PORTA [-o ARQUIVO]",
     u"lê a configuração da placa",
     u"Uso: zunro-cli ler PORTA|NOME [-o ARQUIVO]\n"
     u"\n"
     u"Abre a porta e espera a configuração que a placa envia: a terceira linha\n"
     u"depois da abertura, com pelo menos 32 caracteres, em até dez segundos.\n"
     u"Termina assim que ela chega e fecha a porta. Com o NOME de uma repetidora,\n"
     u"a leitura vai para o histórico dela, e se a placa não tem mais o que foi\n"
     u"gravado por último, as diferenças são mostradas na saída de erro.\n"
     u"\n"
     u"  -o, --saida ARQUIVO   grava os 32 bytes no ARQUIVO (.ro); com \"-o -\",\n"
     u"                        escreve-os na saída padrão exatamente como vieram;\n"
     u"                        sem esta opção, mostra-os com os controles escritos\n"
     u"                        como \\x1B\n"
     OPENING_BOUND_HELP,
     runLer,
     {Completion::Boards}},
    {"gravar", 2, 2,
     {{"sem-conferir", 0, false}, {"sem-copia", 0, false}, {"aceitar-indicativo", 0, false}, {"prazo", 0, true}},
     {},
     u"gravar PORTA ARQUIVO",
     u"grava um arquivo .ro na placa e confere",
     u"Uso: zunro-cli gravar PORTA|NOME ARQUIVO [--sem-conferir] [--sem-copia]\n"
     u"                     [--aceitar-indicativo]\n"
     u"\n"
     u"Grava na placa a configuração do ARQUIVO (.ro). Recusa um arquivo que não\n"
     u"tenha 32 bytes, cuja senha não tenha 4 números, com valores fora dos\n"
     u"limites da janela ou com um indicativo que o beacon CW não transmite (ele\n"
     u"só tem A a Z, 0 a 9, espaço e / . , ? = -). Antes de gravar, lê a\n"
     u"configuração da placa e guarda uma cópia na pasta de cópias do programa\n"
     u"(com o NOME de uma repetidora, no histórico dela, com a gravação).\n"
     u"Depois, abre a porta de novo e confere, byte a byte, o que a placa\n"
     u"guardou; se for diferente, mostra as diferenças e sai com código 1. Se\n"
     u"a placa não puder ser lida de novo, a configuração já foi enviada e só\n"
     u"a conferência falhou: sai com código 4.\n"
     u"\n"
     u"  --sem-conferir   não abre a porta de novo para conferir\n"
     u"  --sem-copia      não guarda a cópia da configuração anterior\n"
     u"  --aceitar-indicativo\n"
     u"                   grava mesmo um indicativo que o beacon CW não transmite\n"
     OPENING_BOUND_HELP,
     runGravar,
     {Completion::Boards, Completion::Files}},
    {"tocar", 2, 2,
     {{"prazo", 0, true}},
     {},
     u"tocar PORTA N",
     u"toca o beep de cortesia N (0 a 20) na placa",
     u"Uso: zunro-cli tocar PORTA|NOME N\n"
     u"\n"
     u"Toca na placa o beep de cortesia N: 0 (sem beep) a 20. Espera a placa\n"
     u"se apresentar ao abrir a porta e então envia o comando.\n"
     OPENING_BOUND_HELP,
     runTocar,
     {Completion::Boards, Completion::Beeps}},
    {"mostrar", 1, 1,
     {{"json", 0, false}, {"prazo", 0, true}},
     {},
     u"mostrar ARQUIVO|PORTA",
     u"mostra as treze configurações",
     u"Uso: zunro-cli mostrar ARQUIVO|PORTA|NOME [--json]\n"
     u"\n"
     u"Mostra as treze configurações de um arquivo .ro ou da placa, uma por\n"
     u"linha: o nome e o valor, as listas pelos seus textos. Um arquivo com\n"
     u"menos de 32 bytes é mostrado com um aviso. O NOME de uma repetidora da\n"
     u"lista é sempre a repetidora; para um arquivo com o mesmo nome, escreva\n"
     u"./NOME.\n"
     u"\n"
     u"  --json   um objeto JSON com os nomes dos campos (veja \"alterar --help\")\n"
     OPENING_BOUND_HELP,
     runMostrar,
     {Completion::Boards, Completion::Files}},
    {"comparar", 2, 2,
     {{"prazo", 0, true}},
     {},
     u"comparar A B",
     u"mostra as configurações que diferem",
     u"Uso: zunro-cli comparar A B\n"
     u"\n"
     u"A e B são arquivos .ro, portas ou nomes de repetidoras da lista (para um\n"
     u"arquivo com o nome de uma repetidora, escreva ./NOME). Mostra as\n"
     u"configurações que diferem, uma por linha: o nome, o valor em A e o valor\n"
     u"em B. Sai com código 1 quando há diferenças e 0 quando são iguais.\n"
     OPENING_BOUND_HELP,
     runComparar,
     {Completion::Boards, Completion::Files}},
    {"alterar", 1, -1,
     {{"novo", 0, false}, {"aceitar-indicativo", 0, false}, {"todas", 0, false}, {"simular", 0, false},
      {"sim", 'y', false}, {"json", 0, false}, {"paralelo", 0, true}, {"outra-placa", 0, false}, {"prazo", 0, true}},
     {},
     u"alterar ARQUIVO|NOME... campo=valor...",
     u"altera configurações num arquivo .ro ou em placas",
     u"Uso: zunro-cli alterar ARQUIVO campo=valor... [--novo] [--aceitar-indicativo]\n"
     u"     zunro-cli alterar NOME|PORTA... campo=valor... [--simular] [-y] [--json]\n"
     u"                      [--paralelo N] [--aceitar-indicativo] [--outra-placa]\n"
     u"     zunro-cli alterar --todas campo=valor... [as mesmas opções]\n"
     u"\n"
     u"Altera configurações num arquivo .ro, pelo nome do campo, e grava o\n"
     u"arquivo de uma vez (ou ele fica como estava). Recusa, sem tocar no\n"
     u"arquivo, um arquivo com menos de 32 bytes, um campo desconhecido ou um\n"
     u"valor fora dos limites.\n"
     u"\n"
     u"Com repetidoras da lista (ou portas), ou com --todas (todas as\n"
     u"repetidoras), lê as placas ao mesmo tempo, mostra o que muda em cada uma\n"
     u"e pergunta uma vez: \"Gravar em N placas? [s/N]\". Só os campos dados\n"
     u"mudam. Cada placa é lida de novo, gravada e conferida, e o histórico da\n"
     u"repetidora guarda a leitura e a gravação. Uma placa que não pôde ser\n"
     u"lida nunca é gravada; uma que já tem os valores fica como está (\"já\n"
     u"estava assim\"). A mesma placa (o mesmo nome, ou o mesmo endereço)\n"
     u"é lida e gravada uma vez só. Uma placa com outro indicativo que o do\n"
     u"histórico da repetidora (um endereço que leva a outra placa) não é\n"
     u"gravada, a não ser com --outra-placa. Duas gravações na mesma\n"
     u"repetidora, de dois processos, vão uma depois da outra: a segunda\n"
     u"espera até 60 segundos e desiste dessa placa. Sai com 0 se todas\n"
     u"ficaram com os valores, 3 se alguma não pôde ser lida ou gravada, 4 se\n"
     u"alguma foi gravada sem conferir, 5 se alguma foi gravada e conferida\n"
     u"mas o histórico não pôde registrá-lo.\n"
     u"Sem terminal na entrada e sem -y, nada é gravado (código 2). Com a\n"
     u"pergunta respondida com não, ou a entrada fechada (Ctrl-D), nada é\n"
     u"gravado (código 6). Com --simular, sai com 1 se alguma placa mudaria e\n"
     u"0 se nenhuma.\n"
     u"Os campos e os seus limites:\n"
     u"  indicativo       até 10 caracteres que o beacon CW transmite: A a Z,\n"
     u"                   0 a 9, espaço e / . , ? = - (minúsculas viram maiúsculas)\n"
     u"  beaconIntervalo  3 a 30 (minutos)\n"
     u"  beep             0 a 20 (0 = sem beep)\n"
     u"  cosRx            0 a 2 (0 LOW, 1 HIGH, 2 VOX)\n"
     u"  cosLink          0 a 2 (0 LOW, 1 HIGH, 2 desativado)\n"
     u"  tempoMaxTx       1 a 9 (minutos)\n"
     u"  tolerancia       0 a 4 algarismos (ms)\n"
     u"  cooler           0 a 999 (segundos; 0 = ligado direto)\n"
     u"  senha            exatamente 4 algarismos\n"
     u"  beepNoLink, beepRotativo, desabilitado, beacon: 0, 1, sim ou não\n"
     u"\n"
     u"  --novo   começa um arquivo novo com os valores de fábrica\n"
     u"  --aceitar-indicativo\n"
     u"           aceita um indicativo com outros caracteres\n"
     u"  --simular  só mostra o que mudaria; não grava nada\n"
     u"  -y, --sim  grava sem perguntar\n"
     u"  --json     o resultado de cada placa em JSON\n"
     u"  --paralelo N  placas abertas ao mesmo tempo (padrão: 50)\n"
     u"  --outra-placa  grava também a placa que tem outro indicativo que o do\n"
     u"                 histórico da repetidora\n"
     u"\n"
     u"Exemplos: zunro-cli alterar sitio.ro indicativo=PY2ABC beep=7 beacon=sim\n"
     u"          zunro-cli alterar --todas senha=4821 --simular\n"
     OPENING_BOUND_HELP,
     runAlterar,
     {Completion::Files, Completion::Boards, Completion::Fields}},
    {"restaurar", 1, 2,
     {{"aceitar-indicativo", 0, false}, {"simular", 0, false}, {"sim", 'y', false}, {"json", 0, false},
      {"outra-placa", 0, false}, {"prazo", 0, true}},
     {},
     u"restaurar NOME [DATA]",
     u"grava de volta uma configuração do histórico",
     u"Uso: zunro-cli restaurar NOME [DATA] [--simular] [-y] [--json]\n"
     u"                         [--aceitar-indicativo] [--outra-placa]\n"
     u"\n"
     u"Grava de volta na placa da repetidora NOME uma configuração do histórico\n"
     u"dela: sem DATA, o que a placa tinha antes da última gravação (o registro\n"
     u"mais novo, leitura ou gravação, de antes dela); com DATA\n"
     u"(AAAA-MM-DD, AAAA-MM-DD-HHMM, DD/MM/AAAA HH:MM ou o nome de um registro,\n"
     u"como 2026-12-16-143005-leitura), o registro mais novo daquele momento.\n"
     u"Mostra o que muda, pergunta, grava, confere e registra, como alterar, e\n"
     u"sai com os mesmos códigos. Recusa (código 2) um registro que não tenha\n"
     u"exatamente os 32 bytes de uma configuração, como gravar recusa um\n"
     u"arquivo, e uma DATA vazia.\n"
     u"\n"
     u"  --outra-placa  grava mesmo se a placa tem outro indicativo que o do\n"
     u"                 histórico da repetidora\n"
     OPENING_BOUND_HELP,
     runRestaurar,
     {Completion::Sites}},
    {"backup", 0, 1,
     {{"pasta", 0, true}, {"paralelo", 0, true}, {"prazo", 0, true}},
     {},
     u"backup [LISTA] [--pasta DIR]",
     u"lê várias placas ao mesmo tempo e guarda cópias",
     u"Uso: zunro-cli backup [LISTA] [--pasta DIR] [--paralelo N]\n"
     u"\n"
     u"Lê todas as placas da LISTA ao mesmo tempo e guarda a configuração de\n"
     u"cada uma num arquivo novo, DIR/NOME-AAAAMMDD-HHMMSS.ro (com -2, -3... se\n"
     u"o nome já existe: nada na pasta é substituído). Ao final, mostra uma\n"
     u"tabela com nome, porta, resultado e indicativo. Sai com código 3 se\n"
     u"alguma placa falhar; as outras são guardadas mesmo assim.\n"
     u"\n"
     u"Sem LISTA, lê as repetidoras da lista do programa (repetidoras.txt) e\n"
     u"registra cada leitura no histórico da repetidora, e também em DIR se\n"
     u"--pasta for dada.\n"
     u"\n"
     u"A LISTA tem uma placa por linha: um nome, espaços e a porta ou endereço,\n"
     u"e, para um enlace lento, prazo=SEGUNDOS (de 1 a 600; --prazo vale mais).\n"
     u"\"#\" começa um comentário. O nome tem até 64 letras, algarismos, \".\",\n"
     u"\"_\" e \"-\", não é o de uma porta (COM3) e não se repete, nem com outras\n"
     u"maiúsculas e minúsculas. Exemplo:\n"
     u"  # repetidoras da serra\n"
     u"  serra-145   /dev/ttyUSB0\n"
     u"  pico-439    socket://192.168.0.20:4001\n"
     u"  morro       rfc2217://10.0.0.7:2217  prazo=20\n"
     u"\n"
     u"  --pasta DIR    pasta onde guardar as cópias (criada se não existir);\n"
     u"                 obrigatória com uma LISTA\n"
     u"  --paralelo N   lê no máximo N placas ao mesmo tempo (50 se não for dado;\n"
     u"                 nunca mais do que o limite de arquivos abertos permite)\n"
     OPENING_BOUND_HELP,
     runBackup,
     {Completion::Files}},
    {"repetidoras", 0, 0,
     {{"json", 0, false}},
     {},
     u"repetidoras [--json]",
     u"mostra a lista de repetidoras e o estado de cada uma",
     u"Uso: zunro-cli repetidoras [--json]\n"
     u"\n"
     u"Mostra a lista de repetidoras do programa (repetidoras.txt, na pasta de\n"
     u"configurações: ~/.config/zunro-programmer no Linux), com o prazo (o\n"
     u"prazo= da repetidora; \"-\": o padrão), o indicativo, a última leitura,\n"
     u"a última gravação e o estado de cada uma, pelo\n"
     u"histórico guardado; não abre nenhuma porta. O estado é um de:\n"
     u"  igual à última gravação, mudou desde a última gravação,\n"
     u"  sem gravação registrada, sem leitura.\n"
     u"\n"
     u"A lista tem o formato da LISTA de \"backup\" e pode ser editada à mão;\n"
     u"a janela a mantém no menu Placa > Repetidoras....\n"
     u"\n"
     u"  --json   uma lista JSON, um objeto por repetidora\n",
     runRepetidoras,
     {}},
    {"verificar", 0, -1,
     {{"json", 0, false}, {"paralelo", 0, true}, {"prazo", 0, true}},
     {},
     u"verificar [NOME...] [--json]",
     u"lê as repetidoras e compara com a última gravação",
     u"Uso: zunro-cli verificar [NOME...] [--json] [--paralelo N]\n"
     u"\n"
     u"Lê as repetidoras da lista (todas, ou as dadas) ao mesmo tempo, registra\n"
     u"as leituras no histórico e compara cada placa com a última gravação\n"
     u"registrada. Mostra uma linha por repetidora e, sob as que mudaram, as\n"
     u"configurações que diferem.\n"
     u"\n"
     u"Sai com código 0 se todas estão iguais à última gravação; 1 se alguma\n"
     u"mudou ou não tem gravação registrada; 3 se alguma não pôde ser lida.\n"
     u"\n"
     u"  --json         uma lista JSON, um objeto por repetidora\n"
     u"  --paralelo N   lê no máximo N placas ao mesmo tempo (50 se não for dado;\n"
     u"                 nunca mais do que o limite de arquivos abertos permite)\n"
     OPENING_BOUND_HELP,
     runVerificar,
     {Completion::Sites}},
    {"certificado", 0, 0,
     {},
     {},
     u"certificado",
     u"mostra o certificado deste computador (TLS)",
     u"Uso: zunro-cli certificado\n"
     u"\n"
     u"Escreve na saída padrão o certificado deste computador, em PEM, e na saída\n"
     u"de erro a impressão digital SHA-256 dele e os três passos para permiti-lo\n"
     u"num servidor ser2net com TLS (a pasta allowed_certs do usuário, o arquivo\n"
     u"e o \"openssl rehash\"). Na primeira vez, cria a chave e o certificado\n"
     u"(nome comum: o login do usuário; validade: 10 anos) na pasta de\n"
     u"configuração do programa, ~/.config/zunro-programmer (modo 700); a chave\n"
     u"fica legível só pelo dono (modo 600). Uma chave que já existe nunca é\n"
     u"trocada: sem o certificado, ele é feito de novo para ela.\n"
     u"\n"
     u"Exemplo: zunro-cli certificado > joao.crt\n",
     runCertificado,
     {}},
    {"confiar", 1, 1,
     {{"impressao", 0, true}, {"prazo", 0, true}},
     {"impressao"},
     u"confiar ENDEREÇO --impressao SHA256",
     u"confia no certificado de um servidor TLS",
     u"Uso: zunro-cli confiar ENDEREÇO --impressao SHA256\n"
     u"\n"
     u"Conecta ao servidor TLS do ENDEREÇO (socket+tls:// ou rfc2217+tls://) e,\n"
     u"se ele apresentar um certificado com essa impressão digital SHA-256,\n"
     u"passa a confiar nele: guarda a impressão para HOST:PORTA. Sem isso, um\n"
     u"servidor cujo certificado não é garantido por uma autoridade do sistema é\n"
     u"recusado com código 3 e a impressão que apresentou. Confira a impressão\n"
     u"com quem cuida do servidor, que a vê com\n"
     u"  openssl x509 -fingerprint -sha256 -noout -in ser2net.crt\n"
     u"\n"
     u"  --impressao SHA256   32 pares hexadecimais, com ou sem \":\" entre eles\n"
     OPENING_BOUND_HELP,
     runConfiar,
     {Completion::TlsAddresses}},
    {"esquecer", 1, 1,
     {},
     {},
     u"esquecer ENDEREÇO",
     u"esquece o certificado confiado de um servidor",
     u"Uso: zunro-cli esquecer ENDEREÇO\n"
     u"\n"
     u"Esquece a impressão digital confiada do servidor do ENDEREÇO (HOST:PORTA).\n"
     u"Use quando o certificado do servidor foi trocado de propósito; depois,\n"
     u"confie no novo com \"zunro-cli confiar\".\n",
     runEsquecer,
     {Completion::TlsAddresses}},
};

} // namespace

std::span<const CommandEntry> commandTable()
{
    return kCommands;
}

const CommandEntry *findCommand(QStringView name)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const CommandEntry &c) { return name == QLatin1StringView(c.name); });
    return it == std::end(kCommands) ? nullptr : it;
}

const CommandEntry &commandNamed(QStringView name)
{
    if (const CommandEntry *command = findCommand(name))
        return *command;
    throw usoInvalido(QStringLiteral("Comando desconhecido: \"%1\".").arg(name));
}
