// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/siteeditdialog.h"

#include "ui_siteeditdialog.h"

#include "app/centrar.h"
#include "app/mensagem.h"

#include <QLineEdit>

SiteEditDialog::SiteEditDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SiteEditDialog>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    ui->endereco->lineEdit()->setPlaceholderText(QStringLiteral("/dev/ttyUSB0 ou rfc2217://repetidora.exemplo:2217"));
    connect(ui->salvar, &QPushButton::clicked, this, &SiteEditDialog::accept);
    connect(ui->cancelar, &QPushButton::clicked, this, &SiteEditDialog::reject);
}

SiteEditDialog::~SiteEditDialog() = default;

QLineEdit *SiteEditDialog::nome() const
{
    return ui->nome;
}

QComboBox *SiteEditDialog::endereco() const
{
    return ui->endereco;
}

bool SiteEditDialog::edit(const QString &title, const QString &name, const QString &address,
                          const QStringList &choices, Apply apply)
{
    m_apply = std::move(apply);
    setWindowTitle(title);
    ui->nome->setText(name);
    ui->endereco->clear();
    ui->endereco->addItems(choices);
    ui->endereco->setCurrentIndex(-1);
    ui->endereco->setEditText(address);
    ui->nome->setFocus();
    ui->nome->selectAll();
    adjustSize();
    centrarSobreJanelaPrincipal(this);
    return exec() == QDialog::Accepted;
}

void SiteEditDialog::accept()
{
    const QString why = m_apply ? m_apply(ui->nome->text().trimmed(), ui->endereco->currentText().trimmed())
                                : QString();
    if (!why.isEmpty()) {
        ShowMessage(why.at(0).toUpper() + why.mid(1));
        return;
    }
    QDialog::accept();
}
