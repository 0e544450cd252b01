// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/connectionwords.h"

#include "app/errorreport.h"
#include "app/messagebox.h"
#include "link/boardsession.h"
#include "link/fingerprint.h"
#include "words/boardwords.h"
#include "words/trustwords.h"
#include "words/writewords.h"

#include <QCoreApplication>
#include <QDateTime>

// The context of this file's words in the translations.
class ConnectionWords
{
    // Gives the class a static tr() that looks texts up under the class name, which is how the
    // free functions below translate. Renaming the class would cut them off from translations
    // stored under the old name.
    Q_DECLARE_TR_FUNCTIONS(ConnectionWords)
};

namespace {

// Adds no break between first and rest, so a caller's heading must end in its own newline: "em:\n"
// with "a" and "b" gives "em:", "a" and "b" on three lines. An empty rest leaves the heading
// alone.
QString lines(const QString &first, const QStringList &rest)
{
    return first + rest.join(QLatin1Char('\n'));
}

} // namespace

QString noteText(ConnectionController::Note note, const QString &name, const QString &fact)
{
    using Note = ConnectionController::Note;
    switch (note) {
    case Note::Closed:
        // The two-argument arg() fills both places in one pass, so a name that itself holds "%2"
        // is kept as it is; chained calls would put the fact inside it.
        return ConnectionWords::tr("Porta fechada: %1 (%2)").arg(name, fact);
    case Note::Opened:
        return ConnectionWords::tr("Porta aberta: %1").arg(name);
    case Note::OpenedToVerify:
        return ConnectionWords::tr("Porta aberta de novo para conferir: %1").arg(name);
    case Note::CertificateExpired:
        return ConnectionWords::tr("Atenção: o certificado do servidor venceu em %1.")
                   .arg(fact)
            + QLatin1Char(' ') + TrustWords::expiredGoesOn();
    case Note::Retrying:
        return ConnectionWords::tr("Porta fechada: %1 (a placa não se apresentou; abrindo de novo)").arg(name);
    case Note::BeepSent:
        return ConnectionWords::tr("Beep enviado: ") + fact;
    case Note::WriteSent:
        return ConnectionWords::tr("Gravação enviada: ") + fact;
    }
    // Reached only by a value outside the enumerators, since each case returns. With no default
    // label, the compiler can warn when a new Note lacks its case.
    return fact;
}

// Words only the log line: the session's own message reaches the user separately, through
// tellNews(). The first two cases say that the port never opened, the others that an open one was
// closed. A failure without a case here yields the bare name.
QString failureNote(BoardSession::Failure failure, const QString &name)
{
    using Failure = BoardSession::Failure;
    switch (failure) {
    case Failure::OpenFailed:
        return ConnectionWords::tr("Porta não abriu: %1").arg(name);
    case Failure::UnknownServer:
        return ConnectionWords::tr("Porta não abriu: %1 (servidor desconhecido)").arg(name);
    case Failure::TimedOut:
        return ConnectionWords::tr("Porta fechada: %1 (tempo esgotado, sem a configuração da placa)").arg(name);
    case Failure::ConnectionLost:
        return ConnectionWords::tr("Porta fechada: %1 (conexão perdida)").arg(name);
    case Failure::WriteFailed:
        return ConnectionWords::tr("Porta fechada: %1 (os dados enviados não saíram)").arg(name);
    case Failure::DumpRefused:
        return ConnectionWords::tr("Porta fechada: %1 (a configuração enviada pela placa não pôde ser lida)").arg(name);
    }
    return name;
}

QString stampedMark(const QString &text)
{
    // The text goes in by the same pass as the time, so a "%1" within it, as bytes shown as text
    // may have, is not replaced.
    return QStringLiteral("[%1] %2").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                         text);
}

