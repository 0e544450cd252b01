// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/helptexts.h"

QString programHelp()
{
    return QStringLiteral(
        "Uso: zunro-cli COMANDO [ARGUMENTOS...]\n"
        "\n"
        "Lê, grava e compara as configurações da controladora de repetidora NORVEK\n"
        "pela porta serial, sem janela.\n"
        "\n"
        "Comandos:\n"
        "  portas                        lista as portas seriais do sistema\n"
        "  ler PORTA [-o ARQUIVO]        lê a configuração da placa\n"
        "  gravar PORTA ARQUIVO          grava um arquivo .ro na placa e confere\n"
        "  tocar PORTA N                 toca o beep de cortesia N (0 a 20) na placa\n"
        "  mostrar ARQUIVO|PORTA         mostra as treze configurações\n"
        "  comparar A B                  mostra as configurações que diferem\n"
        "  alterar ARQUIVO|NOME... campo=valor...\n"
        "                                altera configurações num arquivo .ro ou em placas\n"
        "  restaurar NOME [DATA]         grava de volta uma configuração do histórico\n"
        "  backup [LISTA] [--pasta DIR]  lê várias placas ao mesmo tempo e guarda cópias\n"
        "  repetidoras [--json]          mostra a lista de repetidoras e o estado de cada uma\n"
        "  verificar [NOME...] [--json]  lê as repetidoras e compara com a última gravação\n"
        "  certificado                   mostra o certificado deste computador (TLS)\n"
        "  confiar ENDEREÇO --impressao SHA256\n"
        "                                confia no certificado de um servidor TLS\n"
        "  esquecer ENDEREÇO             esquece o certificado confiado de um servidor\n"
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
        "  1  há diferenças (comparar, verificar, ou a conferência de gravar)\n"
        "  2  uso ou entrada inválida; nada foi gravado\n"
        "  3  a porta ou a placa falhou (não abre, sem resposta, conexão perdida,\n"
        "     a placa enviou uma linha que não é uma configuração, o que foi\n"
        "     enviado não saiu em 5 segundos, ou um servidor TLS ainda não\n"
        "     confiado ou com o certificado mudado)\n"
        "  4  gravar: a configuração foi enviada, mas a placa não pôde ser lida de\n"
        "     novo para conferir\n"
        "\n"
        "Mensagens vão para a saída de erro; resultados, para a saída padrão. O que\n"
        "vem da placa ou de um arquivo aparece com os caracteres de controle e os\n"
        "bytes que não são UTF-8 escritos como \\x1B (ESC) e \\xFF.\n"
        "Use \"zunro-cli COMANDO --help\" para a ajuda de cada comando.\n");
}

