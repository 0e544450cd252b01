// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

struct LocalIdentity;
namespace Ui {
class CertificateDialog;
}

// "Certificado deste computador...": the certificate by which this computer
// shows itself to serial servers with TLS, its fingerprint, and the steps
// that allow it at a site, for the user to hand to whoever runs the server.
// Laid out to the desktop's font, whatever its size.
class CertificateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CertificateDialog(QWidget *parent = nullptr);
    ~CertificateDialog() override;

    // Fills it with the identity, sized to its contents.
    void setIdentity(const LocalIdentity &identity);
    // The same, shown modally, centred over its parent.
    void showIdentity(const LocalIdentity &identity);
    // This computer's identity, made the first time it is asked for; why it
    // cannot be is told instead.
    void showThisComputer();

    QString pem() const;

private:
    void copyPem();

    std::unique_ptr<Ui::CertificateDialog> ui;
};
