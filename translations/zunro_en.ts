<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>AccessibleList</name>
    <message>
        <source>Abre a lista</source>
        <translation>Opens the list</translation>
    </message>
</context>
<context>
    <name>BoardVerbs</name>
    <message>
        <source>%1
Porta: %2</source>
        <translation>%1
Port: %2</translation>
    </message>
    <message>
        <source>Porta %1: %2</source>
        <translation>Port %1: %2</translation>
    </message>
    <message>
        <source>Atenção: o certificado do servidor de %1 venceu em %2.</source>
        <translation>Warning: the server certificate for %1 expired on %2.</translation>
    </message>
    <message>
        <source>%1
(o arquivo &quot;%2&quot; %3)</source>
        <translation>%1
(the file &quot;%2&quot; %3)</translation>
    </message>
    <message>
        <source>
Nada foi gravado na placa (use --sem-copia para gravar sem guardar a cópia).</source>
        <translation>
Nothing was written to the board (use --sem-copia to write without keeping the copy).</translation>
    </message>
    <message>
        <source>
Nada foi gravado na placa (use --sem-copia para gravar sem registrar o que ela tinha).</source>
        <translation>
Nothing was written to the board (use --sem-copia to write without recording what it held).</translation>
    </message>
    <message>
        <source>Cópia da configuração anterior: %1</source>
        <translation>Copy of the settings before: %1</translation>
    </message>
    <message>
        <source>Não foi possível enviar para a placa.
Porta: %1</source>
        <translation>Could not send to the board.
Port: %1</translation>
    </message>
    <message>
        <source>A gravação não ficou registrada no histórico.</source>
        <translation>The write was not recorded in the history.</translation>
    </message>
    <message>
        <source>Configuração gravada e conferida na placa controladora.</source>
        <translation>Settings written and verified on the controller board.</translation>
    </message>
    <message>
        <source>A placa não guardou a configuração enviada.
Porta: %1</source>
        <translation>The board did not keep the settings sent.
Port: %1</translation>
    </message>
    <message>
        <source>enviado: %1
na placa: %2
</source>
        <translation>sent: %1
on the board: %2
</translation>
    </message>
    <message>
        <source>A configuração foi enviada à placa, mas não foi possível conferi-la: a placa não pôde ser lida de novo.
</source>
        <translation>The settings were sent to the board, but they could not be verified: the board could not be read again.
</translation>
    </message>
    <message>
        <source>
A placa não foi lida.</source>
        <translation>
The board was not read.</translation>
    </message>
    <message>
        <source>
Nada foi gravado na placa.</source>
        <translation>
Nothing was written to the board.</translation>
    </message>
    <message>
        <source>O beep deve ser um número de 0 a 20: &quot;%1&quot;.</source>
        <translation>The beep must be a number from 0 to 20: &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>BoardWords</name>
    <message>
        <source>Erro: Porta Serial não acessível!</source>
        <translation>Error: Serial Port not accessible!</translation>
    </message>
    <message>
        <source>Sem comunicação com a controladora nesta porta serial!
Verifique as conexões usb/serial, verifique se ela está ligada e verifique se a porta de conexão é a correta.
Porta: %1</source>
        <translation>No communication with the controller on this serial port!
Check the USB/serial connections, check that it is switched on and check that the connection port is the right one.
Port: %1</translation>
    </message>
    <message>
        <source>A configuração da placa chegou como linha %1.</source>
        <translation>The board&apos;s settings arrived as line %1.</translation>
    </message>
    <message>
        <source>O que chegou: &quot;%1&quot;</source>
        <translation>What arrived: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Nada chegou do servidor. Se a porta dele usa TLS, use socket+tls://; se outro programa está conectado a essa porta do servidor, a placa não se apresenta a uma segunda conexão.</source>
        <translation>Nothing arrived from the server. If its port uses TLS, use socket+tls://; if another program is connected to that server port, the board does not greet a second connection.</translation>
    </message>
    <message>
        <source>O servidor respondeu, mas nada chegou da placa: se outro programa está conectado a essa porta do servidor, a placa não se apresenta a uma segunda conexão.</source>
        <translation>The server answered, but nothing arrived from the board: if another program is connected to that server port, the board does not greet a second connection.</translation>
    </message>
    <message>
        <source>A conexão com a placa foi perdida (porta %1).</source>
        <translation>The connection to the board was lost (port %1).</translation>
    </message>
    <message>
        <source>Porta %1: tempo esgotado, o servidor não respondeu em %2 segundos. Confira o endereço e a rede.</source>
        <translation>Port %1: timed out, the server did not answer in %2 seconds. Check the address and the network.</translation>
    </message>
    <message>
        <source>Porta %1: tempo esgotado em %2 segundos: %3</source>
        <translation>Port %1: timed out after %2 seconds: %3</translation>
    </message>
    <message>
        <source>Os dados enviados não chegaram a sair para a placa.</source>
        <translation>The data sent never left for the board.</translation>
    </message>
    <message>
        <source>Os dados não saíram para a placa: %1 de %2 bytes ficaram parados por %3 segundos.
Porta: %4</source>
        <translation>The data did not leave for the board: %1 of %2 bytes stayed stuck for %3 seconds.
Port: %4</translation>
    </message>
    <message>
        <source>Porta %1: a porta não está aberta.</source>
        <translation>Port %1: the port is not open.</translation>
    </message>
    <message>
        <source>porta não abre</source>
        <translation>port won&apos;t open</translation>
    </message>
    <message>
        <source>servidor desconhecido</source>
        <translation>unknown server</translation>
    </message>
    <message>
        <source>sem resposta</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>conexão perdida</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>configuração ilegível</source>
        <translation>unreadable settings</translation>
    </message>
    <message>
        <source>falhou</source>
        <translation>failed</translation>
    </message>
</context>
<context>
    <name>CertificateDialog</name>
    <message>
        <source>Certificado deste computador</source>
        <translation>This computer&apos;s certificate</translation>
    </message>
    <message>
        <source>Este computador se apresenta aos servidores ser2net com TLS por este certificado.
Quem cuida de cada servidor precisa permiti-lo uma vez, com os passos abaixo.</source>
        <translation>This computer presents itself to ser2net servers with TLS by this certificate.
Whoever looks after each server must allow it once, with the steps below.</translation>
    </message>
    <message>
        <source>&amp;Copiar o certificado</source>
        <translation>&amp;Copy the certificate</translation>
    </message>
    <message>
        <source>Impressão digital SHA-256:</source>
        <translation>SHA-256 fingerprint:</translation>
    </message>
    <message>
        <source>Guardado em:</source>
        <translation>Kept in:</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>Cl&amp;ose</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Falta o comando.</source>
        <translation>The command is missing.</translation>
    </message>
    <message>
        <source>Opção desconhecida: &quot;%1&quot;.</source>
        <translation>Unknown option: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Opção desconhecida para &quot;%1&quot;: &quot;%2&quot;.</source>
        <translation>Unknown option for &quot;%1&quot;: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>A opção &quot;--%1&quot; não aceita valor.</source>
        <translation>The option &quot;--%1&quot; takes no value.</translation>
    </message>
    <message>
        <source>Falta o valor da opção &quot;%1&quot;.</source>
        <translation>The value of the option &quot;%1&quot; is missing.</translation>
    </message>
    <message>
        <source>A opção &quot;--%1&quot; veio com o valor vazio (uma variável vazia no script?).</source>
        <translation>The option &quot;--%1&quot; came with an empty value (an empty variable in the script?).</translation>
    </message>
    <message>
        <source>Argumento vazio para &quot;%1&quot; (uma variável vazia no script?): nada foi feito.</source>
        <translation>Empty argument for &quot;%1&quot; (an empty variable in the script?): nothing was done.</translation>
    </message>
    <message>
        <source>Faltam argumentos para &quot;%1&quot;.</source>
        <translation>Arguments are missing for &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Argumento a mais para &quot;%1&quot;: &quot;%2&quot;.</source>
        <translation>One argument too many for &quot;%1&quot;: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Falta a opção &quot;--%1&quot; para &quot;%2&quot;.</source>
        <translation>The option &quot;--%1&quot; is missing for &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>O argumento &quot;%1&quot; tem bytes que não formam UTF-8 (mostrados como \xNN). Um nome de arquivo chega ao sistema byte a byte, ou é recusado: renomeie o arquivo (por exemplo com convmv) ou use outro nome.</source>
        <translation>The argument &quot;%1&quot; has bytes that are not UTF-8 (shown as \xNN). A file name reaches the system byte for byte, or is refused: rename the file (for example with convmv) or use another name.</translation>
    </message>
    <message>
        <source>Lista de placas, linha %1: %2</source>
        <translation>Board list, line %1: %2</translation>
    </message>
    <message>
        <source>A lista de placas está vazia.</source>
        <translation>The board list is empty.</translation>
    </message>
    <message>
        <source>NOME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>PORTA</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>RESULTADO</source>
        <translation>RESULT</translation>
    </message>
    <message>
        <source>INDICATIVO</source>
        <translation>CALLSIGN</translation>
    </message>
    <message>
        <source>A lista de placas &quot;%1&quot; não existe.</source>
        <translation>The board list &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>erro ao gravar</source>
        <translation>error writing</translation>
    </message>
    <message>
        <source>--paralelo deve ser um número de 1 em diante: &quot;%1&quot;.</source>
        <translation>--paralelo must be a number from 1 up: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--paralelo %1 passa do que o limite de arquivos abertos deste processo (ulimit -n) permite: serão no máximo %2 placas ao mesmo tempo.</source>
        <translation>--paralelo %1 is more than this process&apos;s limit of open files (ulimit -n) allows: at most %2 boards will be open at the same time.</translation>
    </message>
    <message>
        <source>A lista de repetidoras está vazia: %1</source>
        <translation>The repeater list is empty: %1</translation>
    </message>
    <message>
        <source>Falta a opção &quot;--pasta&quot; para &quot;backup&quot; com uma lista.</source>
        <translation>The option &quot;--pasta&quot; is missing for &quot;backup&quot; with a list.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;.</source>
        <translation>The folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>não foi possível ler: </source>
        <translation>could not read: </translation>
    </message>
    <message>
        <source>recusada</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>outra placa</source>
        <translation>another board</translation>
    </message>
    <message>
        <source>já estava assim</source>
        <translation>already so</translation>
    </message>
    <message>
        <source>a placa lida tem o indicativo &quot;%1&quot;, mas o histórico de %2 espera &quot;%3&quot;: o endereço %4 pode levar à placa de outra repetidora. Nada foi gravado nela; confira o endereço na lista, ou use --outra-placa para gravar assim mesmo.</source>
        <translation>the board read has the callsign &quot;%1&quot;, but the history of %2 expects &quot;%3&quot;: the address %4 may lead to the board of another repeater. Nothing was written to it; check the address in the list, or use --outra-placa to write all the same.</translation>
    </message>
    <message>
        <source>seria gravada</source>
        <translation>would be written</translation>
    </message>
    <message>
        <source>Nada foi gravado (--simular).</source>
        <translation>Nothing was written (--simular).</translation>
    </message>
    <message>
        <source>não foi gravada</source>
        <translation>not written</translation>
    </message>
    <message>
        <source>Nada foi gravado.</source>
        <translation>Nothing was written.</translation>
    </message>
    <message>
        <source>Nada foi gravado: a entrada foi fechada sem resposta.</source>
        <translation>Nothing was written: the input was closed without an answer.</translation>
    </message>
    <message>
        <source>Nada foi gravado: não há um terminal na entrada para confirmar a gravação. Use -y para gravar sem perguntar, ou --simular para só ver as diferenças.</source>
        <translation>Nothing was written: there is no terminal on the input to confirm the write. Use -y to write without asking, or --simular to only see the differences.</translation>
    </message>
    <message>
        <source>Gravar em 1 placa? [s/N] </source>
        <translation>Write to 1 board? [y/N] </translation>
    </message>
    <message>
        <source>Gravar em %1 placas? [s/N] </source>
        <translation>Write to %1 boards? [y/N] </translation>
    </message>
    <message>
        <source>%1: cópia da configuração anterior: %2</source>
        <translation>%1: copy of the settings before: %2</translation>
    </message>
    <message>
        <source>gravada e conferida, sem histórico</source>
        <translation>written and verified, no history</translation>
    </message>
    <message>
        <source>gravada e conferida</source>
        <translation>written and verified</translation>
    </message>
    <message>
        <source>histórico em uso</source>
        <translation>history in use</translation>
    </message>
    <message>
        <source>a placa guardou outra coisa</source>
        <translation>the board kept something else</translation>
    </message>
    <message>
        <source>a placa não guardou a configuração enviada:
