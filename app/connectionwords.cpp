// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/connectionwords.h"

#include "app/errorreport.h"
#include "app/messagebox.h"
#include "link/boardsession.h"
#include "link/fingerprint.h"

#include <QDateTime>

namespace {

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
        return QStringLiteral("Porta fechada: %1 (%2)").arg(name, fact);
    case Note::Opened:
        return QStringLiteral("Porta aberta: %1").arg(name);
    case Note::OpenedToVerify:
        return QStringLiteral("Porta aberta de novo para conferir: %1").arg(name);
    case Note::CertificateExpired:
        return QStringLiteral("Atenção: o certificado do servidor venceu em %1. A conexão segue, pois é o "
                              "certificado confiado; peça a quem cuida do servidor que o renove.")
            .arg(fact);
    case Note::Retrying:
        return QStringLiteral("Porta fechada: %1 (a placa não se apresentou; abrindo de novo)").arg(name);
    case Note::BeepSent:
        return QStringLiteral("Beep enviado: ") + fact;
    case Note::WriteSent:
        return QStringLiteral("Gravação enviada: ") + fact;
    }
    return fact;
}

QString failureNote(BoardSession::Failure failure, const QString &name)
{
    using Failure = BoardSession::Failure;
    switch (failure) {
    case Failure::OpenFailed:
        return QStringLiteral("Porta não abriu: %1").arg(name);
    case Failure::UnknownServer:
        return QStringLiteral("Porta não abriu: %1 (servidor desconhecido)").arg(name);
    case Failure::TimedOut:
        return QStringLiteral("Porta fechada: %1 (tempo esgotado, sem a configuração da placa)").arg(name);
    case Failure::ConnectionLost:
        return QStringLiteral("Porta fechada: %1 (conexão perdida)").arg(name);
    case Failure::WriteFailed:
        return QStringLiteral("Porta fechada: %1 (os dados enviados não saíram)").arg(name);
    case Failure::DumpRefused:
        return QStringLiteral("Porta fechada: %1 (a configuração enviada pela placa não pôde ser lida)").arg(name);
    }
    return name;
}

QString stampedMark(const QString &text)
{
    return QStringLiteral("[%1] %2").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                         text);
}

void tellNews(ConnectionController::News news, const QStringList &facts)
{
    using News = ConnectionController::News;
    const QString first = facts.value(0);
    switch (news) {
    case News::BytesDiscarded:
        ShowMessage(QStringLiteral("%1 bytes enviados à placa não chegaram a sair e foram descartados.\nPorta: %2")
                        .arg(first, facts.value(1)));
        return;
    case News::SessionFailed:
    case News::NoDump:
        ShowMessage(first);
        return;
    case News::DumpUnreadable:
        ErrorReport::show(first);
        return;
    case News::VerifyUnreadable:
        ShowMessage(QStringLiteral("A placa enviou uma configuração que não pôde ser lida:\n") + first);
        return;
    case News::BoardChanged:
        ShowMessage(lines(QStringLiteral("A placa mudou desde a última gravação (%1):\n").arg(first), facts.mid(1)));
        return;
    case News::HistoryUnreadable:
        ShowMessage(QStringLiteral("O histórico de %1 não pôde ser lido:\n").arg(first) + facts.value(1));
        return;
    case News::ReadNotRecorded:
        ShowMessage(QStringLiteral("A leitura não pôde ser registrada no histórico de %1:\n").arg(first)
                    + facts.value(1));
        return;
    case News::SameAsWindow:
        ShowMessage(QStringLiteral("A placa tem a mesma configuração da janela."));
        return;
    case News::DiffersFromWindow:
        ShowMessage(lines(QStringLiteral("A placa difere da janela em:\n"), facts));
        return;
    case News::PortNotAccessible:
        ShowMessage(portaNaoAcessivelMensagem());
        return;
    case News::Written:
        ShowMessage(QStringLiteral("Configuração enviada com sucesso para a placa controladora!"));
        return;
    case News::WriteNotRecorded:
        ShowMessage(QStringLiteral("A gravação não pôde ser registrada no histórico de %1:\n").arg(first)
                    + facts.value(1)
                    + QStringLiteral("\n\nA placa ficou com a configuração, mas sem esse registro \"Restaurar na "
                                     "placa\" não a desfaz, e o estado da repetidora não a considera."));
        return;
    case News::HistoryBusy:
        ShowMessage(QStringLiteral("O histórico de %1 está em uso por outro processo%2, que grava nesta placa. "
                                   "Nada foi gravado; tente de novo quando ele terminar.")
                        .arg(first, facts.value(1).toLongLong() > 0
                                        ? QStringLiteral(" (PID %1)").arg(facts.value(1))
                                        : QString()));
        return;
    case News::NoPortFound:
        ShowMessage(QStringLiteral("Não foi detectada comunicação com a placa controladora.\n"
                                   "Cheque as conexões, veja se a placa está ligada e se os drivers estão "
                                   "devidamente instalados!"));
        return;
    case News::AlreadyRestored:
        ShowMessage(QStringLiteral("A placa já tem a configuração deste registro. Nada foi gravado."));
        return;
    case News::RestoreKept:
        ShowMessage(QStringLiteral("Conferida: a placa ficou com a configuração do registro."));
        return;
    case News::RestoreNotKept:
        ShowMessage(lines(QStringLiteral("A placa não ficou com a configuração do registro; difere em:\n"), facts));
        return;
    case News::RecordUnreadable:
        ShowMessage(QStringLiteral("O registro não pôde ser lido como configuração, e nada foi gravado:\n") + first);
        return;
    }
}

