// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/siteeditdialog.h"

#include "ui_siteeditdialog.h"

#include "app/accessibility.h"
#include "app/centering.h"
#include "app/messagebox.h"

#include "config/openingbound.h"
#include "link/boardsession.h"

#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

// Edits one site's name, address and opening bound in a modal form that stays open until its
// caller agrees with the values. edit() stores the caller's callback, fills the widgets and blocks
// in exec(). The save button leads to accept(), which passes the typed values to that callback and
// closes the form only on an empty answer. One instance can serve many edits, since edit() sets
// the callback and the fields anew.
SiteEditDialog::SiteEditDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SiteEditDialog>())
{
    installAccessibleLists();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
#ifdef Q_OS_WIN
    const QString exemplo = tr("COM3 ou rfc2217://repetidora.exemplo:2217");
#else
    const QString exemplo = tr("/dev/ttyUSB0 ou rfc2217://repetidora.exemplo:2217");
#endif
    // lineEdit() is null for a combo box that is not editable, so the form must keep this one
    // editable.
    ui->endereco->lineEdit()->setPlaceholderText(exemplo);
    // The example is read whole in any desktop font: the list's arrow and
    // frames take about 40 pixels besides.
    ui->endereco->setMinimumWidth(
        std::max(ui->endereco->minimumWidth(), ui->endereco->fontMetrics().horizontalAdvance(exemplo) + 48));
    // Zero is the program's standard, said in words rather than as a bound
    // of no seconds.
    ui->prazo->setMaximum(int(MaxOpeningBound.count()));
    // Qt shows this text only while the value equals the spin box's minimum, so the form's minimum
    // has to stay 0.
    ui->prazo->setSpecialValueText(
        tr("padrão (%1 s)")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(BoardSession::OpenTimeout).count()));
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

QSpinBox *SiteEditDialog::prazo() const
{
    return ui->prazo;
}

bool SiteEditDialog::edit(const QString &title, const QString &name, const QString &address,
                          std::chrono::seconds openingBound, const QStringList &choices, Apply apply)
{
    m_apply = std::move(apply);
    setWindowTitle(title);
    ui->nome->setText(name);
    ui->endereco->clear();
    ui->endereco->addItems(choices);
    // Filling an empty combo box selects its first item; index -1 undoes that before the site's
    // own address, which need not be among the choices, is put in.
    ui->endereco->setCurrentIndex(-1);
    ui->endereco->setEditText(address);
    ui->prazo->setValue(int(openingBound.count()));
    ui->nome->setFocus();
    ui->nome->selectAll();
    adjustSize();
    centerOverMainWindow(this);
    return exec() == QDialog::Accepted;
}

void SiteEditDialog::accept()
{
    const QString why = m_apply ? m_apply(ui->nome->text().trimmed(), ui->endereco->currentText().trimmed(),
                                          std::chrono::seconds(ui->prazo->value()))
                                : QString();
    if (!why.isEmpty()) {
        // Reasons may begin in lower case: "linha 3 da lista" is shown as "Linha 3 da lista".
        ShowMessage(why.at(0).toUpper() + why.mid(1));
        return;
    }
    QDialog::accept();
}
