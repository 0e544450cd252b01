// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
namespace Ui {
class NetworkAddressDialog;
}

// Asks for the address of a board behind a serial server on the network,
// offering the recent ones. A malformed address is refused there, with the
// reason, before anything is opened; the dialog stays for a correction.
class NetworkAddressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NetworkAddressDialog(QWidget *parent = nullptr);
    ~NetworkAddressDialog() override;

    // Shows the dialog modally, centred over its parent, with these
    // addresses in its list and the field empty. The address, trimmed, or
    // nullopt when cancelled.
    std::optional<QString> askForAddress(const QStringList &recent);

    QComboBox *enderecos() const;

    void accept() override;

private:
    std::unique_ptr<Ui::NetworkAddressDialog> ui;
};
