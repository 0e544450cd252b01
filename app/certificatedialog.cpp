// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/certificatedialog.h"

#include "ui_certificatedialog.h"

#include "app/centering.h"
#include "app/messagebox.h"
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "words/identitywords.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

// Shows an identity's certificate as PEM text, with its fingerprint and the steps that allow it,
// and copies the PEM on request. showThisComputer loads the identity for showIdentity, which fills
// the widgets through setIdentity, places the dialog and blocks in exec until it closes. The
// widgets are the only store: pem() reads back what setIdentity wrote.
CertificateDialog::CertificateDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CertificateDialog>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    connect(ui->copyButton, &QPushButton::clicked, this, &CertificateDialog::copyPem);
    connect(ui->closeButton, &QPushButton::clicked, this, &CertificateDialog::accept);
}

// Defined here because deleting the Ui object needs its complete type, which the header only
// declares.
CertificateDialog::~CertificateDialog() = default;

QString CertificateDialog::pem() const
{
    return ui->pem->text();
}

void CertificateDialog::setIdentity(const LocalIdentity &identity)
{
    ui->pem->setText(QString::fromLatin1(identity.certificate.toPem()).trimmed());
    // Two lines of 16 pairs: the whole of it in one would be wider than the
    // certificate itself.
    const QString fingerprint = fingerprintText(sha256Fingerprint(identity.certificate));
    // Sixteen pairs and 15 separators take 47 characters; the separator at index 47 gives way to
    // the line break.
    ui->fingerprint->setText(fingerprint.left(47) + QLatin1Char('\n') + fingerprint.mid(48));
    ui->steps->setText(IdentityWords::allowingSteps(allowedCertificatePlace(identity)));
    ui->file->setText(identity.certificatePath);
    adjustSize();
}

void CertificateDialog::showIdentity(const LocalIdentity &identity)
{
    setIdentity(identity);
    centerOverMainWindow(this);
    // With a large desktop font it is wider than the main window: centred
    // over it, it must still stay on the screen.
    if (const QScreen *tela = screen()) {
        const QRect livre = tela->availableGeometry();
        QRect frame = frameGeometry();
        // std::clamp needs its upper bound not below the lower, hence std::max: a frame 2000 wide
        // on a screen from 0 to 1919 gives max(0, -81) = 0.
        frame.moveLeft(std::clamp(frame.left(), livre.left(), std::max(livre.left(), livre.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), livre.top(), std::max(livre.top(), livre.bottom() - frame.height())));
        move(frame.topLeft());
    }
    exec();
}

void CertificateDialog::copyPem()
{
    // Puts back the final line break that setIdentity trimmed.
    QGuiApplication::clipboard()->setText(pem() + QLatin1Char('\n'));
}

void CertificateDialog::showThisComputer()
{
    LocalIdentity identidade;
    try {
        identidade = loadOrMakeIdentity();
    } catch (const IdentityError &e) {
        ShowMessage(IdentityWords::error(e));
        return;
    }
    showIdentity(identidade);
}
