// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QSpinBox;
namespace Ui {
class SiteEditDialog;
}

// Asks for a site's name, address and opening bound. What the user typed is handed to the
// caller's check before the dialog closes: a name or an address refused is
// told, and the dialog stays for a correction.
class SiteEditDialog : public QDialog
{
    Q_OBJECT

public:
    // Takes the values, or says why not (Portuguese, empty once taken).
    // openingBound: zero for the program's standard.
    using Apply = std::function<QString(const QString &name, const QString &address,
                                        std::chrono::seconds openingBound)>;

    explicit SiteEditDialog(QWidget *parent = nullptr);
    ~SiteEditDialog() override;

    // Shows the dialog modally with these values, offering the choices as
    // addresses. True once apply() has taken what the user typed.
    bool edit(const QString &title, const QString &name, const QString &address, std::chrono::seconds openingBound,
              const QStringList &choices, Apply apply);

    QLineEdit *nome() const;
    QComboBox *endereco() const;
    QSpinBox *prazo() const;

    void accept() override;

private:
    std::unique_ptr<Ui::SiteEditDialog> ui;
    Apply m_apply;
};