</source>
        <translation>the board did not keep the settings sent:
</translation>
    </message>
    <message>
        <source>enviada, não conferida</source>
        <translation>sent, not verified</translation>
    </message>
    <message>
        <source>%1: a configuração foi enviada à placa, mas não foi possível conferi-la: a placa não pôde ser lida de novo.
%2</source>
        <translation>%1: the settings were sent to the board, but they could not be verified: the board could not be read again.
%2</translation>
    </message>
    <message>
        <source>mudou desde a leitura</source>
        <translation>changed since the read</translation>
    </message>
    <message>
        <source>a placa mudou entre a leitura e a gravação; nada foi gravado nela.</source>
        <translation>the board changed between the read and the write; nothing was written to it.</translation>
    </message>
    <message>
        <source>sem cópia, não foi gravada</source>
        <translation>no copy, not written</translation>
    </message>
    <message>
        <source>
Nada foi gravado nessa placa: o que ela tinha não pôde ser guardado.</source>
        <translation>
Nothing was written to that board: what it held could not be kept.</translation>
    </message>
    <message>
        <source>Erro: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Nenhuma porta serial encontrada.</source>
        <translation>No serial port found.</translation>
    </message>
    <message>
        <source>As configurações são iguais.</source>
        <translation>The settings are the same.</translation>
    </message>
    <message>
        <source>Falta ao menos um campo=valor para alterar.</source>
        <translation>At least one campo=valor to change is missing.</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; está incompleto: %2. Nada foi alterado.</source>
        <translation>The file &quot;%1&quot; is incomplete: %2. Nothing was changed.</translation>
    </message>
    <message>
        <source>Com --todas, não dê nomes de repetidoras: só campo=valor.</source>
        <translation>With --todas, give no repeater names: only campo=valor.</translation>
    </message>
    <message>
        <source>Falta o arquivo, a repetidora ou a porta a alterar.</source>
        <translation>The file, repeater or port to change is missing.</translation>
    </message>
    <message>
        <source>--novo vale só para um arquivo.</source>
        <translation>--novo applies to a file only.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma repetidora da lista nem uma porta: arquivos se alteram um de cada vez.</source>
        <translation>&quot;%1&quot; is neither a repeater of the list nor a port: files are changed one at a time.</translation>
    </message>
    <message>
        <source>a configuração com as alterações não teria 32 bytes: %1</source>
        <translation>the settings with the changes would not have 32 bytes: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma repetidora da lista.</source>
        <translation>&quot;%1&quot; is not a repeater of the list.</translation>
    </message>
    <message>
        <source>O histórico de %1 não tem gravação registrada: não há o que desfazer. Dê a DATA de um registro para gravá-lo.</source>
        <translation>The history of %1 has no recorded write: there is nothing to undo. Give the DATE of a record to write it.</translation>
    </message>
    <message>
        <source>O histórico de %1 não tem registro do que a placa tinha antes da última gravação. Dê a DATA de um registro para gravá-lo.</source>
        <translation>The history of %1 has no record of what the board held before the last write. Give the DATE of a record to write it.</translation>
    </message>
    <message>
        <source>O histórico de %1 não tem registro de &quot;%2&quot; (use AAAA-MM-DD-HHMM ou DD/MM/AAAA HH:MM).</source>
        <translation>The history of %1 has no record of &quot;%2&quot; (use YYYY-MM-DD-HHMM or DD/MM/YYYY HH:MM).</translation>
    </message>
    <message>
        <source>O registro &quot;%1&quot; não é uma configuração: %2. Nada foi gravado.</source>
        <translation>The record &quot;%1&quot; is not a configuration: %2. Nothing was written.</translation>
    </message>
    <message>
        <source>O registro &quot;%1&quot; não é uma configuração completa.</source>
        <translation>The record &quot;%1&quot; is not a complete configuration.</translation>
    </message>
    <message>
        <source>%1: o registro de %2 (%3)</source>
        <translation>%1: the record of %2 (%3)</translation>
    </message>
    <message>
        <source>o indicativo &quot;%1&quot; tem caracteres que o beacon CW não transmite: %2. Use --aceitar-indicativo para gravá-lo assim mesmo.</source>
        <translation>the callsign &quot;%1&quot; has characters that the CW beacon does not send: %2. Use --aceitar-indicativo to write it all the same.</translation>
    </message>
    <message>
        <source>portas</source>
        <translation>portas</translation>
    </message>
    <message>
        <source>lista as portas seriais do sistema</source>
        <translation>lists the system&apos;s serial ports</translation>
    </message>
    <message>
        <source>Uso: zunro-cli portas

Lista as portas seriais que o sistema conhece, uma por linha: o nome do
dispositivo, uma tabulação e o que o sistema sabe dela (descrição,
fabricante, número de série) e, quando ela tem, mais uma tabulação e o
seu nome estável (/dev/serial/by-id/...), que continua o mesmo qualquer
que seja a ordem em que os adaptadores foram ligados: use-o na lista de
repetidoras.
</source>
        <translation>Usage: zunro-cli portas

Lists the serial ports that the system knows, one a line: the device&apos;s
name, a tab and what the system knows of it (description, maker, serial
number) and, where it has one, another tab and its stable name
(/dev/serial/by-id/...), which stays the same whatever the order in which
the adapters were plugged in: use it in the repeater list.
</translation>
    </message>
    <message>
        <source>ler PORTA [-o ARQUIVO]</source>
        <translation>ler PORT [-o FILE]</translation>
    </message>
    <message>
        <source>lê a configuração da placa</source>
        <translation>reads the board&apos;s settings</translation>
    </message>
    <message>
        <source>Uso: zunro-cli ler PORTA|NOME [-o ARQUIVO]

Abre a porta e espera a configuração que a placa envia: a terceira linha
depois da abertura, com pelo menos 32 caracteres, em até dez segundos.
Termina assim que ela chega e fecha a porta. Com o NOME de uma repetidora,
a leitura vai para o histórico dela, e se a placa não tem mais o que foi
gravado por último, as diferenças são mostradas na saída de erro.

  -o, --saida ARQUIVO   grava os 32 bytes no ARQUIVO (.ro); com &quot;-o -&quot;,
                        escreve-os na saída padrão exatamente como vieram;
                        sem esta opção, mostra-os com os controles escritos
                        como \x1B
</source>
        <translation>Usage: zunro-cli ler PORT|NAME [-o FILE]

Opens the port and waits for the settings that the board sends: the third
line after the opening, with at least 32 characters, within ten seconds.
Ends as soon as it comes and closes the port. With the NAME of a repeater,
the read goes to its history, and if the board no longer holds what was
written last, the differences are shown on standard error.

  -o, --saida FILE      writes the 32 bytes to FILE (.ro); with &quot;-o -&quot;,
                        writes them to standard output exactly as they came;
                        without this option, shows them with the control
                        characters written as \x1B
</translation>
    </message>
    <message>
        <source>gravar PORTA ARQUIVO</source>
        <translation>gravar PORT FILE</translation>
    </message>
    <message>
        <source>grava um arquivo .ro na placa e confere</source>
        <translation>writes a .ro file to the board and verifies</translation>
    </message>
    <message>
        <source>Uso: zunro-cli gravar PORTA|NOME ARQUIVO [--sem-conferir] [--sem-copia]
                     [--aceitar-indicativo]

Grava na placa a configuração do ARQUIVO (.ro). Recusa um arquivo que não
tenha 32 bytes, cuja senha não tenha 4 números, com valores fora dos
limites da janela ou com um indicativo que o beacon CW não transmite (ele
só tem A a Z, 0 a 9, espaço e / . , ? = -). Antes de gravar, lê a
configuração da placa e guarda uma cópia na pasta de cópias do programa
(com o NOME de uma repetidora, no histórico dela, com a gravação).
Depois, abre a porta de novo e confere, byte a byte, o que a placa
guardou; se for diferente, mostra as diferenças e sai com código 1. Se
a placa não puder ser lida de novo, a configuração já foi enviada e só
a conferência falhou: sai com código 4.

  --sem-conferir   não abre a porta de novo para conferir
  --sem-copia      não guarda a cópia da configuração anterior
  --aceitar-indicativo
                   grava mesmo um indicativo que o beacon CW não transmite
</source>
        <translation>Usage: zunro-cli gravar PORT|NAME FILE [--sem-conferir] [--sem-copia]
                     [--aceitar-indicativo]

Writes the settings of FILE (.ro) to the board. Refuses a file that does
not have 32 bytes, whose password is not 4 digits, with values outside the
window&apos;s limits or with a callsign that the CW beacon does not send (it
has only A to Z, 0 to 9, space and / . , ? = -). Before writing, reads the
board&apos;s settings and keeps a copy in the program&apos;s copies folder (with
the NAME of a repeater, in its history, with the write). Then opens the
port again and verifies, byte for byte, what the board kept; if it
differs, shows the differences and exits with code 1. If the board cannot
be read again, the settings were already sent and only the check failed:
exits with code 4.

  --sem-conferir   does not open the port again to verify
  --sem-copia      does not keep the copy of the settings before
  --aceitar-indicativo
                   writes even a callsign that the CW beacon does not send
</translation>
    </message>
    <message>
        <source>tocar PORTA N</source>
        <translation>tocar PORT N</translation>
    </message>
    <message>
        <source>toca o beep de cortesia N (0 a 20) na placa</source>
        <translation>plays courtesy beep N (0 to 20) on the board</translation>
    </message>
    <message>
        <source>Uso: zunro-cli tocar PORTA|NOME N

Toca na placa o beep de cortesia N: 0 (sem beep) a 20. Espera a placa
se apresentar ao abrir a porta e então envia o comando.
</source>
        <translation>Usage: zunro-cli tocar PORT|NAME N

Plays courtesy beep N on the board: 0 (no beep) to 20. Waits for the
board to greet when the port opens, then sends the command.
</translation>
    </message>
    <message>
        <source>mostrar ARQUIVO|PORTA</source>
        <translation>mostrar FILE|PORT</translation>
    </message>
    <message>
        <source>mostra as treze configurações</source>
        <translation>shows the thirteen settings</translation>
    </message>
    <message>
        <source>Uso: zunro-cli mostrar ARQUIVO|PORTA|NOME [--json]

Mostra as treze configurações de um arquivo .ro ou da placa, uma por
linha: o nome e o valor, as listas pelos seus textos. Um arquivo com
menos de 32 bytes é mostrado com um aviso. O NOME de uma repetidora da
lista é sempre a repetidora; para um arquivo com o mesmo nome, escreva
./NOME.

  --json   um objeto JSON com os nomes dos campos (veja &quot;alterar --help&quot;)
</source>
        <translation>Usage: zunro-cli mostrar FILE|PORT|NAME [--json]

Shows the thirteen settings of a .ro file or of the board, one a line:
the name and the value, the lists by their texts. A file with fewer than
32 bytes is shown with a warning. The NAME of a repeater of the list is
always the repeater; for a file of the same name, write ./NAME.

  --json   a JSON object with the fields&apos; names (see &quot;alterar --help&quot;)
</translation>
    </message>
    <message>
        <source>comparar A B</source>
        <translation>comparar A B</translation>
    </message>
    <message>
        <source>mostra as configurações que diferem</source>
        <translation>shows the settings that differ</translation>
    </message>
    <message>
        <source>Uso: zunro-cli comparar A B

A e B são arquivos .ro, portas ou nomes de repetidoras da lista (para um
arquivo com o nome de uma repetidora, escreva ./NOME). Mostra as
configurações que diferem, uma por linha: o nome, o valor em A e o valor
em B. Sai com código 1 quando há diferenças e 0 quando são iguais.
</source>
        <translation>Usage: zunro-cli comparar A B

A and B are .ro files, ports or names of repeaters of the list (for a
file with a repeater&apos;s name, write ./NAME). Shows the settings that
differ, one a line: the name, the value in A and the value in B. Exits
with code 1 when they differ and 0 when they are the same.
</translation>
    </message>
    <message>
        <source>alterar ARQUIVO|NOME... campo=valor...</source>
        <translation>alterar FILE|NAME... campo=valor...</translation>
    </message>
    <message>
        <source>altera configurações num arquivo .ro ou em placas</source>
        <translation>changes settings in a .ro file or on boards</translation>
    </message>
    <message>
        <source>Uso: zunro-cli alterar ARQUIVO campo=valor... [--novo] [--aceitar-indicativo]
     zunro-cli alterar NOME|PORTA... campo=valor... [--simular] [-y] [--json]
                      [--paralelo N] [--aceitar-indicativo] [--outra-placa]
     zunro-cli alterar --todas campo=valor... [as mesmas opções]