// Reads the facts by position, in the order given beside each News enumerator; whoever emits
// told() must keep that order, as nothing here checks it.
void tellNews(ConnectionController::News news, const QStringList &facts)
{
    using News = ConnectionController::News;
    // value() gives an empty text past the end of the list, where at() would need the index to
    // exist. News that carries no facts, such as Written, can therefore pass through here.
    const QString first = facts.value(0);
    switch (news) {
    case News::BytesDiscarded:
        ShowMessage(ConnectionWords::tr("%1 bytes enviados à placa não chegaram a sair e foram descartados.\nPorta: %2")
                        .arg(first, facts.value(1)));
        return;
    case News::SessionFailed:
    case News::NoDump:
        ShowMessage(first);
        return;
    case News::DumpUnreadable:
        // Unlike the other news, this box also offers to end the program, so the call may not
        // return.
        ErrorReport::show(first);
        return;
    case News::VerifyUnreadable:
        ShowMessage(WriteWords::unreadableDump() + QLatin1Char('\n') + first);
        return;
    case News::BoardChanged:
        // The first fact is the time for the heading and mid(1) leaves the differences: from
        // "when", "a", "b" the heading takes "when" and the list shows "a" and "b".
        ShowMessage(lines(ConnectionWords::tr("A placa mudou desde a última gravação (%1):\n").arg(first), facts.mid(1)));
        return;
    case News::HistoryUnreadable:
        ShowMessage(ConnectionWords::tr("O histórico de %1 não pôde ser lido:\n").arg(first) + facts.value(1));
        return;
    case News::ReadNotRecorded:
        ShowMessage(ConnectionWords::tr("A leitura não pôde ser registrada no histórico de %1:\n").arg(first)
                    + facts.value(1));
        return;
    case News::SameAsWindow:
        ShowMessage(ConnectionWords::tr("A placa tem a mesma configuração da janela."));
        return;
    case News::DiffersFromWindow:
        // Here the whole list is differences, with no leading fact to take off as BoardChanged
        // has.
        ShowMessage(lines(ConnectionWords::tr("A placa difere da janela em:\n"), facts));
        return;
    case News::PortNotAccessible:
        ShowMessage(BoardWords::portNotAccessible());
        return;
    case News::Written:
        ShowMessage(WriteWords::sent());
        return;
    case News::WriteNotRecorded:
        ShowMessage(ConnectionWords::tr("A gravação não pôde ser registrada no histórico de %1:\n").arg(first)
                    + facts.value(1)
                    + ConnectionWords::tr("\n\nA placa ficou com a configuração, mas sem esse registro \"Restaurar na "
                                     "placa\" não a desfaz, e o estado da repetidora não a considera."));
        return;
    case News::HistoryBusy:
        // toLongLong() gives 0 for "0", for an empty text and for one that is not a number, and
        // then no process is named. With "4321" the text " (PID 4321)" fills the second place, its
        // leading space included.
        ShowMessage(ConnectionWords::tr("O histórico de %1 está em uso por outro processo%2, que grava nesta placa. "
                                   "Nada foi gravado; tente de novo quando ele terminar.")
                        .arg(first, facts.value(1).toLongLong() > 0
                                        ? ConnectionWords::tr(" (PID %1)").arg(facts.value(1))
                                        : QString()));
        return;
    case News::NoPortFound:
        ShowMessage(ConnectionWords::tr("Não foi detectada comunicação com a placa controladora.\n"
                                   "Cheque as conexões, veja se a placa está ligada e se os drivers estão "
                                   "devidamente instalados!"));
        return;
    case News::AlreadyRestored:
        ShowMessage(ConnectionWords::tr("A placa já tem a configuração deste registro. Nada foi gravado."));
        return;
    case News::RestoreKept:
        ShowMessage(ConnectionWords::tr("Conferida: a placa ficou com a configuração do registro."));
        return;
    case News::RestoreNotKept:
        ShowMessage(lines(ConnectionWords::tr("A placa não ficou com a configuração do registro; difere em:\n"), facts));
        return;
    case News::RecordUnreadable:
        ShowMessage(ConnectionWords::tr("O registro não pôde ser lido como configuração, e nada foi gravado:\n") + first);
        return;
    }
}

