// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/networkaddressdialog.h"

#include "ui_networkaddressdialog.h"

#include "app/accessibility.h"
#include "app/centering.h"
#include "app/messagebox.h"
#include "link/networkaddress.h"
#include "words/linewords.h"

#include <QLineEdit>

// Runs one modal question for a board address. askForAddress() fills the list and blocks in
// exec(); Button1 leads to accept(), which either refuses the text and leaves the dialog open or
// ends exec(), after which askForAddress() returns the trimmed text. The button's enabled state
// follows the typed text, so spaces alone cannot be confirmed.
NetworkAddressDialog::NetworkAddressDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::NetworkAddressDialog>())
{
    // The layout takes the size that the desktop's font needs, and keeps it.
    installAccessibleLists();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // An editable list shows its line's placeholder, not its own.
    ui->enderecos->lineEdit()->setPlaceholderText(ui->enderecos->placeholderText());
    ui->enderecos->lineEdit()->setClearButtonEnabled(true);
    connect(ui->Button1, &QPushButton::clicked, this, &NetworkAddressDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &NetworkAddressDialog::reject);
    connect(ui->enderecos, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { ui->Button1->setEnabled(!text.trimmed().isEmpty()); });
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the whole type to delete it.
NetworkAddressDialog::~NetworkAddressDialog() = default;

QComboBox *NetworkAddressDialog::enderecos() const
{
    return ui->enderecos;
}

std::optional<QString> NetworkAddressDialog::askForAddress(const QStringList &recent)
{
    ui->enderecos->clear();
    ui->enderecos->addItems(recent);
    // Adding items to an empty list selects the first one, so the selection and its text are
    // cleared again.
    ui->enderecos->setCurrentIndex(-1);
    ui->enderecos->clearEditText();
    // Set by hand because currentTextChanged comes only on a change: a field that was already
    // empty would leave the button as it was.
    ui->Button1->setEnabled(false);
    ui->enderecos->setFocus();
    // Its size follows the font: settled before it is centred.
    adjustSize();
    centerOverMainWindow(this);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return ui->enderecos->currentText().trimmed();
}

void NetworkAddressDialog::accept()
{
    if (const std::optional<AddressProblem> problem = networkAddressProblem(ui->enderecos->currentText())) {
        QString why = LineWords::addressProblem(*problem);
        why[0] = why.at(0).toUpper();
        ShowMessage(why);
        ui->enderecos->setFocus();
        // Returning without the base accept() keeps exec() running, with the typed text still
        // there to correct.
        return;
    }
    QDialog::accept();
}
