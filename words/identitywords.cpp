// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/identitywords.h"

// Explains in Portuguese why this computer's key and certificate cannot be used or made, and how a
// ser2net server is told to accept them. error() is the widest entry: it chooses by kind and fills
// in the paths and command from the error's facts. A certificate failure carried in those facts is
// worded first by certificateError(), which names the failed stage through step(). allowingSteps()
// is independent of the errors and only fills a fixed set of instructions.
QString IdentityWords::step(CertificateError::Step step)
{
    using Step = CertificateError::Step;
    switch (step) {
    case Step::Key:
        return tr("chave");
    case Step::Certificate:
        return tr("certificado");
    case Step::Version:
        return tr("versão");
    case Step::SerialNumber:
        return tr("número de série");
    case Step::Validity:
        return tr("validade");
    case Step::PublicKey:
        return tr("chave pública");
    case Step::Name:
        return tr("nome");
    case Step::Issuer:
        return tr("emissor");
    case Step::Extension:
        return tr("extensão");
    case Step::Signature:
        return tr("assinatura");
    case Step::Pem:
        return tr("PEM");
    // certificateError() answers this step before calling here, so it needs no name and falls
    // through to the empty string.
    case Step::KeyUnreadable:
        break;
    }
    return {};
}

QString IdentityWords::certificateError(const CertificateError &error)
{
    // An unreadable key gets a sentence of its own, since the general one would show an empty step
    // name before the colon.
    if (error.step() == CertificateError::Step::KeyUnreadable)
        return tr("a chave não pôde ser lida: não é uma chave privada em PEM sem senha.");
    // libcrypto's own reason goes with ours, for whoever reads a report.
    return tr("Não foi possível criar o certificado deste computador (%1: %2).").arg(step(error.step()), error.detail());
}

QString IdentityWords::error(const IdentityError &error)
{
    using Kind = IdentityError::Kind;
    const IdentityError::Facts &facts = error.facts();
    // Worded ahead of the switch because two kinds use it: NotMade returns it alone,
    // CertificateNotMade sets it inside a longer sentence. It stays empty when the facts carry no
    // certificate error.
    const QString certificate = facts.certificate ? certificateError(*facts.certificate) : QString();
    switch (error.kind()) {
    // For these two kinds the detail is already the whole message and is passed on unchanged.
    case Kind::FileProblem:
    case Kind::OpenToOthers:
        return facts.detail;
    case Kind::Missing:
        return tr("O arquivo \"%1\" não existe.").arg(facts.path);
    case Kind::KeyReadable:
        // Both values go into one arg() call, which substitutes them in a single pass; with
        // chained calls, a "%2" within the path would be replaced by the command.
        return tr("A chave deste computador pode ser lida por outros usuários e não será usada: "
                  "\"%1\".\nDeixe-a só para você com:\n  %2")
            .arg(facts.path, facts.command);
    case Kind::NotMade:
        return certificate;
    case Kind::CertificateNotMade:
        return tr("O certificado deste computador não existe, e não pode ser feito de novo para a "
                  "chave \"%1\": %2\nA chave não foi alterada.")
            .arg(facts.path, certificate);
    case Kind::NotAPair:
        return tr("A chave \"%1\" e o certificado \"%2\" deste computador não formam um par. Para "
                  "fazer o certificado de novo para a chave, apague só o certificado; para criar um "
                  "par novo, apague os dois arquivos (o certificado novo terá de ser permitido de novo "
                  "em cada servidor).")
            .arg(facts.path, facts.otherPath);
    case Kind::Busy:
        return tr("Outro programa está criando o certificado deste computador em \"%1\"; tente de novo.")
            .arg(facts.path);
    }
    return {};
}

QString IdentityWords::allowingSteps(const AllowedCertificatePlace &place)
{
    // arg() fills every occurrence of a marker, so the folder appears in all three steps. The
    // order matters: the folder must exist before the file is written, and the rehash comes last
    // because OpenSSL finds certificates in a folder by hash-named links, which have to include
    // the new file.
    return tr("Para permitir este computador num servidor ser2net, no computador do servidor:\n"
              "1. Crie a pasta do usuário \"%1\":\n"
              "   sudo mkdir -p %2\n"
              "2. Grave o certificado, em PEM, num arquivo dessa pasta:\n"
              "   %2/%3\n"
              "3. Atualize o índice da pasta:\n"
              "   sudo openssl rehash %2\n"
              "A pasta /etc/ser2net/auth é o \"authdir\" do ser2net.yaml; se lá for outra, use a de lá.")
        .arg(place.user, place.folder, place.file);
}