// The facts differ by case: a list of lines for the ranges, none for the password, and a single
// text for the string length.
void tellSettingsNews(SettingsOrigin::News news, const QStringList &facts)
{
    using News = SettingsOrigin::News;
    switch (news) {
    case News::ValuesOutOfRange:
        ShowMessage(lines(ConnectionWords::tr("Valores fora dos limites da janela:\n"), facts));
        return;
    case News::PasswordLength:
        ShowMessage(ConnectionWords::tr("A senha DTMF deve ser de 4 números!"));
        return;
    case News::StringLength:
        ShowMessage(WriteWords::badString() + QLatin1Char('\n') + facts.value(0));
        return;
    }
}

QString connectionTitle(const QString &base, bool open, const QString &name)
{
    // The base must be the plain title: passing a title already returned from here would append a
    // second name to it.
    return open ? base + QStringLiteral(" — ") + name : base;
}

bool WindowQuestions::writeUnsendableCallsign(const QString &callsign, const QStringList &characters)
{
    return Perguntar(WriteWords::unsendableCallsign(callsign, characters) + QLatin1Char(' ')
                     + ConnectionWords::tr("Gravar assim mesmo?"));
}

bool WindowQuestions::writeWithoutCopy(const QString &why)
{
    return Perguntar(ConnectionWords::tr("Não foi possível guardar uma cópia da configuração que a placa tinha.\n") + why
                     + ConnectionWords::tr("\nGravar na placa assim mesmo?"));
}

bool WindowQuestions::keepBoardSettings(const QStringList &differences)
{
    // The answer is returned unchanged and true means keeping the board's settings, so the order
    // of the two captions matters: swapping them would turn the user's choice around.
    return Escolher(lines(ConnectionWords::tr("As configurações da janela foram substituídas pelas da placa.\n"),
                          differences),
                    ConnectionWords::tr("Manter as da placa"), ConnectionWords::tr("Voltar às da janela"));
}

bool WindowQuestions::restoreRecord(const QStringList &differences)
{
    // lines() ends without a newline, so the question brings its own two to stand apart from the
    // last difference.
    return Perguntar(lines(ConnectionWords::tr("A placa difere do registro em:\n"), differences)
                     + ConnectionWords::tr("\n\nGravar o registro na placa?"));
}

bool WindowQuestions::writeOverOtherBoard(const QString &site, const QString &found, const QString &expected)
{
    // The places follow the sentence, not the parameters: found, then site, then expected.
    // Changing the order of the arguments would name the wrong callsign to the user.
    return Perguntar(ConnectionWords::tr("A placa conectada tem o indicativo \"%1\", mas o histórico de %2 espera "
                                    "\"%3\": o endereço pode levar à placa de outra repetidora.\n\n"
                                    "Gravar nesta placa assim mesmo?")
                         .arg(found, site, expected));
}

// The fingerprint under its own caption, before anything the server wrote;
// the name it gives itself stays on one line of its own.
bool WindowQuestions::trustServer(const QString &server, const QSslCertificate &certificate)
{
    // The split below relies on 32 bytes written as two digits each with one separator between
    // them, 95 characters in all. left(47) takes 16 pairs with their 15 separators, index 47 is
    // the separator dropped at the line break, and mid(48) takes the other 16 pairs.
    const QString texto = fingerprintText(sha256Fingerprint(certificate));
    QString unknown = TrustWords::unknownServer(server);
    // The phrase opens the message here, so its first letter is raised. at(0) requires that the
    // phrase is not empty.
    unknown[0] = unknown.at(0).toUpper();
    // Each arg() is applied to its own piece before the pieces are joined, so a "%1" in the
    // certificate's lines is never taken for a place to fill.
    return Perguntar(
        unknown
        + ConnectionWords::tr("\n\nImpressão digital SHA-256 do certificado:\n%1\n%2\n\n")
              .arg(texto.left(47), texto.mid(48))
        + TrustWords::certificateLines(certificate)
        + ConnectionWords::tr("\n\nConfira a impressão digital com quem cuida do servidor antes de responder. Com "
                              "\"Sim\", este computador passa a confiar neste certificado para %1 e conecta.\n\n"
                              "Confiar neste servidor?")
              .arg(server));
}