void tellSettingsNews(SettingsOrigin::News news, const QStringList &facts)
{
    using News = SettingsOrigin::News;
    switch (news) {
    case News::ValuesOutOfRange:
        ShowMessage(lines(QStringLiteral("Valores fora dos limites da janela:\n"), facts));
        return;
    case News::PasswordLength:
        ShowMessage(QStringLiteral("A senha DTMF deve ser de 4 números!"));
        return;
    case News::StringLength:
        ShowMessage(QStringLiteral("Erro na formulação da String de Configuração:\n") + facts.value(0));
        return;
    }
}

QString connectionTitle(const QString &base, bool open, const QString &name)
{
    return open ? base + QStringLiteral(" — ") + name : base;
}

bool WindowQuestions::writeUnsendableCallsign(const QString &callsign, const QStringList &characters)
{
    return Perguntar(QStringLiteral("O indicativo \"%1\" tem caracteres que o beacon CW não transmite: %2. "
                                    "Gravar assim mesmo?")
                         .arg(callsign, characters.join(QStringLiteral(", "))));
}

bool WindowQuestions::writeWithoutCopy(const QString &why)
{
    return Perguntar(QStringLiteral("Não foi possível guardar uma cópia da configuração que a placa tinha.\n") + why
                     + QStringLiteral("\nGravar na placa assim mesmo?"));
}

bool WindowQuestions::keepBoardSettings(const QStringList &differences)
{
    return Escolher(lines(QStringLiteral("As configurações da janela foram substituídas pelas da placa.\n"),
                          differences),
                    QStringLiteral("Manter as da placa"), QStringLiteral("Voltar às da janela"));
}

bool WindowQuestions::restoreRecord(const QStringList &differences)
{
    return Perguntar(lines(QStringLiteral("A placa difere do registro em:\n"), differences)
                     + QStringLiteral("\n\nGravar o registro na placa?"));
}

bool WindowQuestions::writeOverOtherBoard(const QString &site, const QString &found, const QString &expected)
{
    return Perguntar(QStringLiteral("A placa conectada tem o indicativo \"%1\", mas o histórico de %2 espera "
                                    "\"%3\": o endereço pode levar à placa de outra repetidora.\n\n"
                                    "Gravar nesta placa assim mesmo?")
                         .arg(found, site, expected));
}

// The fingerprint under its own caption, before anything the server wrote;
// the name it gives itself stays on one line of its own.
bool WindowQuestions::trustServer(const QString &server, const QSslCertificate &certificate)
{
    const QString texto = fingerprintText(sha256Fingerprint(certificate));
    return Perguntar(
        QStringLiteral("Este computador ainda não conhece o servidor %1, e nenhuma autoridade do sistema garante o "
                       "certificado dele.\n\n"
                       "Impressão digital SHA-256 do certificado:\n%3\n%4\n\n"
                       "Nome no certificado (escrito pelo servidor): %2\n"
                       "Validade: %5%6\n\n"
                       "Confira a impressão digital com quem cuida do servidor antes de responder. Com \"Sim\", "
                       "este computador passa a confiar neste certificado para %1 e conecta.\n\n"
                       "Confiar neste servidor?")
            .arg(server, certificateNameLine(certificate), texto.left(47), texto.mid(48), validityText(certificate),
                 hasExpired(certificate) ? QStringLiteral(" (vencido)") : QString()));
}