Altera configurações num arquivo .ro, pelo nome do campo, e grava o
arquivo de uma vez (ou ele fica como estava). Recusa, sem tocar no
arquivo, um arquivo com menos de 32 bytes, um campo desconhecido ou um
valor fora dos limites.

Com repetidoras da lista (ou portas), ou com --todas (todas as
repetidoras), lê as placas ao mesmo tempo, mostra o que muda em cada uma
e pergunta uma vez: &quot;Gravar em N placas? [s/N]&quot;. Só os campos dados
mudam. Cada placa é lida de novo, gravada e conferida, e o histórico da
repetidora guarda a leitura e a gravação. Uma placa que não pôde ser
lida nunca é gravada; uma que já tem os valores fica como está (&quot;já
estava assim&quot;). A mesma placa (o mesmo nome, ou o mesmo endereço)
é lida e gravada uma vez só. Uma placa com outro indicativo que o do
histórico da repetidora (um endereço que leva a outra placa) não é
gravada, a não ser com --outra-placa. Duas gravações na mesma
repetidora, de dois processos, vão uma depois da outra: a segunda
espera até 60 segundos e desiste dessa placa. Sai com 0 se todas
ficaram com os valores, 3 se alguma não pôde ser lida ou gravada, 4 se
alguma foi gravada sem conferir, 5 se alguma foi gravada e conferida
mas o histórico não pôde registrá-lo.
Sem terminal na entrada e sem -y, nada é gravado (código 2). Com a
pergunta respondida com não, ou a entrada fechada (Ctrl-D), nada é
gravado (código 6). Com --simular, sai com 1 se alguma placa mudaria e
0 se nenhuma.
Os campos e os seus limites:
  indicativo       até 10 caracteres que o beacon CW transmite: A a Z,
                   0 a 9, espaço e / . , ? = - (minúsculas viram maiúsculas)
  beaconIntervalo  3 a 30 (minutos)
  beep             0 a 20 (0 = sem beep)
  cosRx            0 a 2 (0 LOW, 1 HIGH, 2 VOX)
  cosLink          0 a 2 (0 LOW, 1 HIGH, 2 desativado)
  tempoMaxTx       1 a 9 (minutos)
  tolerancia       0 a 4 algarismos (ms)
  cooler           0 a 999 (segundos; 0 = ligado direto)
  senha            exatamente 4 algarismos
  beepNoLink, beepRotativo, desabilitado, beacon: 0, 1, sim ou não

  --novo   começa um arquivo novo com os valores de fábrica
  --aceitar-indicativo
           aceita um indicativo com outros caracteres
  --simular  só mostra o que mudaria; não grava nada
  -y, --sim  grava sem perguntar
  --json     o resultado de cada placa em JSON
  --paralelo N  placas abertas ao mesmo tempo (padrão: 50)
  --outra-placa  grava também a placa que tem outro indicativo que o do
                 histórico da repetidora

Exemplos: zunro-cli alterar sitio.ro indicativo=PY2ABC beep=7 beacon=sim
          zunro-cli alterar --todas senha=4821 --simular
</source>
        <translation>Usage: zunro-cli alterar FILE campo=valor... [--novo] [--aceitar-indicativo]
       zunro-cli alterar NAME|PORT... campo=valor... [--simular] [-y] [--json]
                      [--paralelo N] [--aceitar-indicativo] [--outra-placa]
       zunro-cli alterar --todas campo=valor... [the same options]

Changes settings in a .ro file, by the field&apos;s name, and writes the file
at once (or it stays as it was). Refuses, without touching the file, a
file with fewer than 32 bytes, an unknown field or a value outside the
limits.

With repeaters of the list (or ports), or with --todas (every repeater),
reads the boards at the same time, shows what changes on each and asks
once: &quot;Write to N boards? [y/N]&quot;. Only the fields given change. Each
board is read again, written and verified, and the repeater&apos;s history
keeps the read and the write. A board that could not be read is never
written; one that already has the values stays as it is (&quot;already so&quot;).
The same board (the same name, or the same address) is read and written
once only. A board with another callsign than the repeater&apos;s history (an
address that leads to another board) is not written, unless with
--outra-placa. Two writes to the same repeater, from two processes, go
one after the other: the second waits up to 60 seconds and gives that
board up. Exits with 0 if all took the values, 3 if any could not be read
or written, 4 if any was written without being verified, 5 if any was
written and verified but the history could not record it.
With no terminal on the input and without -y, nothing is written (code
2). With the question answered no, or the input closed (Ctrl-D), nothing
is written (code 6). With --simular, exits with 1 if any board would
change and 0 if none.
The fields and their limits:
  indicativo       up to 10 characters that the CW beacon sends: A to Z,
                   0 to 9, space and / . , ? = - (lower case becomes upper)
  beaconIntervalo  3 to 30 (minutes)
  beep             0 to 20 (0 = no beep)
  cosRx            0 to 2 (0 LOW, 1 HIGH, 2 VOX)
  cosLink          0 to 2 (0 LOW, 1 HIGH, 2 disabled)
  tempoMaxTx       1 to 9 (minutes)
  tolerancia       0 to 4 digits (ms)
  cooler           0 to 999 (seconds; 0 = always on)
  senha            exactly 4 digits
  beepNoLink, beepRotativo, desabilitado, beacon: 0, 1, sim (yes) or não (no)

  --novo   starts a new file with the factory values
  --aceitar-indicativo
           accepts a callsign with other characters
  --simular  only shows what would change; writes nothing
  -y, --sim  writes without asking
  --json     each board&apos;s result in JSON
  --paralelo N  boards open at the same time (default: 50)
  --outra-placa  also writes the board that has another callsign than the
                 repeater&apos;s history

Examples: zunro-cli alterar sitio.ro indicativo=PY2ABC beep=7 beacon=sim
          zunro-cli alterar --todas senha=4821 --simular
</translation>
    </message>
    <message>
        <source>restaurar NOME [DATA]</source>
        <translation>restaurar NAME [DATE]</translation>
    </message>
    <message>
        <source>grava de volta uma configuração do histórico</source>
        <translation>writes back settings from the history</translation>
    </message>
    <message>
        <source>Uso: zunro-cli restaurar NOME [DATA] [--simular] [-y] [--json]
                         [--aceitar-indicativo] [--outra-placa]

Grava de volta na placa da repetidora NOME uma configuração do histórico
dela: sem DATA, o que a placa tinha antes da última gravação (o registro
mais novo, leitura ou gravação, de antes dela); com DATA
(AAAA-MM-DD, AAAA-MM-DD-HHMM, DD/MM/AAAA HH:MM ou o nome de um registro,
como 2026-12-16-143005-leitura), o registro mais novo daquele momento.
Mostra o que muda, pergunta, grava, confere e registra, como alterar, e
sai com os mesmos códigos. Recusa (código 2) um registro que não tenha
exatamente os 32 bytes de uma configuração, como gravar recusa um
arquivo, e uma DATA vazia.

  --outra-placa  grava mesmo se a placa tem outro indicativo que o do
                 histórico da repetidora
</source>
        <translation>Usage: zunro-cli restaurar NAME [DATE] [--simular] [-y] [--json]
                         [--aceitar-indicativo] [--outra-placa]

Writes back to the board of the repeater NAME settings from its history:
without DATE, what the board held before the last write (the newest
record, read or write, from before it); with DATE (YYYY-MM-DD,
YYYY-MM-DD-HHMM, DD/MM/YYYY HH:MM or the name of a record, such as
2026-12-16-143005-leitura), the newest record of that moment. Shows what
changes, asks, writes, verifies and records, as alterar does, and exits
with the same codes. Refuses (code 2) a record that does not have exactly
the 32 bytes of a configuration, as gravar refuses a file, and an empty
DATE.

  --outra-placa  writes even if the board has another callsign than the
                 repeater&apos;s history
</translation>
    </message>
    <message>
        <source>backup [LISTA] [--pasta DIR]</source>
        <translation>backup [LIST] [--pasta DIR]</translation>
    </message>
    <message>
        <source>lê várias placas ao mesmo tempo e guarda cópias</source>
        <translation>reads many boards at once and keeps copies</translation>
    </message>
    <message>
        <source>repetidoras [--json]</source>
        <translation>repetidoras [--json]</translation>
    </message>
    <message>
        <source>mostra a lista de repetidoras e o estado de cada uma</source>
        <translation>shows the repeater list and the state of each</translation>
    </message>
    <message>
        <source>verificar [NOME...] [--json]</source>
        <translation>verificar [NAME...] [--json]</translation>
    </message>
    <message>
        <source>lê as repetidoras e compara com a última gravação</source>
        <translation>reads the repeaters and compares with the last write</translation>
    </message>
    <message>
        <source>Uso: zunro-cli verificar [NOME...] [--json] [--paralelo N]

Lê as repetidoras da lista (todas, ou as dadas) ao mesmo tempo, registra
as leituras no histórico e compara cada placa com a última gravação
registrada. Mostra uma linha por repetidora e, sob as que mudaram, as
configurações que diferem.

Sai com código 0 se todas estão iguais à última gravação; 1 se alguma
mudou ou não tem gravação registrada; 3 se alguma não pôde ser lida.

  --json         uma lista JSON, um objeto por repetidora
  --paralelo N   lê no máximo N placas ao mesmo tempo (50 se não for dado;
                 nunca mais do que o limite de arquivos abertos permite)
</source>
        <translation>Usage: zunro-cli verificar [NAME...] [--json] [--paralelo N]

Reads the repeaters of the list (all, or those given) at the same time,
records the reads in the history and compares each board with the last
recorded write. Shows one line per repeater and, under those that
changed, the settings that differ.

Exits with code 0 if all are the same as their last write; 1 if any
changed or has no recorded write; 3 if any could not be read.

  --json         a JSON list, one object per repeater
  --paralelo N   reads at most N boards at the same time (50 if not given;
                 never more than the limit of open files allows)
</translation>
    </message>
    <message>
        <source>certificado</source>
        <translation>certificado</translation>
    </message>
    <message>
        <source>mostra o certificado deste computador (TLS)</source>
        <translation>shows this computer&apos;s certificate (TLS)</translation>
    </message>
    <message>
        <source>Uso: zunro-cli certificado

Escreve na saída padrão o certificado deste computador, em PEM, e na saída
de erro a impressão digital SHA-256 dele e os três passos para permiti-lo
num servidor ser2net com TLS (a pasta allowed_certs do usuário, o arquivo
e o &quot;openssl rehash&quot;). Na primeira vez, cria a chave e o certificado
(nome comum: o login do usuário; validade: 10 anos) na pasta de
configuração do programa, ~/.config/zunro-programmer (modo 700); a chave
fica legível só pelo dono (modo 600). Uma chave que já existe nunca é
trocada: sem o certificado, ele é feito de novo para ela.

Exemplo: zunro-cli certificado &gt; joao.crt
</source>
        <translation>Usage: zunro-cli certificado

Writes this computer&apos;s certificate to standard output, in PEM, and to
standard error its SHA-256 fingerprint and the three steps that allow it
on a ser2net server with TLS (the user&apos;s allowed_certs folder, the file
and &quot;openssl rehash&quot;). The first time, makes the key and the certificate
(common name: the user&apos;s login; valid for 10 years) in the program&apos;s
settings folder, ~/.config/zunro-programmer (mode 700); the key is
readable by its owner only (mode 600). A key that exists is never
replaced: without the certificate, it is made again for that key.

Example: zunro-cli certificado &gt; joao.crt
</translation>
    </message>
    <message>
        <source>confiar ENDEREÇO --impressao SHA256</source>
        <translation>confiar ADDRESS --impressao SHA256</translation>
    </message>
    <message>
        <source>confia no certificado de um servidor TLS</source>
        <translation>trusts a TLS server&apos;s certificate</translation>
    </message>
    <message>
        <source>Uso: zunro-cli confiar ENDEREÇO --impressao SHA256

