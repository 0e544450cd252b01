// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/sitehistory.h"

#include <QDialog>
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QTableWidget;
namespace Ui {
class SiteHistoryDialog;
}

// A site's records, newest first: date, read or write, callsign; for the
// record chosen, what differs from the one before it, setting by setting.
// "Carregar na janela" hands a record back to be loaded into the window;
// "Restaurar na placa" hands its bytes back to be written to the site's board.
class SiteHistoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SiteHistoryDialog(QWidget *parent = nullptr);
    ~SiteHistoryDialog() override;

    // Shows the site's history modally. The file of the record to load into
    // the window, or an empty text. canRestore: the window can reach the
    // site's board now.
    QString browse(const QString &site, bool canRestore = true);
    // The bytes of the record to restore on the board, when that was chosen.
    std::optional<QByteArray> recordToRestore() const { return m_restore; }

    // Fills the dialog with the site's records, the newest chosen.
    void load(const QString &site);
    QString chosenRecord() const { return m_chosen; }

    QTableWidget *registros() const;
    QPlainTextEdit *diferencas() const;

private:
    void showDifferences();
    void loadChosen();
    void restoreChosen();
    void updateButtons();

    std::unique_ptr<Ui::SiteHistoryDialog> ui;
    QList<SiteRecord> m_records; // newest first, as listed
    QString m_chosen;
    std::optional<QByteArray> m_restore;
    bool m_canRestore = true;
};

// "16/12/2026 14:30:05", and "leitura" or "gravação".
QString recordWhenText(const SiteRecord &record);
QString recordKindText(RecordKind kind);
