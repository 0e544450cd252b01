// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/linewords.h"

namespace {

QString stageWords(OpeningStage stage)
{
    switch (stage) {
    case OpeningStage::Tcp:
        return QStringLiteral("a conexão TCP");
    case OpeningStage::Tls:
        return QStringLiteral("o TLS (o servidor não completou a negociação)");
    case OpeningStage::Acceptance:
        return QStringLiteral("a resposta do servidor depois do TLS");
    case OpeningStage::Negotiation:
        return QStringLiteral("a negociação RFC 2217 da porta serial");
    }
    return {};
}

} // namespace

QString lineAdviceWords(const LineAdvice &advice)
{
    switch (advice.kind) {
    case LineAdvice::Kind::ReconnectAdapter:
        return QStringLiteral("Conecte-o de novo e pressione \"1. Conectar\".");
    case LineAdvice::Kind::TrustServer:
        return QStringLiteral("Confira a impressão com quem cuida do servidor. Se for a mesma, confie nele com:\n"
                              "  zunro-cli confiar %1 --impressao %2")
            .arg(advice.address, advice.fingerprint);
    case LineAdvice::Kind::ForgetServer:
        return QStringLiteral("Se o certificado foi trocado de propósito, confira a impressão nova com quem cuida "
                              "do servidor, esqueça a antiga com\n"
                              "  zunro-cli esquecer %1\n"
                              "(ou apague a linha \"%2\" de %3) e conecte de novo.")
            .arg(advice.address, advice.server, advice.pinsFile);
    case LineAdvice::Kind::AllowOurCertificate:
        return QStringLiteral("Peça a quem cuida do servidor que o permita em allowed_certs do usuário \"%1\" (menu "
                              "\"Placa\" > \"Certificado deste computador...\", ou zunro-cli certificado).")
            .arg(advice.user);
    case LineAdvice::Kind::UpgradeServerTls:
        return QStringLiteral("Este programa exige TLS 1.2 ou 1.3, com troca de chaves efêmera (ECDHE ou DHE) e "
                              "cifra autenticada (AES-GCM ou ChaCha20-Poly1305). Peça a quem cuida do servidor que "
                              "o atualize ou ligue essas opções.");
    case LineAdvice::Kind::StageTimedOut:
        return QStringLiteral("A etapa que ficou sem resposta foi %1. Se o enlace até o servidor é lento (rádio, "
                              "4G, satélite), dê mais tempo a cada etapa com zunro-cli --prazo SEGUNDOS (veja "
                              "Placas remotas).")
            .arg(stageWords(advice.stage));
    case LineAdvice::Kind::BannerBeforeDump:
        return QStringLiteral("Um servidor serial pode estar enviando um banner antes dela: veja Placas remotas.");
    case LineAdvice::Kind::RaiseDescriptorLimit:
        return QStringLiteral("o programa ficou sem descritores de arquivo (o limite de arquivos abertos, ulimit -n); "
                              "nenhum outro programa está usando a porta. Aumente o limite ou abra menos placas ao "
                              "mesmo tempo.");
    }
    return {};
}

void installLineWords()
{
    installLineAdviceWords(lineAdviceWords);
}