QString commandHelp(const QString &command)
{
    if (command == u"portas")
        return QStringLiteral(
            "Uso: zunro-cli portas\n"
            "\n"
            "Lista as portas seriais que o sistema conhece, uma por linha: o nome do\n"
            "dispositivo, uma tabulação e o que o sistema sabe dela (descrição,\n"
            "fabricante, número de série).\n");
    if (command == u"ler")
        return QStringLiteral(
            "Uso: zunro-cli ler PORTA|NOME [-o ARQUIVO]\n"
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
            "                        como \\x1B\n");
    if (command == u"gravar")
        return QStringLiteral(
            "Uso: zunro-cli gravar PORTA|NOME ARQUIVO [--sem-conferir] [--sem-copia]\n"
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
            "                   grava mesmo um indicativo que o beacon CW não transmite\n");
    if (command == u"tocar")
        return QStringLiteral(
            "Uso: zunro-cli tocar PORTA|NOME N\n"
            "\n"
            "Toca na placa o beep de cortesia N: 0 (sem beep) a 20. Espera a placa\n"
            "se apresentar ao abrir a porta e então envia o comando.\n");
    if (command == u"mostrar")
        return QStringLiteral(
            "Uso: zunro-cli mostrar ARQUIVO|PORTA|NOME [--json]\n"
            "\n"
            "Mostra as treze configurações de um arquivo .ro ou da placa, uma por\n"
            "linha: o nome e o valor, as listas pelos seus textos. Um arquivo com\n"
            "menos de 32 bytes é mostrado com um aviso. O NOME de uma repetidora da\n"
            "lista é sempre a repetidora; para um arquivo com o mesmo nome, escreva\n"
            "./NOME.\n"
            "\n"
            "  --json   um objeto JSON com os nomes dos campos (veja \"alterar --help\")\n");
    if (command == u"comparar")
        return QStringLiteral(
            "Uso: zunro-cli comparar A B\n"
            "\n"
            "A e B são arquivos .ro, portas ou nomes de repetidoras da lista (para um\n"
            "arquivo com o nome de uma repetidora, escreva ./NOME). Mostra as\n"
            "configurações que diferem, uma por linha: o nome, o valor em A e o valor\n"
            "em B. Sai com código 1 quando há diferenças e 0 quando são iguais.\n");
    if (command == u"alterar")
        return QStringLiteral(
                   "Uso: zunro-cli alterar ARQUIVO campo=valor... [--novo] [--aceitar-indicativo]\n"
                   "     zunro-cli alterar NOME|PORTA... campo=valor... [--simular] [-y] [--json]\n"
                   "                      [--paralelo N] [--aceitar-indicativo]\n"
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
                   "estava assim\"). Sai com 0 se todas ficaram com os valores, 3 se alguma\n"
                   "não pôde ser lida ou gravada, 4 se alguma foi gravada sem conferir.\n"
                   "Sem terminal na entrada e sem -y, nada é gravado (código 2).\n"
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
                   "\n"
                   "Exemplos: zunro-cli alterar sitio.ro indicativo=PY2ABC beep=7 beacon=sim\n"
                   "          zunro-cli alterar --todas senha=4821 --simular\n");
    if (command == u"restaurar")
        return QStringLiteral(
            "Uso: zunro-cli restaurar NOME [DATA] [--simular] [-y] [--json]\n"
            "                         [--aceitar-indicativo]\n"
            "\n"
            "Grava de volta na placa da repetidora NOME uma configuração do histórico\n"
            "dela: sem DATA, o que a placa tinha antes da última gravação; com DATA\n"
            "(AAAA-MM-DD, AAAA-MM-DD-HHMM, DD/MM/AAAA HH:MM ou o nome de um registro,\n"
            "como 2026-12-16-143005-leitura), o registro mais novo daquele momento.\n"
            "Mostra o que muda, pergunta, grava, confere e registra, como alterar.\n");
    if (command == u"backup")
        return QStringLiteral(
            "Uso: zunro-cli backup [LISTA] [--pasta DIR] [--paralelo N]\n"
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
            "A LISTA tem uma placa por linha: um nome, espaços e a porta ou endereço.\n"
            "\"#\" começa um comentário. O nome tem até 64 letras, algarismos, \".\",\n"
            "\"_\" e \"-\", não é o de uma porta (COM3) e não se repete, nem com outras\n"
            "maiúsculas e minúsculas. Exemplo:\n"
            "  # repetidoras da serra\n"
            "  serra-145   /dev/ttyUSB0\n"
            "  pico-439    socket://192.168.0.20:4001\n"
            "\n"
            "  --pasta DIR    pasta onde guardar as cópias (criada se não existir);\n"
            "                 obrigatória com uma LISTA\n"
            "  --paralelo N   lê no máximo N placas ao mesmo tempo (50 se não for dado;\n"
            "                 nunca mais do que o limite de arquivos abertos permite)\n");
    if (command == u"repetidoras")
        return QStringLiteral(
            "Uso: zunro-cli repetidoras [--json]\n"
            "\n"
            "Mostra a lista de repetidoras do programa (repetidoras.txt, na pasta de\n"
            "configurações: ~/.config/zunro-programmer no Linux), com o indicativo,\n"
            "a última leitura, a última gravação e o estado de cada uma, pelo\n"
            "histórico guardado; não abre nenhuma porta. O estado é um de:\n"
            "  igual à última gravação, mudou desde a última gravação,\n"
            "  sem gravação registrada, sem leitura.\n"
            "\n"
            "A lista tem o formato da LISTA de \"backup\" e pode ser editada à mão;\n"
            "a janela a mantém no menu Placa > Repetidoras....\n"
            "\n"
            "  --json   uma lista JSON, um objeto por repetidora\n");
    if (command == u"verificar")
        return QStringLiteral(
            "Uso: zunro-cli verificar [NOME...] [--json] [--paralelo N]\n"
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
            "                 nunca mais do que o limite de arquivos abertos permite)\n");
    if (command == u"certificado")
        return QStringLiteral(
            "Uso: zunro-cli certificado\n"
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
            "Exemplo: zunro-cli certificado > joao.crt\n");
    if (command == u"confiar")
        return QStringLiteral(
            "Uso: zunro-cli confiar ENDEREÇO --impressao SHA256\n"
            "\n"
            "Conecta ao servidor TLS do ENDEREÇO (socket+tls:// ou rfc2217+tls://) e,\n"
            "se ele apresentar um certificado com essa impressão digital SHA-256,\n"
            "passa a confiar nele: guarda a impressão para HOST:PORTA. Sem isso, um\n"
            "servidor cujo certificado não é garantido por uma autoridade do sistema é\n"
            "recusado com código 3 e a impressão que apresentou. Confira a impressão\n"
            "com quem cuida do servidor, que a vê com\n"
            "  openssl x509 -fingerprint -sha256 -noout -in ser2net.crt\n"
            "\n"
            "  --impressao SHA256   32 pares hexadecimais, com ou sem \":\" entre eles\n");
    if (command == u"esquecer")
        return QStringLiteral(
            "Uso: zunro-cli esquecer ENDEREÇO\n"
            "\n"
            "Esquece a impressão digital confiada do servidor do ENDEREÇO (HOST:PORTA).\n"
            "Use quando o certificado do servidor foi trocado de propósito; depois,\n"
            "confie no novo com \"zunro-cli confiar\".\n");
    return {};
}

QString usageHint(const QString &command)
{
    if (command.isEmpty() || commandHelp(command).isEmpty())
        return QStringLiteral("Use \"zunro-cli --help\" para ver os comandos.");
    return QStringLiteral("Use \"zunro-cli %1 --help\" para ver como usá-lo.").arg(command);
}
