// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/boardwords.h"

#include "config/visibletext.h"
#include "words/configwords.h"
#include "words/linewords.h"

// Builds the Portuguese messages for a board session that failed. The full message starts from the
// fault's kind: fault() picks the sentences, borrows the wording of line and conversion errors
// from LineWords and ConfigWords, and for some kinds appends what lost() and note() return. The
// short form takes the session's own failure value instead and shares no text with the long one.
// Nothing is stored between calls, so each result depends on its arguments and the translation in
// use.
QString BoardWords::portNotAccessible()
{
    return tr("Erro: Porta Serial não acessível!");
}

QString BoardWords::noCommunication(const QString &port)
{
    return tr("Sem comunicação com a controladora nesta porta serial!\n"
              "Verifique as conexões usb/serial, verifique se ela está ligada e verifique "
              "se a porta de conexão é a correta.\n"
              "Porta: %1")
        .arg(port);
}

// A board whose port another client of the server holds open does not greet
// a second one.
QString BoardWords::note(const BoardFault &fault)
{
    using Note = BoardFault::Note;
    // Each text returned here brings its own leading newline, and None gives an empty string, so
    // fault() can append the result without testing it.
    switch (fault.note) {
    case Note::None:
        return {};
    case Note::MisplacedDump:
        return QLatin1Char('\n') + tr("A configuração da placa chegou como linha %1.").arg(fault.dumpLine)
            + QLatin1Char(' ') + LineWords::advice({.kind = LineAdvice::Kind::BannerBeforeDump});
    // The received text is the only argument, so a "%1" inside it is not substituted again.
    case Note::Heard:
        return QLatin1Char('\n') + tr("O que chegou: \"%1\"").arg(visibleLine(fault.heard, 120));
    // TLS is suggested only here: once the server has answered, as in BoardSilent, only the second
    // connection is left to mention.
    case Note::ServerSilent:
        return QLatin1Char('\n')
            + tr("Nada chegou do servidor. Se a porta dele usa TLS, use socket+tls://; se outro programa está "
                 "conectado a essa porta do servidor, a placa não se apresenta a uma segunda conexão.");
    case Note::BoardSilent:
        return QLatin1Char('\n')
            + tr("O servidor respondeu, mas nada chegou da placa: se outro programa está conectado a essa porta "
                 "do servidor, a placa não se apresenta a uma segunda conexão.");
    }
    return {};
}

QString BoardWords::lost(const BoardFault &fault)
{
    QString message = tr("A conexão com a placa foi perdida (porta %1).").arg(fault.port);
    const QString why = LineWords::reason(fault.line);
    // An empty reason adds no newline, so the text never ends in a blank line before what fault()
    // appends.
    if (!why.isEmpty())
        message += QLatin1Char('\n') + why;
    return message;
}

QString BoardWords::fault(const BoardFault &fault)
{
    using Kind = BoardFault::Kind;
    const QChar newline = QLatin1Char('\n');
    switch (fault.kind) {
    case Kind::None:
        return {};
    // The fault is const, so a copy of its line takes the port that portReason() is to work with.
    case Kind::NotOpened: {
        LineFault line = fault.line;
        line.port = fault.port;
        return portNotAccessible() + newline + LineWords::portReason(line);
    }
    // Without a line fault only the silence can be told: 10 seconds on port COM3 gives "Porta
    // COM3: tempo esgotado, o servidor não respondeu em 10 segundos." Otherwise the reason follows
    // the time.
    case Kind::OpeningTimedOut: {
        const QString what = fault.line.isNone()
            ? tr("Porta %1: tempo esgotado, o servidor não respondeu em %2 segundos. Confira o endereço e a rede.")
                  .arg(fault.port)
                  .arg(fault.seconds)
            : tr("Porta %1: tempo esgotado em %2 segundos: %3")
                  .arg(fault.port)
                  .arg(fault.seconds)
                  .arg(LineWords::reason(fault.line));
        return portNotAccessible() + newline + what + newline
            + LineWords::advice({.kind = LineAdvice::Kind::StageTimedOut, .stage = fault.stage});
    }
    case Kind::NoDump:
        return noCommunication(fault.port) + note(fault);
    case Kind::Lost:
        return lost(fault) + note(fault);
    case Kind::LostWhileWriting:
        return lost(fault) + newline + tr("Os dados enviados não chegaram a sair para a placa.");
    // With stuck 20 and total 64 this reads "20 de 64 bytes": the first number is what stayed
    // behind, not what went out.
    case Kind::WriteStuck:
        return tr("Os dados não saíram para a placa: %1 de %2 bytes ficaram parados por %3 segundos.\n"
                  "Porta: %4")
            .arg(fault.stuck)
            .arg(fault.total)
            .arg(fault.seconds)
            .arg(fault.port);
    // The conversion may be absent, so it is tested before being dereferenced; without it the
    // message is empty.
    case Kind::DumpRefused:
        return fault.conversion ? ConfigWords::conversion(*fault.conversion) : QString();
    case Kind::PortNotOpen:
        return tr("Porta %1: a porta não está aberta.").arg(fault.port);
    }
    return {};
}

QString BoardWords::inFewWords(BoardSession::Failure failure)
{
    switch (failure) {
    case BoardSession::Failure::OpenFailed:
        return tr("porta não abre");
    case BoardSession::Failure::UnknownServer:
        return tr("servidor desconhecido");
    case BoardSession::Failure::TimedOut:
        return tr("sem resposta");
    case BoardSession::Failure::ConnectionLost:
    case BoardSession::Failure::WriteFailed:
        return tr("conexão perdida");
    case BoardSession::Failure::DumpRefused:
        return tr("configuração ilegível");
    }
    // A value with no case still gets a word, so the column is not left blank, whereas fault()
    // falls back to an empty string.
    return tr("falhou");
}