Conecta ao servidor TLS do ENDEREÇO (socket+tls:// ou rfc2217+tls://) e,
se ele apresentar um certificado com essa impressão digital SHA-256,
passa a confiar nele: guarda a impressão para HOST:PORTA. Sem isso, um
servidor cujo certificado não é garantido por uma autoridade do sistema é
recusado com código 3 e a impressão que apresentou. Confira a impressão
com quem cuida do servidor, que a vê com
  openssl x509 -fingerprint -sha256 -noout -in ser2net.crt

  --impressao SHA256   32 pares hexadecimais, com ou sem &quot;:&quot; entre eles
</source>
        <translation>Usage: zunro-cli confiar ADDRESS --impressao SHA256

Connects to the TLS server of ADDRESS (socket+tls:// or rfc2217+tls://)
and, if it presents a certificate with that SHA-256 fingerprint, trusts
it from then on: keeps the fingerprint for HOST:PORT. Without that, a
server whose certificate no authority of the system vouches for is
refused with code 3 and the fingerprint it presented. Check the
fingerprint with whoever looks after the server, who sees it with
  openssl x509 -fingerprint -sha256 -noout -in ser2net.crt

  --impressao SHA256   32 hexadecimal pairs, with or without &quot;:&quot; between them
</translation>
    </message>
    <message>
        <source>esquecer ENDEREÇO</source>
        <translation>esquecer ADDRESS</translation>
    </message>
    <message>
        <source>esquece o certificado confiado de um servidor</source>
        <translation>forgets a server&apos;s trusted certificate</translation>
    </message>
    <message>
        <source>Uso: zunro-cli esquecer ENDEREÇO

Esquece a impressão digital confiada do servidor do ENDEREÇO (HOST:PORTA).
Use quando o certificado do servidor foi trocado de propósito; depois,
confie no novo com &quot;zunro-cli confiar&quot;.
</source>
        <translation>Usage: zunro-cli esquecer ADDRESS

Forgets the trusted fingerprint of the server at ADDRESS (HOST:PORT).
Use it when the server&apos;s certificate was replaced on purpose; then trust
the new one with &quot;zunro-cli confiar&quot;.
</translation>
    </message>
    <message>
        <source>Comando desconhecido: &quot;%1&quot;.</source>
        <translation>Unknown command: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; não contém uma configuração válida: %2</source>
        <translation>The file &quot;%1&quot; does not hold valid settings: %2</translation>
    </message>
    <message>
        <source>tem %1 bytes; são precisos %2</source>
        <translation>it has %1 bytes; %2 are needed</translation>
    </message>
    <message>
        <source>Atenção: o arquivo &quot;%1&quot; está incompleto: %2. O que falta no fim aparece vazio ou como &quot;não&quot;.</source>
        <translation>Warning: the file &quot;%1&quot; is incomplete: %2. What is missing at the end shows as empty or as &quot;não&quot;.</translation>
    </message>
    <message>
        <source>zunro-cli: não foi possível escrever na saída padrão: %1.</source>
        <translation>zunro-cli: could not write to standard output: %1.</translation>
    </message>
    <message>
        <source>Uso: zunro-cli COMANDO [ARGUMENTOS...]

Lê, grava e compara as configurações da controladora de repetidora NORVEK
pela porta serial, sem janela.

Comandos:
</source>
        <translation>Usage: zunro-cli COMMAND [ARGUMENTS...]

Reads, writes and compares the settings of the NORVEK repeater controller
over the serial port, without a window.

Commands:
</translation>
    </message>
    <message>
        <source>
PORTA é um dispositivo serial (/dev/ttyUSB0, COM3) ou um endereço de rede
(socket://HOST:PORTA ou rfc2217://HOST:PORTA, o esquema em maiúsculas ou
minúsculas; dentro de TLS, com certificados dos dois lados,
socket+tls://HOST:PORTA ou rfc2217+tls://HOST:PORTA). NOME é uma
repetidora da lista do programa (repetidoras.txt), e vale onde vale uma
PORTA. ARQUIVO é um arquivo .ro comum: um dispositivo, um FIFO ou uma
pasta é recusado. &quot;--&quot; encerra as opções.

Códigos de saída:
  0  concluído
  1  há diferenças (comparar, verificar, a conferência de gravar), ou
     --simular achou placas que mudariam
  2  uso ou entrada inválida, ou uma recusa (um indicativo que o beacon CW
     não transmite, um registro que não é uma configuração); nada foi
     gravado
  3  a porta ou a placa falhou (não abre, sem resposta, conexão perdida,
     a placa enviou uma linha que não é uma configuração, o que foi
     enviado não saiu em 5 segundos, ou um servidor TLS ainda não
     confiado ou com o certificado mudado)
  4  a configuração foi enviada, mas a placa não pôde ser lida de novo
     para conferir
  5  a placa foi gravada e conferida, mas o registro do histórico não
     pôde ser salvo
  6  a pergunta foi respondida com não, ou a entrada foi fechada (Ctrl-D);
     nada foi gravado
  7  a saída não pôde ser escrita (a saída padrão, o arquivo de -o ou o
     arquivo que alterar grava)

Mensagens vão para a saída de erro; resultados, para a saída padrão. O que
vem da placa ou de um arquivo aparece com os caracteres de controle e os
bytes que não são UTF-8 escritos como \x1B (ESC) e \xFF.
Use &quot;zunro-cli COMANDO --help&quot; para a ajuda de cada comando.
</source>
        <translation>
PORT is a serial device (/dev/ttyUSB0, COM3) or a network address
(socket://HOST:PORT or rfc2217://HOST:PORT, the scheme in upper or lower
case; inside TLS, with certificates on both sides, socket+tls://HOST:PORT
or rfc2217+tls://HOST:PORT). NAME is a repeater of the program&apos;s list
(repetidoras.txt), and goes wherever a PORT goes. FILE is a regular .ro
file: a device, a FIFO or a folder is refused. &quot;--&quot; ends the options.

Exit codes:
  0  done
  1  there are differences (comparar, verificar, the check of gravar), or
     --simular found boards that would change
  2  invalid use or input, or a refusal (a callsign that the CW beacon
     does not send, a record that is not a configuration); nothing was
     written
  3  the port or the board failed (does not open, no answer, connection
     lost, the board sent a line that is not a configuration, what was
     sent did not leave within 5 seconds, or a TLS server not trusted yet
     or with a changed certificate)
  4  the settings were sent, but the board could not be read again to
     verify them
  5  the board was written and verified, but the history&apos;s record could
     not be saved
  6  the question was answered no, or the input was closed (Ctrl-D);
     nothing was written
  7  the output could not be written (standard output, the file of -o or
     the file that alterar writes)

Messages go to standard error; results, to standard output. What comes
from the board or from a file is shown with control characters and bytes
that are not UTF-8 written as \x1B (ESC) and \xFF.
Use &quot;zunro-cli COMMAND --help&quot; for the help of each command.
</translation>
    </message>
    <message>
        <source>Use &quot;zunro-cli --help&quot; para ver os comandos.</source>
        <translation>Use &quot;zunro-cli --help&quot; to see the commands.</translation>
    </message>
    <message>
        <source>Use &quot;zunro-cli %1 --help&quot; para ver como usá-lo.</source>
        <translation>Use &quot;zunro-cli %1 --help&quot; to see how to use it.</translation>
    </message>
    <message>
        <source>Atenção: %1
&quot;%2&quot; foi tomado como arquivo.</source>
        <translation>Warning: %1
&quot;%2&quot; was taken as a file.</translation>
    </message>
    <message>
        <source>Lista de repetidoras &quot;%1&quot;, linha %2: %3</source>
        <translation>Repeater list &quot;%1&quot;, line %2: %3</translation>
    </message>
    <message>
        <source>%1: o mesmo endereço de %2 (%3); a placa é lida e gravada uma vez só, como %2.</source>
        <translation>%1: the same address as %2 (%3); the board is read and written once only, as %2.</translation>
    </message>
    <message>
        <source>a leitura não pôde ser registrada no histórico</source>
        <translation>the read could not be recorded in the history</translation>
    </message>
    <message>
        <source>o histórico não pôde ser registrado</source>
        <translation>the history could not be recorded</translation>
    </message>
    <message>
        <source>o histórico não pôde ser lido</source>
        <translation>the history could not be read</translation>
    </message>
    <message>
        <source> (PID %1)</source>
        <translation> (PID %1)</translation>
    </message>
    <message>
        <source>%1: aguardando o histórico, em uso por outro processo%2...</source>
        <translation>%1: waiting for the history, in use by another process%2...</translation>
    </message>
    <message>
        <source>o histórico está em uso por outro processo%1 há mais de %2 segundos; nada foi gravado nessa placa.</source>
        <translation>the history has been in use by another process%1 for more than %2 seconds; nothing was written to that board.</translation>
    </message>
    <message>
        <source>
Nada foi gravado na placa (use --sem-copia para gravar sem registrar o que ela tinha).</source>
        <translation>
Nothing was written to the board (use --sem-copia to write without recording what it held).</translation>
    </message>
    <message>
        <source>Atenção: %1: &quot;%2&quot; não é um arquivo comum (é um link, ou outra coisa) e foi ignorado no histórico.</source>
        <translation>Warning: %1: &quot;%2&quot; is not a regular file (it is a link, or something else) and was skipped in the history.</translation>
    </message>
    <message>
        <source>: a placa mudou desde a última gravação (%1):</source>
        <translation>: the board changed since the last write (%1):</translation>
    </message>
    <message>
        <source>gravado</source>
        <translation>written</translation>
    </message>
    <message>
        <source>placa</source>
        <translation>board</translation>
    </message>
    <message>
        <source>histórico ilegível</source>
        <translation>history unreadable</translation>
    </message>
    <message>
        <source>não foi lida: </source>
        <translation>not read: </translation>
    </message>
    <message>
        <source>ENDEREÇO</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>ÚLTIMA LEITURA</source>
        <translation>LAST READ</translation>
    </message>
    <message>
        <source>ÚLTIMA GRAVAÇÃO</source>
        <translation>LAST WRITE</translation>
    </message>
    <message>
        <source>ESTADO</source>
        <translation>STATE</translation>
    </message>
    <message>
        <source>Repetidora desconhecida: &quot;%1&quot; (não está em %2).</source>
        <translation>Unknown repeater: &quot;%1&quot; (not in %2).</translation>
    </message>
    <message>
        <source>Porta %1: só um endereço com TLS (socket+tls:// ou rfc2217+tls://) tem certificado para confiar.</source>
        <translation>Port %1: only an address with TLS (socket+tls:// or rfc2217+tls://) has a certificate to trust.</translation>
    </message>
    <message>
        <source>Impressão digital SHA-256: %1
Certificado: %2

%3</source>
        <translation>SHA-256 fingerprint: %1
Certificate: %2

%3</translation>
    </message>
    <message>
        <source>A impressão digital &quot;%1&quot; não é um SHA-256: são 32 pares de algarismos hexadecimais, como AB:CD:...</source>
        <translation>The fingerprint &quot;%1&quot; is not a SHA-256: it is 32 pairs of hexadecimal digits, such as AB:CD:...</translation>
    </message>
    <message>
        <source>O servidor %1 já tem outra impressão digital confiada: %2.
Se o certificado dele foi trocado de propósito, esqueça a antiga primeiro com
  zunro-cli esquecer %3</source>
        <translation>The server %1 already has another trusted fingerprint: %2.
If its certificate was replaced on purpose, forget the old one first with
  zunro-cli esquecer %3</translation>
    </message>
    <message>
        <source>O servidor %1 apresentou outro certificado; nada foi guardado.
Impressão digital apresentada: %2
Impressão digital esperada:    %3</source>
        <translation>The server %1 presented another certificate; nothing was kept.
Fingerprint presented: %2
Fingerprint expected:  %3</translation>
    </message>
    <message>
        <source>A impressão digital confiada do servidor %1 foi esquecida.</source>
        <translation>The trusted fingerprint of the server %1 was forgotten.</translation>
    </message>
    <message>
        <source>Nenhuma impressão digital guardada para o servidor %1.</source>
        <translation>No fingerprint kept for the server %1.</translation>
    </message>
    <message>
        <source>--prazo deve ser um número de segundos de %1 a %2: &quot;%3&quot;.</source>
        <translation>--prazo must be a number of seconds from %1 to %2: &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>
  --prazo SEGUNDOS   quanto cada etapa de uma conexão de rede pode ficar
                     sem resposta (padrão: 5, ou o prazo= da repetidora):
                     mais, num enlace lento
</source>
        <translation>
  --prazo SECONDS    how long each step of a network connection may go
                     without an answer (default: 5, or the repeater&apos;s
                     prazo=): more, on a slow link
</translation>
    </message>
    <message>
        <source>Uso: zunro-cli backup [LISTA] [--pasta DIR] [--paralelo N]

Lê todas as placas da LISTA ao mesmo tempo e guarda a configuração de
cada uma num arquivo novo, DIR/NOME-AAAAMMDD-HHMMSS.ro (com -2, -3... se
o nome já existe: nada na pasta é substituído). Ao final, mostra uma
tabela com nome, porta, resultado e indicativo. Sai com código 3 se
alguma placa falhar; as outras são guardadas mesmo assim.

Sem LISTA, lê as repetidoras da lista do programa (repetidoras.txt) e
registra cada leitura no histórico da repetidora, e também em DIR se
--pasta for dada.

A LISTA tem uma placa por linha: um nome, espaços e a porta ou endereço,
e, para um enlace lento, prazo=SEGUNDOS (de 1 a 600; --prazo vale mais).
&quot;#&quot; começa um comentário. O nome tem até 64 letras, algarismos, &quot;.&quot;,
&quot;_&quot; e &quot;-&quot;, não é o de uma porta (COM3) e não se repete, nem com outras
maiúsculas e minúsculas. Exemplo:
  # repetidoras da serra
  serra-145   /dev/ttyUSB0
  pico-439    socket://192.168.0.20:4001
  morro       rfc2217://10.0.0.7:2217  prazo=20

  --pasta DIR    pasta onde guardar as cópias (criada se não existir);
                 obrigatória com uma LISTA
  --paralelo N   lê no máximo N placas ao mesmo tempo (50 se não for dado;
                 nunca mais do que o limite de arquivos abertos permite)
</source>
        <translation>Usage: zunro-cli backup [LIST] [--pasta DIR] [--paralelo N]

Reads all the boards of LIST at the same time and keeps the settings of
each one in a new file, DIR/NAME-YYYYMMDD-HHMMSS.ro (with -2, -3... if the
name already exists: nothing in the folder is replaced). At the end, shows
a table with name, port, result and callsign. Exits with code 3 if any
board fails; the others are kept all the same.

Without LIST, reads the repeaters of the program&apos;s list (repetidoras.txt)
and records each read in the repeater&apos;s history, and also in DIR if
--pasta is given.

LIST has one board a line: a name, spaces and the port or address, and,
for a slow link, prazo=SECONDS (1 to 600; --prazo takes precedence).
&quot;#&quot; starts a comment. The name has up to 64 letters, digits, &quot;.&quot;,
&quot;_&quot; and &quot;-&quot;, is not that of a port (COM3) and is not repeated, not even
in other upper and lower case. Example:
  # mountain repeaters
  serra-145   /dev/ttyUSB0
  pico-439    socket://192.168.0.20:4001
  morro       rfc2217://10.0.0.7:2217  prazo=20

  --pasta DIR    folder in which to keep the copies (created if missing);
                 required with a LIST
  --paralelo N   reads at most N boards at the same time (50 if not given;
                 never more than the limit of open files allows)
</translation>
    </message>
    <message>
        <source>Uso: zunro-cli repetidoras [--json]

Mostra a lista de repetidoras do programa (repetidoras.txt, na pasta de
configurações: ~/.config/zunro-programmer no Linux), com o prazo (o
prazo= da repetidora; &quot;-&quot;: o padrão), o indicativo, a última leitura,
a última gravação e o estado de cada uma, pelo
histórico guardado; não abre nenhuma porta. O estado é um de:
  igual à última gravação, mudou desde a última gravação,
  sem gravação registrada, sem leitura.

A lista tem o formato da LISTA de &quot;backup&quot; e pode ser editada à mão;
a janela a mantém no menu Placa &gt; Repetidoras....

  --json   uma lista JSON, um objeto por repetidora
</source>
        <translation>Usage: zunro-cli repetidoras [--json]

Shows the program&apos;s repeater list (repetidoras.txt, in the settings
folder: ~/.config/zunro-programmer on Linux), with the timeout (the
repeater&apos;s prazo=; &quot;-&quot;: the default), the callsign, the last read,
the last write and the state of each one, from the
kept history; opens no port. The state is one of:
  same as the last write, changed since the last write,
  no recorded write, never read.

The list has the format of the LIST of &quot;backup&quot; and may be edited by hand;
the window keeps it in the menu Board &gt; Repeaters....

  --json   a JSON list, one object per repeater
</translation>
    </message>
    <message>
        <source>PRAZO</source>
        <translation>TIMEOUT</translation>
    </message>
</context>
<context>
    <name>ConfigWords</name>
    <message>
        <source>&quot;%1&quot; is an invalid integer</source>
        <translation>&quot;%1&quot; is an invalid integer</translation>
    </message>
</context>
<context>
    <name>ConnectionController</name>
    <message>
        <source>placa</source>
        <translation>board</translation>
    </message>
    <message>
        <source>janela</source>
        <translation>window</translation>
    </message>
    <message>
        <source>registro</source>
        <translation>record</translation>
    </message>
    <message>
        <source>Conferir a placa</source>
        <translation>Verify the board</translation>
    </message>
    <message>
        <source>nova conexão</source>
        <translation>new connection</translation>
    </message>
    <message>
        <source>gravado</source>
        <translation>written</translation>
    </message>
    <message>
        <source>Restaurar na placa</source>
        <translation>Restore to the board</translation>
    </message>
</context>
<context>
    <name>ConnectionWords</name>
    <message>
        <source>Porta fechada: %1 (%2)</source>
        <translation>Port closed: %1 (%2)</translation>
    </message>
    <message>
        <source>Porta aberta: %1</source>
        <translation>Port opened: %1</translation>
    </message>
    <message>
        <source>Porta aberta de novo para conferir: %1</source>
        <translation>Port opened again to verify: %1</translation>
    </message>
    <message>
        <source>Atenção: o certificado do servidor venceu em %1.</source>
        <translation>Warning: the server certificate expired on %1.</translation>
    </message>
    <message>
        <source>Porta fechada: %1 (a placa não se apresentou; abrindo de novo)</source>
        <translation>Port closed: %1 (the board did not greet; opening again)</translation>
    </message>
    <message>
        <source>Beep enviado: </source>
        <translation>Beep sent: </translation>
    </message>
    <message>
        <source>Gravação enviada: </source>
        <translation>Write sent: </translation>
    </message>
    <message>
        <source>Porta não abriu: %1</source>
        <translation>Port did not open: %1</translation>
    </message>
    <message>
        <source>Porta não abriu: %1 (servidor desconhecido)</source>
        <translation>Port did not open: %1 (unknown server)</translation>
    </message>
    <message>
        <source>Porta fechada: %1 (tempo esgotado, sem a configuração da placa)</source>
        <translation>Port closed: %1 (timed out, without the board&apos;s settings)</translation>
    </message>
    <message>
        <source>Porta fechada: %1 (conexão perdida)</source>
        <translation>Port closed: %1 (connection lost)</translation>
    </message>
    <message>
        <source>Porta fechada: %1 (os dados enviados não saíram)</source>
        <translation>Port closed: %1 (the data sent did not leave)</translation>
    </message>
    <message>
        <source>Porta fechada: %1 (a configuração enviada pela placa não pôde ser lida)</source>
        <translation>Port closed: %1 (the settings sent by the board could not be read)</translation>
    </message>
    <message>
        <source>%1 bytes enviados à placa não chegaram a sair e foram descartados.
Porta: %2</source>
        <translation>%1 bytes sent to the board never left and were discarded.
Port: %2</translation>
    </message>
    <message>
        <source>A placa mudou desde a última gravação (%1):
</source>
        <translation>The board changed since the last write (%1):
</translation>
    </message>
    <message>
        <source>O histórico de %1 não pôde ser lido:
</source>
        <translation>The history of %1 could not be read:
</translation>
    </message>
    <message>
        <source>A leitura não pôde ser registrada no histórico de %1:
</source>
        <translation>The read could not be recorded in the history of %1:
</translation>
    </message>
    <message>
        <source>A placa tem a mesma configuração da janela.</source>
        <translation>The board has the same settings as the window.</translation>
    </message>
    <message>
        <source>A placa difere da janela em:
</source>
        <translation>The board differs from the window in:
</translation>
    </message>
    <message>
        <source>A gravação não pôde ser registrada no histórico de %1:
</source>
        <translation>The write could not be recorded in the history of %1:
</translation>
    </message>
    <message>
        <source>

A placa ficou com a configuração, mas sem esse registro &quot;Restaurar na placa&quot; não a desfaz, e o estado da repetidora não a considera.</source>
        <translation>

The board kept the settings, but without that record &quot;Restore to the board&quot; does not undo them, and the repeater&apos;s state does not count them.</translation>
    </message>
    <message>
        <source>O histórico de %1 está em uso por outro processo%2, que grava nesta placa. Nada foi gravado; tente de novo quando ele terminar.</source>
        <translation>The history of %1 is in use by another process%2, which writes to this board. Nothing was written; try again when it finishes.</translation>
    </message>
    <message>
        <source> (PID %1)</source>
        <translation> (PID %1)</translation>
    </message>
    <message>
        <source>Não foi detectada comunicação com a placa controladora.
Cheque as conexões, veja se a placa está ligada e se os drivers estão devidamente instalados!</source>
        <translation>No communication with the controller board was detected.
Check the connections, see that the board is switched on and that the drivers are properly installed!</translation>
    </message>
    <message>
        <source>A placa já tem a configuração deste registro. Nada foi gravado.</source>
        <translation>The board already has the settings of this record. Nothing was written.</translation>
    </message>
    <message>
        <source>Conferida: a placa ficou com a configuração do registro.</source>
        <translation>Verified: the board kept the settings of the record.</translation>
    </message>
    <message>
        <source>A placa não ficou com a configuração do registro; difere em:
</source>
        <translation>The board did not keep the settings of the record; it differs in:
</translation>
    </message>
    <message>
        <source>O registro não pôde ser lido como configuração, e nada foi gravado:
</source>
        <translation>The record could not be read as settings, and nothing was written:
</translation>
    </message>
    <message>
        <source>Valores fora dos limites da janela:
</source>
        <translation>Values outside the window&apos;s limits:
</translation>
    </message>
    <message>
        <source>A senha DTMF deve ser de 4 números!</source>
        <translation>The DTMF password must be 4 digits!</translation>
    </message>
    <message>
        <source>Gravar assim mesmo?</source>
        <translation>Write all the same?</translation>
    </message>
    <message>
        <source>Não foi possível guardar uma cópia da configuração que a placa tinha.
</source>
        <translation>A copy of the settings the board held could not be kept.
</translation>
    </message>
    <message>
        <source>
Gravar na placa assim mesmo?</source>
        <translation>
Write to the board all the same?</translation>
    </message>
    <message>
        <source>As configurações da janela foram substituídas pelas da placa.
</source>
        <translation>The window&apos;s settings were replaced by the board&apos;s.
</translation>
    </message>
    <message>
        <source>Manter as da placa</source>
        <translation>Keep the board&apos;s</translation>
    </message>
    <message>
        <source>Voltar às da janela</source>
        <translation>Back to the window&apos;s</translation>
    </message>
    <message>
        <source>A placa difere do registro em:
</source>
        <translation>The board differs from the record in:
</translation>
    </message>
    <message>
        <source>

Gravar o registro na placa?</source>
        <translation>

Write the record to the board?</translation>
    </message>
    <message>
        <source>A placa conectada tem o indicativo &quot;%1&quot;, mas o histórico de %2 espera &quot;%3&quot;: o endereço pode levar à placa de outra repetidora.

Gravar nesta placa assim mesmo?</source>
        <translation>The connected board has the callsign &quot;%1&quot;, but the history of %2 expects &quot;%3&quot;: the address may lead to the board of another repeater.

Write to this board all the same?</translation>
    </message>
    <message>
        <source>

Impressão digital SHA-256 do certificado:
%1
%2

</source>
        <translation>

SHA-256 fingerprint of the certificate:
%1
%2

</translation>
    </message>
    <message>
        <source>

Confira a impressão digital com quem cuida do servidor antes de responder. Com &quot;Sim&quot;, este computador passa a confiar neste certificado para %1 e conecta.

Confiar neste servidor?</source>
        <translation>

Check the fingerprint with whoever looks after the server before answering. With &quot;Yes&quot;, this computer will trust this certificate for %1 and connect.

Trust this server?</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Clique em OK para continuar ou em Encerrar para fechar o programa.</source>
        <translation>Click OK to go on, or Quit to close the program.</translation>
    </message>
    <message>
        <source>Encerrar</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>IdentityWords</name>
    <message>
        <source>chave</source>
        <translation>key</translation>
    </message>
    <message>
        <source>certificado</source>
        <translation>certificate</translation>
    </message>
    <message>
        <source>versão</source>
        <translation>version</translation>
    </message>
    <message>
        <source>número de série</source>
        <translation>serial number</translation>
    </message>
    <message>
        <source>validade</source>
        <translation>validity</translation>
    </message>
    <message>
        <source>chave pública</source>
        <translation>public key</translation>
    </message>
    <message>
        <source>nome</source>
        <translation>name</translation>
    </message>
    <message>
        <source>emissor</source>
        <translation>issuer</translation>
    </message>
    <message>
        <source>extensão</source>
        <translation>extension</translation>
    </message>
    <message>
        <source>assinatura</source>
        <translation>signature</translation>
    </message>
    <message>
        <source>PEM</source>
        <translation>PEM</translation>
    </message>
    <message>
        <source>a chave não pôde ser lida: não é uma chave privada em PEM sem senha.</source>
        <translation>the key could not be read: it is not a private key in PEM without a password.</translation>
    </message>
    <message>
        <source>Não foi possível criar o certificado deste computador (%1: %2).</source>
        <translation>This computer&apos;s certificate could not be created (%1: %2).</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; não existe.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>A chave deste computador pode ser lida por outros usuários e não será usada: &quot;%1&quot;.
Deixe-a só para você com:
  %2</source>
        <translation>This computer&apos;s key can be read by other users and will not be used: &quot;%1&quot;.
Make it yours alone with:
  %2</translation>
    </message>
    <message>
        <source>O certificado deste computador não existe, e não pode ser feito de novo para a chave &quot;%1&quot;: %2
A chave não foi alterada.</source>
        <translation>This computer&apos;s certificate does not exist, and cannot be made again for the key &quot;%1&quot;: %2
The key was not changed.</translation>
    </message>
    <message>
        <source>A chave &quot;%1&quot; e o certificado &quot;%2&quot; deste computador não formam um par. Para fazer o certificado de novo para a chave, apague só o certificado; para criar um par novo, apague os dois arquivos (o certificado novo terá de ser permitido de novo em cada servidor).</source>
        <translation>This computer&apos;s key &quot;%1&quot; and certificate &quot;%2&quot; do not form a pair. To make the certificate again for the key, delete only the certificate; to create a new pair, delete both files (the new certificate will have to be allowed again on each server).</translation>
    </message>
    <message>
        <source>Outro programa está criando o certificado deste computador em &quot;%1&quot;; tente de novo.</source>
        <translation>Another program is creating this computer&apos;s certificate in &quot;%1&quot;; try again.</translation>
    </message>
    <message>
        <source>Para permitir este computador num servidor ser2net, no computador do servidor:
1. Crie a pasta do usuário &quot;%1&quot;:
   sudo mkdir -p %2
2. Grave o certificado, em PEM, num arquivo dessa pasta:
   %2/%3
3. Atualize o índice da pasta:
   sudo openssl rehash %2
A pasta /etc/ser2net/auth é o &quot;authdir&quot; do ser2net.yaml; se lá for outra, use a de lá.</source>
        <translation>To allow this computer on a ser2net server, on the server&apos;s computer:
1. Create the folder of the user &quot;%1&quot;:
   sudo mkdir -p %2
2. Save the certificate, in PEM, to a file in that folder:
   %2/%3
3. Update the folder&apos;s index:
   sudo openssl rehash %2
The folder /etc/ser2net/auth is the &quot;authdir&quot; of ser2net.yaml; if it is another one there, use that one.</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>Não foi possível guardar o idioma escolhido.</source>
        <translation>The chosen language could not be saved.</translation>
    </message>
    <message>
        <source>O novo idioma vale a partir da próxima vez que o programa for aberto.</source>
        <translation>The new language takes effect the next time the program is opened.</translation>
    </message>
</context>
<context>
    <name>LineWords</name>
    <message>
        <source>a conexão TCP</source>
        <translation>the TCP connection</translation>
    </message>
    <message>
        <source>o TLS (o servidor não completou a negociação)</source>
        <translation>TLS (the server did not complete the handshake)</translation>
    </message>
    <message>
        <source>a resposta do servidor depois do TLS</source>
        <translation>the server&apos;s answer after TLS</translation>
    </message>
    <message>
        <source>a negociação RFC 2217 da porta serial</source>
        <translation>the RFC 2217 negotiation of the serial port</translation>
    </message>
    <message>
        <source>Conecte-o de novo e pressione &quot;1. Conectar&quot;.</source>
        <translation>Plug it in again and press &quot;1. Connect&quot;.</translation>
    </message>
    <message>
        <source>Confira a impressão com quem cuida do servidor. Se for a mesma, confie nele com:
  zunro-cli confiar %1 --impressao %2</source>
        <translation>Check the fingerprint with whoever looks after the server. If it is the same, trust it with:
  zunro-cli confiar %1 --impressao %2</translation>
    </message>
    <message>
        <source>Se o certificado foi trocado de propósito, confira a impressão nova com quem cuida do servidor, esqueça a antiga com
  zunro-cli esquecer %1
(ou apague a linha &quot;%2&quot; de %3) e conecte de novo.</source>
        <translation>If the certificate was replaced on purpose, check the new fingerprint with whoever looks after the server, forget the old one with
  zunro-cli esquecer %1
(or delete the line &quot;%2&quot; from %3) and connect again.</translation>
    </message>
    <message>
        <source>Peça a quem cuida do servidor que o permita em allowed_certs do usuário &quot;%1&quot; (menu &quot;Placa&quot; &gt; &quot;Certificado deste computador...&quot;, ou zunro-cli certificado).</source>
        <translation>Ask whoever looks after the server to allow it in allowed_certs of the user &quot;%1&quot; (menu &quot;Board&quot; &gt; &quot;This computer&apos;s certificate...&quot;, or zunro-cli certificado).</translation>
    </message>
    <message>
        <source>Este programa exige TLS 1.2 ou 1.3, com troca de chaves efêmera (ECDHE ou DHE) e cifra autenticada (AES-GCM ou ChaCha20-Poly1305). Peça a quem cuida do servidor que o atualize ou ligue essas opções.</source>
        <translation>This program requires TLS 1.2 or 1.3, with ephemeral key exchange (ECDHE or DHE) and authenticated encryption (AES-GCM or ChaCha20-Poly1305). Ask whoever looks after the server to update it or turn those options on.</translation>
    </message>
    <message>
        <source>A etapa que ficou sem resposta foi %1. Se o enlace até o servidor é lento (rádio, 4G, satélite), dê mais tempo a cada etapa com zunro-cli --prazo SEGUNDOS (veja Placas remotas).</source>
        <translation>The step that got no answer was %1. If the link to the server is slow (radio, 4G, satellite), give each step more time with zunro-cli --prazo SECONDS (see the Placas remotas guide).</translation>
    </message>
    <message>
        <source>Um servidor serial pode estar enviando um banner antes dela: veja Placas remotas.</source>
        <translation>A serial server may be sending a banner before them: see the Placas remotas guide.</translation>
    </message>
    <message>
        <source>o programa ficou sem descritores de arquivo (o limite de arquivos abertos, ulimit -n); nenhum outro programa está usando a porta. Aumente o limite ou abra menos placas ao mesmo tempo.</source>
        <translation>the program ran out of file descriptors (the limit of open files, ulimit -n); no other program is using the port. Raise the limit or open fewer boards at the same time.</translation>
    </message>
    <message>
        <source>falta o esquema</source>
        <translation>the scheme is missing</translation>
    </message>
    <message>
        <source>esquema &quot;%1&quot; desconhecido</source>
        <translation>unknown scheme &quot;%1&quot;</translation>
    </message>
    <message>
        <source>falta o &quot;]&quot; do endereço IPv6</source>
        <translation>the &quot;]&quot; of the IPv6 address is missing</translation>
    </message>
    <message>
        <source>falta a porta</source>
        <translation>the port is missing</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um endereço IPv6</source>
        <translation>&quot;%1&quot; is not an IPv6 address</translation>
    </message>
    <message>
        <source>falta o host</source>
        <translation>the host is missing</translation>
    </message>
    <message>
        <source>um endereço IPv6 vai entre colchetes, como [::1]</source>
        <translation>an IPv6 address goes in brackets, as in [::1]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um endereço IPv4</source>
        <translation>&quot;%1&quot; is not an IPv4 address</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nome de host</source>
        <translation>&quot;%1&quot; is not a host name</translation>
    </message>
    <message>
        <source>a porta &quot;%1&quot; não é um número de 1 a 65535</source>
        <translation>the port &quot;%1&quot; is not a number from 1 to 65535</translation>
    </message>
    <message>
        <source>endereço de rede malformado: %1. Use socket://HOST:PORTA ou rfc2217://HOST:PORTA (com TLS: socket+tls:// ou rfc2217+tls://).</source>
        <translation>malformed network address: %1. Use socket://HOST:PORT or rfc2217://HOST:PORT (with TLS: socket+tls:// or rfc2217+tls://).</translation>
    </message>
    <message>
        <source>conexão recusada. Confira o endereço e a porta, e se o ser2net está rodando.</source>
        <translation>connection refused. Check the address and the port, and that ser2net is running.</translation>
    </message>
    <message>
        <source>servidor não encontrado. Confira o nome do host.</source>
        <translation>server not found. Check the host name.</translation>
    </message>
    <message>
        <source>tempo esgotado, o servidor não respondeu.</source>
        <translation>timed out, the server did not answer.</translation>
    </message>
    <message>
        <source>o servidor encerrou a conexão.</source>
        <translation>the server closed the connection.</translation>
    </message>
    <message>
        <source>falha de rede (%1).</source>
        <translation>network failure (%1).</translation>
    </message>
    <message>
        <source>falha de conexão (%1).</source>
        <translation>connection failure (%1).</translation>
    </message>
    <message>
        <source>ATENÇÃO: o servidor %1, em que este computador confia, não respondeu em TLS, como se a porta fosse de TCP simples. Alguém pode estar no meio da conexão, ou a porta do servidor mudou. A conexão foi recusada. Confira com quem cuida do servidor antes de conectar de novo; não conecte a ele sem TLS.</source>
        <translation>WARNING: the server %1, which this computer trusts, did not answer in TLS, as if the port were plain TCP. Someone may be in the middle of the connection, or the server&apos;s port changed. The connection was refused. Check with whoever looks after the server before connecting again; do not connect to it without TLS.</translation>
    </message>
    <message>
        <source>o sistema não deu permissão para abrir a porta. Inclua seu usuário no grupo dialout com o comando sudo usermod -aG dialout $USER, depois saia da sessão e entre de novo.</source>
        <translation>the system did not give permission to open the port. Add your user to the dialout group with the command sudo usermod -aG dialout $USER, then log out and log in again.</translation>
    </message>
    <message>
        <source>a porta está em uso por outro programa. Feche esse programa e tente de novo.</source>
        <translation>the port is in use by another program. Close that program and try again.</translation>
    </message>
    <message>
        <source>%1 (processo %2)</source>
        <translation>%1 (process %2)</translation>
    </message>
    <message>
        <source>a porta está em uso por outro programa: %1. Feche esse programa e tente de novo.</source>
        <translation>the port is in use by another program: %1. Close that program and try again.</translation>
    </message>
    <message>
        <source>a porta não existe mais; o adaptador foi desconectado.</source>
        <translation>the port no longer exists; the adapter was unplugged.</translation>
    </message>
    <message>
        <source>erro desconhecido.</source>
        <translation>unknown error.</translation>
    </message>
    <message>
        <source>a porta deixou de responder: o cabo ou o adaptador pode ter sido desconectado.</source>
        <translation>the port stopped answering: the cable or the adapter may have been unplugged.</translation>
    </message>
    <message>
        <source>o servidor encerrou a conexão sem responder ao telnet. Se a porta usa TLS, use rfc2217+tls://.</source>
        <translation>the server closed the connection without answering telnet. If the port uses TLS, use rfc2217+tls://.</translation>
    </message>
    <message>
        <source>o servidor encerrou a conexão depois de enviar: &quot;%1&quot;</source>
        <translation>the server closed the connection after sending: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>o servidor enviou dados demais sem preparar a porta serial. Confira se ele fala RFC 2217 (telnet) ou use socket://.</source>
        <translation>the server sent too much data without setting up the serial port. Check that it speaks RFC 2217 (telnet) or use socket://.</translation>
    </message>
    <message>
        <source>o servidor não está recebendo o que lhe é enviado.</source>
        <translation>the server is not receiving what is sent to it.</translation>
    </message>
    <message>
        <source>o servidor não aceita o controle da porta serial (RFC 2217). Use socket:// ou configure o ser2net com telnet(rfc2217).</source>
        <translation>the server does not accept control of the serial port (RFC 2217). Use socket:// or set up ser2net with telnet(rfc2217).</translation>
    </message>
    <message>
        <source>o servidor não aplicou 9600 8N1 sem controle de fluxo.</source>
        <translation>the server did not apply 9600 8N1 without flow control.</translation>
    </message>
    <message>
        <source>o servidor aceitou a conexão, mas não respondeu ao TLS. A porta pode ser de TCP simples: use socket:// ou rfc2217://.</source>
        <translation>the server accepted the connection, but did not answer TLS. The port may be plain TCP: use socket:// or rfc2217://.</translation>
    </message>
    <message>
        <source>o servidor aceitou a conexão, mas não concluiu a negociação RFC 2217.</source>
        <translation>the server accepted the connection, but did not finish the RFC 2217 negotiation.</translation>
    </message>
    <message>
        <source>o servidor falou antes do TLS, como faz uma porta de TCP simples. Use socket:// ou rfc2217:// (sem +tls), ou ligue o TLS no servidor. Nada foi enviado a ele.</source>
        <translation>the server spoke before TLS, as a plain TCP port does. Use socket:// or rfc2217:// (without +tls), or turn TLS on at the server. Nothing was sent to it.</translation>
    </message>
    <message>
        <source>Nada foi enviado a ele.</source>
        <translation>Nothing was sent to it.</translation>
    </message>
    <message>
        <source>ATENÇÃO: o certificado do servidor %1 mudou! Alguém pode estar no meio da conexão, passando-se pelo servidor. A conexão foi recusada.
Impressão digital confiada: %2
Impressão digital apresentada: %3</source>
        <translation>WARNING: the certificate of the server %1 changed! Someone may be in the middle of the connection, posing as the server. The connection was refused.
Trusted fingerprint: %2
Presented fingerprint: %3</translation>
    </message>
    <message>
        <source>o servidor recusou o TLS (%1).</source>
        <translation>the server refused TLS (%1).</translation>
    </message>
    <message>
        <source>a porta não respondeu em TLS: parece ser de TCP simples. Use socket:// ou rfc2217:// (sem +tls), ou ligue o TLS no servidor.</source>
        <translation>the port did not answer in TLS: it seems to be plain TCP. Use socket:// or rfc2217:// (without +tls), or turn TLS on at the server.</translation>
    </message>
    <message>
        <source>o servidor recusou o certificado deste computador.</source>
        <translation>the server refused this computer&apos;s certificate.</translation>
    </message>
    <message>
        <source>Porta %1: %2</source>
        <translation>Port %1: %2</translation>
    </message>
</context>
<context>
    <name>LogView</name>
    <message>
        <source>&amp;Limpar</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>&amp;Salvar como...</source>
        <translation>&amp;Save as...</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>NetworkAddressDialog</name>
    <message>
        <source>Conectar pela rede</source>
        <translation>Connect over the network</translation>
    </message>
    <message>
        <source>Endereço da placa no servidor serial (ser2net):</source>
        <translation>The board&apos;s address on the serial server (ser2net):</translation>
    </message>
    <message>
        <source>rfc2217://repetidora.exemplo:2217 ou socket://192.168.0.10:2000</source>
        <translation>rfc2217://repeater.example:2217 or socket://192.168.0.10:2000</translation>
    </message>
    <message>
        <source>rfc2217:// ajusta a porta remota para 9600 8N1 (RFC 2217);
socket:// passa os bytes como estão (TCP puro);
rfc2217+tls:// e socket+tls://: o mesmo, dentro de TLS.</source>
        <translation>rfc2217:// sets the remote port to 9600 8N1 (RFC 2217);
socket:// passes the bytes as they are (plain TCP);
rfc2217+tls:// and socket+tls://: the same, inside TLS.</translation>
    </message>
    <message>
        <source>Conectar</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>SettingValues</name>
    <message>
        <source>%1 deve ter exatamente %2 algarismos: %3</source>
        <translation>%1 must have exactly %2 digits: %3</translation>
    </message>
    <message>
        <source>%1 aceita só algarismos: %2</source>
        <translation>%1 accepts digits only: %2</translation>
    </message>
    <message>
        <source>%1 aceita até %2 %3: %4</source>
        <translation>%1 accepts up to %2 %3: %4</translation>
    </message>
    <message>
        <source>algarismos</source>
        <translation>digits</translation>
    </message>
    <message>
        <source>caracteres</source>
        <translation>characters</translation>
    </message>
    <message>
        <source>%1 ocupa mais de %2 bytes (letras acentuadas ocupam dois): %3</source>
        <translation>%1 takes more than %2 bytes (accented letters take two): %3</translation>
    </message>
    <message>
        <source>%1 não aceita caracteres de controle</source>
        <translation>%1 does not accept control characters</translation>
    </message>
    <message>
        <source>valor fora dos limites para %1: %2 (de %3 a %4)</source>
        <translation>value outside the limits for %1: %2 (from %3 to %4)</translation>
    </message>
    <message>
        <source>Esperado campo=valor: %1.</source>
        <translation>Expected campo=valor: %1.</translation>
    </message>
    <message>
        <source>Campo desconhecido: %1. Os campos são: %2.</source>
        <translation>Unknown field: %1. The fields are: %2.</translation>
    </message>
    <message>
        <source>Valor inválido para %1: %2 (use 0, 1, sim ou não).</source>
        <translation>Invalid value for %1: %2 (use 0, 1, sim or não).</translation>
    </message>
    <message>
        <source>Valor inválido para %1: %2 (de %3 a %4).</source>
        <translation>Invalid value for %1: %2 (from %3 to %4).</translation>
    </message>
    <message>
        <source>Use --aceitar-indicativo para aceitá-lo assim mesmo.</source>
        <translation>Use --aceitar-indicativo to accept it all the same.</translation>
    </message>
</context>
<context>
    <name>SettingsFiles</name>
    <message>
        <source>Selecione um arquivo de configuração existente</source>
        <translation>Choose an existing configuration file</translation>
    </message>
    <message>
        <source>Arquivos de Configs (*.ro)</source>
        <translation>Configuration files (*.ro)</translation>
    </message>
    <message>
        <source>Controladora de Repetidora</source>
        <translation>Repeater Controller</translation>
    </message>
    <message>
        <source>Salvar arquivo de configuração</source>
        <translation>Save configuration file</translation>
    </message>
    <message>
        <source>Arquivo de Config (*.ro)</source>
        <translation>Configuration file (*.ro)</translation>
    </message>
    <message>
        <source>Salvar como...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt);;Todos os arquivos (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Arquivo carregado com sucesso!</source>
        <translation>File loaded successfully!</translation>
    </message>
    <message>
        <source>Configuraçoes Salvas em Arquivo!
</source>
        <translation>Settings Saved to File!
</translation>
    </message>
</context>
<context>
    <name>SiteEditDialog</name>
    <message>
        <source>Repetidora</source>
        <translation>Repeater</translation>
    </message>
    <message>
        <source>&amp;Nome:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>Letras, algarismos, &quot;.&quot;, &quot;_&quot; e &quot;-&quot;.</source>
        <translation>Letters, digits, &quot;.&quot;, &quot;_&quot; and &quot;-&quot;.</translation>
    </message>
    <message>
        <source>serra-145</source>
        <translation>serra-145</translation>
    </message>
    <message>
        <source>&amp;Endereço:</source>
        <translation>A&amp;ddress:</translation>
    </message>
    <message>
        <source>Uma porta serial (/dev/ttyUSB0, COM3) ou um endereço de rede (rfc2217://HOST:PORTA ou socket://HOST:PORTA).</source>
        <translation>A serial port (/dev/ttyUSB0, COM3) or a network address (rfc2217://HOST:PORT or socket://HOST:PORT).</translation>
    </message>
    <message>
        <source>O nome pode ter letras, algarismos, &quot;.&quot;, &quot;_&quot; e &quot;-&quot;. O endereço é uma porta serial (/dev/ttyUSB0, COM3) ou um endereço de rede (rfc2217://HOST:PORTA ou socket://HOST:PORTA).</source>
        <translation>The name may have letters, digits, &quot;.&quot;, &quot;_&quot; and &quot;-&quot;. The address is a serial port (/dev/ttyUSB0, COM3) or a network address (rfc2217://HOST:PORT or socket://HOST:PORT).</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>COM3 ou rfc2217://repetidora.exemplo:2217</source>
        <translation>COM3 or rfc2217://repeater.example:2217</translation>
    </message>
    <message>
        <source>/dev/ttyUSB0 ou rfc2217://repetidora.exemplo:2217</source>
        <translation>/dev/ttyUSB0 or rfc2217://repeater.example:2217</translation>
    </message>
    <message>
        <source>&amp;Prazo:</source>
        <translation>&amp;Timeout:</translation>
    </message>
    <message>
        <source>Quanto cada etapa de uma conexão de rede pode ficar sem resposta: dê mais a um enlace lento (rádio, 4G, satélite).</source>
        <translation>How long each step of a network connection may go without an answer: give more to a slow link (radio, 4G, satellite).</translation>
    </message>
    <message>
        <source>Quanto cada etapa de uma conexão de rede pode ficar sem resposta, em segundos; zero é o padrão.</source>
        <translation>How long each step of a network connection may go without an answer, in seconds; zero is the default.</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>padrão (%1 s)</source>
        <translation>default (%1 s)</translation>
    </message>
</context>
<context>
    <name>SiteHistoryDialog</name>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Pasta:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Registros</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Indicativo</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <source>&amp;Diferenças em relação ao registro anterior:</source>
        <translation>&amp;Differences from the record before:</translation>
    </message>
    <message>
        <source>&amp;Carregar na janela</source>
        <translation>&amp;Load into the window</translation>
    </message>
    <message>
        <source>&amp;Restaurar na placa</source>
        <translation>&amp;Restore to the board</translation>
    </message>
    <message>
        <source>Restaurar na placa</source>
        <translation>Restore to the board</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>gravação</source>
        <translation>write</translation>
    </message>
    <message>
        <source>enviada, não confirmada</source>
        <translation>sent, not confirmed</translation>
    </message>
    <message>
        <source>leitura</source>
        <translation>read</translation>
    </message>
    <message>
        <source>Histórico de %1</source>
        <translation>History of %1</translation>
    </message>
    <message>
        <source>Pasta: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>
Ignorado, por não ser um arquivo comum: %1</source>
        <translation>
Skipped, as it is not a regular file: %1</translation>
    </message>
    <message>
        <source>Nenhum registro desta repetidora ainda.</source>
        <translation>No record of this repeater yet.</translation>
    </message>
    <message>
        <source>Primeiro registro desta repetidora.</source>
        <translation>First record of this repeater.</translation>
    </message>
    <message>
        <source>antes</source>
        <translation>before</translation>
    </message>
    <message>
        <source>agora</source>
        <translation>now</translation>
    </message>
    <message>
        <source>Igual ao registro anterior (%1).</source>
        <translation>The same as the record before (%1).</translation>
    </message>
    <message>
        <source>Em relação ao registro anterior (%1):
</source>
        <translation>From the record before (%1):
</translation>
    </message>
    <message>
        <source>O registro %1 não é uma configuração: tem %2 bytes; são precisos %3. Nada foi gravado.</source>
        <translation>The record %1 is not a configuration: it has %2 bytes; %3 are needed. Nothing was written.</translation>
    </message>
</context>
<context>
    <name>SiteListWords</name>
    <message>
        <source>o prazo &quot;%1&quot; deve ser um número inteiro de segundos de %2 a %3 (sem &quot;prazo=&quot;, vale o padrão de %4).</source>
        <translation>the timeout &quot;%1&quot; must be a whole number of seconds from %2 to %3 (without &quot;prazo=&quot;, the default of %4 holds).</translation>
    </message>
</context>
<context>
    <name>SiteWords</name>
    <message>
        <source>igual à última gravação</source>
        <translation>same as the last write</translation>
    </message>
    <message>
        <source>mudou desde a última gravação</source>
        <translation>changed since the last write</translation>
    </message>
    <message>
        <source>sem gravação registrada</source>
        <translation>no recorded write</translation>
    </message>
    <message>
        <source>sem leitura</source>
        <translation>never read</translation>
    </message>
</context>
<context>
    <name>SitesDialog</name>
    <message>
        <source>Repetidoras</source>
        <translation>Repeaters</translation>
    </message>
    <message>
        <source>Lista de repetidoras:</source>
        <translation>Repeater list:</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Indicativo</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <source>Última leitura</source>
        <translation>Last read</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>State</translation>
    </message>
    <message>
        <source>&amp;Conectar</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>&amp;Adicionar...</source>
        <translation>&amp;Add...</translation>
    </message>
    <message>
        <source>&amp;Editar...</source>
        <translation>&amp;Edit...</translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>&amp;Ler todas</source>
        <translation>Rea&amp;d all</translation>
    </message>
    <message>
        <source>&amp;Histórico...</source>
        <translation>&amp;History...</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>Cl&amp;ose</translation>
    </message>
    <message>
        <source>linha %1 da lista: %2</source>
        <translation>line %1 of the list: %2</translation>
    </message>
    <message>
        <source>Lista de repetidoras: %1</source>
        <translation>Repeater list: %1</translation>
    </message>
    <message>
        <source>Linha %1 da lista: %2 Corrija o arquivo à mão.</source>
        <translation>Line %1 of the list: %2 Correct the file by hand.</translation>
    </message>
    <message>
        <source>Ignorado no histórico, por não ser um arquivo comum: %1</source>
        <translation>Skipped in the history, as it is not a regular file: %1</translation>
    </message>
    <message>
        <source>Adicionar repetidora</source>
        <translation>Add repeater</translation>
    </message>
    <message>
        <source>Editar repetidora</source>
        <translation>Edit repeater</translation>
    </message>
    <message>
        <source>Remover a repetidora &quot;%1&quot; da lista?
O histórico dela continua guardado em:
%2</source>
        <translation>Remove the repeater &quot;%1&quot; from the list?
Its history stays kept in:
%2</translation>
    </message>
    <message>
        <source>a repetidora &quot;%1&quot; não está mais na lista.</source>
        <translation>the repeater &quot;%1&quot; is no longer in the list.</translation>
    </message>
    <message>
        <source>conectada na janela: não lida</source>
        <translation>connected in the window: not read</translation>
    </message>
    <message>
        <source>aguardando...</source>
        <translation>waiting...</translation>
    </message>
    <message>
        <source>lendo...</source>
        <translation>reading...</translation>
    </message>
    <message>
        <source>não foi possível ler: %1</source>
        <translation>could not read: %1</translation>
    </message>
    <message>
        <source>histórico ilegível</source>
        <translation>history unreadable</translation>
    </message>
</context>
<context>
    <name>SpinButton</name>
    <message>
        <source>Aumentar</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Diminuir</source>
        <translation>Decrease</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Porta Serial</source>
        <translation>Serial Port</translation>
    </message>
    <message>
        <source>Selecione a Porta da Placa:</source>
        <translation>Choose the Board&apos;s Port:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmPrincipal</name>
    <message>
        <source>Controladora de Repetidora Modelo NORVEK - ZUNRO</source>
        <translation>NORVEK Repeater Controller - ZUNRO</translation>
    </message>
    <message>
        <source>Configuração da Controladora de Repetidora Modelo NORVEK </source>
        <translation>NORVEK Repeater Controller Settings </translation>
    </message>
    <message>
        <source>Abre a porta da placa e lê a configuração dela.</source>
        <translation>Opens the board&apos;s port and reads its settings.</translation>
    </message>
    <message>
        <source>1. Conectar</source>
        <translation>1. Connect</translation>
    </message>
    <message>
        <source>Abre um arquivo de configuração (.ro). Atalho: Ctrl+O.</source>
        <translation>Opens a configuration file (.ro). Shortcut: Ctrl+O.</translation>
    </message>
    <message>
        <source>Carregar de Arquivo</source>
        <translation>Load from File</translation>
    </message>
    <message>
        <source>Salva a configuração da janela em um arquivo (.ro). Atalho: Ctrl+S.</source>
        <translation>Saves the window&apos;s settings to a file (.ro). Shortcut: Ctrl+S.</translation>
    </message>
    <message>
        <source>Salvar em Arquivo</source>
        <translation>Save to File</translation>
    </message>
    <message>
        <source>DEBUG SERIAL:</source>
        <translation>SERIAL DEBUG:</translation>
    </message>
    <message>
        <source>Lendo dados ...</source>
        <translation>Reading data ...</translation>
    </message>
    <message>
        <source> 2. Beacon CW </source>
        <translation> 2. CW Beacon </translation>
    </message>
    <message>
        <source>Ativar Beacon</source>
        <translation>Beacon On</translation>
    </message>
    <message>
        <source>Indicativo</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <source>Indicativo que o beacon transmite em CW, até 10 caracteres.</source>
        <translation>Callsign that the beacon sends in CW, up to 10 characters.</translation>
    </message>
    <message>
        <source>Intervalo mins</source>
        <translation>Interval mins</translation>
    </message>
    <message>
        <source>Minutos entre as transmissões do beacon, de 3 a 30. As setas para cima e para baixo mudam o valor.</source>
        <translation>Minutes between the beacon&apos;s transmissions, 3 to 30. The up and down arrows change the value.</translation>
    </message>
    <message>
        <source> 3. Beep Cortesia </source>
        <translation> 3. Courtesy Beep </translation>
    </message>
    <message>
        <source>Beep que a repetidora toca ao fim de cada câmbio; Sem Beep desliga.</source>
        <translation>Beep that the repeater plays at the end of each over; the first choice, no beep, turns it off.</translation>
    </message>
    <message>
        <source>3. Beep Cortesia</source>
        <translation>3. Courtesy Beep</translation>
    </message>
    <message>
        <source>Toca na placa o beep de cortesia escolhido.</source>
        <translation>Plays the chosen courtesy beep on the board.</translation>
    </message>
    <message>
        <source>tocar</source>
        <translation>play</translation>
    </message>
    <message>
        <source>Tudo o que a placa envia, com as marcas do programa. As setas percorrem as linhas. Shift+F10 abre o menu: Copiar, Selecionar tudo, Limpar e Salvar como...</source>
        <translation>Everything the board sends, with the program&apos;s marks. The arrows move through the lines. Shift+F10 opens the menu: Copy, Select All, Clear and Save as...</translation>
    </message>
    <message>
        <source>DEBUG SERIAL</source>
        <translation>SERIAL DEBUG</translation>
    </message>
    <message>
        <source> 4. Remoto via DTMF </source>
        <translation> 4. DTMF Remote </translation>
    </message>
    <message>
        <source>Senha Controle Remoto:</source>
        <translation>Remote Password:</translation>
    </message>
    <message>
        <source>Senha do controle remoto da repetidora por DTMF; deve ser de 4 números.</source>
        <translation>Password of the repeater&apos;s DTMF remote control; it must be 4 digits.</translation>
    </message>
    <message>
        <source>deve ser de 4 números</source>
        <translation>must be 4 digits</translation>
    </message>
    <message>
        <source> 5. Funcionamento da Repetidora </source>
        <translation> 5. Repeater Operation </translation>
    </message>
    <message>
        <source>COR do Rádio RX da Repetidora</source>
        <translation>Repeater&apos;s RX Radio COR</translation>
    </message>
    <message>
        <source>Como o rádio RX da repetidora indica que recebe sinal.</source>
        <translation>How the repeater&apos;s RX radio signals that it receives.</translation>
    </message>
    <message>
        <source>COR do Rádio LINK</source>
        <translation>LINK Radio COR</translation>
    </message>
    <message>
        <source>Como o rádio LINK indica que recebe sinal.</source>
        <translation>How the LINK radio signals that it receives.</translation>
    </message>
    <message>
        <source>Tempo MAX de TX</source>
        <translation>MAX TX Time</translation>
    </message>
    <message>
        <source>Minutos, de 1 a 9. As setas para cima e para baixo mudam o valor.</source>
        <translation>Minutes, 1 to 9. The up and down arrows change the value.</translation>
    </message>
    <message>
        <source>minutos</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Tolerância p/ Beep (ms)</source>
        <translation>Beep Tolerance (ms)</translation>
    </message>
    <message>
        <source>Milissegundos, de 0 a 9999.</source>
        <translation>Milliseconds, 0 to 9999.</translation>
    </message>
    <message>
        <source>Cooler:</source>
        <translation>Cooler:</translation>
    </message>
    <message>
        <source>Segundos que o cooler fica ligado, de 0 a 999; 0 = ligado direto. As setas para cima e para baixo mudam o valor.</source>
        <translation>Seconds the cooler stays on, 0 to 999; 0 = always on. The up and down arrows change the value.</translation>
    </message>
    <message>
        <source>segundos (0 = ligado direto)</source>
        <translation>seconds (0 = always on)</translation>
    </message>
    <message>
        <source>Beep e CW no Link</source>
        <translation>Beep and CW on Link</translation>
    </message>
    <message>
        <source>Beep Rotativo</source>
        <translation>Rotating Beep</translation>
    </message>
    <message>
        <source>Repetidor Desabilitado</source>
        <translation>Repeater Disabled</translation>
    </message>
    <message>
        <source>Grava na placa a configuração da janela.</source>
        <translation>Writes the window&apos;s settings to the board.</translation>
    </message>
    <message>
        <source>6. Gravar Novas Configs Na Placa</source>
        <translation>6. Write New Settings to Board</translation>
    </message>
    <message>
        <source>Abre o site do fabricante no navegador.</source>
        <translation>Opens the maker&apos;s web site in the browser.</translation>
    </message>
    <message>
        <source>Configurações da Placa</source>
        <translation>Board Settings</translation>
    </message>
    <message>
        <source>&amp;Placa</source>
        <translation>&amp;Board</translation>
    </message>
    <message>
        <source>&amp;Idioma</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Abrir cópias da placa...</source>
        <translation>&amp;Open board copies...</translation>
    </message>
    <message>
        <source>&amp;Desconectar</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>Con&amp;ferir a placa</source>
        <translation>&amp;Verify the board</translation>
    </message>
    <message>
        <source>&amp;Conectar pela rede...</source>
        <translation>&amp;Connect over the network...</translation>
    </message>
    <message>
        <source>&amp;Repetidoras...</source>
        <translation>&amp;Repeaters...</translation>
    </message>
    <message>
        <source>Cer&amp;tificado deste computador...</source>
        <translation>This computer&apos;s cer&amp;tificate...</translation>
    </message>
    <message>
        <source>&amp;Seguir o sistema</source>
        <translation>&amp;Follow the system</translation>
    </message>
    <message>
        <source>Sobre</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Desconectar</source>
        <translation>Disconnect</translation>
    </message>
</context>
<context>
    <name>TfrmSobre</name>
    <message>
        <source>Sobre</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Software livre: licença GPL-3.0-or-later</source>
        <translation>Free software: licence GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>Versão %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Placa Controladora Modelo %1</source>
        <translation>Controller Board Model %1</translation>
    </message>
    <message>
        <source>desenvolvida por %1</source>
        <translation>developed by %1</translation>
    </message>
    <message>
        <source>de %1, indicativo radioamador</source>
        <translation>of %1, amateur radio callsign</translation>
    </message>
    <message>
        <source>%1. Para mais informações ou contato</source>
        <translation>%1. For more information or contact</translation>
    </message>
    <message>
        <source>acesse o website %1</source>
        <translation>visit the website %1</translation>
    </message>
    <message>
        <source>DEUS SEJA LOUVADO!</source>
        <translation>PRAISE BE TO GOD!</translation>
    </message>
</context>
<context>
    <name>TrustVerbs</name>
    <message>
        <source>Servidor %1 confiado.</source>
        <translation>Server %1 trusted.</translation>
    </message>
</context>
<context>
    <name>TrustWords</name>
    <message>
        <source>este computador ainda não conhece o servidor %1, e nenhuma autoridade do sistema garante o certificado dele.</source>
        <translation>this computer does not know the server %1 yet, and no system authority vouches for its certificate.</translation>
    </message>
    <message>
        <source>Impressão digital SHA-256: %1</source>
        <translation>SHA-256 fingerprint: %1</translation>
    </message>
    <message>
        <source>Nome no certificado (escrito pelo servidor): %1
Validade: %2%3</source>
        <translation>Name in the certificate (written by the server): %1
Validity: %2%3</translation>
    </message>
    <message>
        <source> (vencido)</source>
        <translation> (expired)</translation>
    </message>
    <message>
        <source>de %1 a %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>A conexão segue, pois é o certificado confiado; peça a quem cuida do servidor que o renove.</source>
        <translation>The connection goes on, as it is the trusted certificate; ask whoever looks after the server to renew it.</translation>
    </message>
</context>
<context>
    <name>WriteWords</name>
    <message>
        <source>O indicativo &quot;%1&quot; tem caracteres que o beacon CW não transmite: %2.</source>
        <translation>The callsign &quot;%1&quot; has characters that the CW beacon does not send: %2.</translation>
    </message>
    <message>
        <source>Configuração enviada com sucesso para a placa controladora!</source>
        <translation>Settings sent successfully to the controller board!</translation>
    </message>
    <message>
        <source>Erro na formulação da String de Configuração:</source>
        <translation>Error building the Settings String:</translation>
    </message>
    <message>
        <source>A placa enviou uma configuração que não pôde ser lida:</source>
        <translation>The board sent settings that could not be read:</translation>
    </message>
</context>
</TS>
