// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSobre;
}

// The About window: the board's credits, centred over the main window.
class TfrmSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSobre(QWidget *parent = nullptr);
    ~TfrmSobre() override;

    // The ten lines of credits.
    static QString creditos();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TfrmSobre> ui;
};
