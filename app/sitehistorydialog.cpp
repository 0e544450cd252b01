// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sitehistorydialog.h"

#include "ui_sitehistorydialog.h"

#include "app/centering.h"
#include "app/errorreport.h"
#include "app/messagebox.h"
#include "app/tablefit.h"
#include "config/configdiff.h"
#include "config/configstring.h"
#include "config/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>

// Lists the stored records of one site and shows how the selected one differs from the next older
// one. browse() calls load(), which reads the records, turns them newest first and selects row 0;
// the selection signal then runs showDifferences(). Table rows and m_records share one index, so
// both must change together. The dialog ends with at most one result: a path in m_chosen for
// loading, or bytes in m_restore for writing to the board.
QString recordWhenText(const SiteRecord &record)
{
    return record.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// There is no default case, so a compiler can warn when a kind is added; Read leaves the switch
// and takes the last return.
QString recordKindText(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Write:
        return SiteHistoryDialog::tr("gravação");
    case RecordKind::Sent:
        return SiteHistoryDialog::tr("enviada, não confirmada");
    case RecordKind::Read:
        break;
    }
    return SiteHistoryDialog::tr("leitura");
}

SiteHistoryDialog::SiteHistoryDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SiteHistoryDialog>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    ui->registros->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->registros->horizontalHeader()->setStretchLastSection(true);
    connect(ui->registros, &QTableWidget::itemSelectionChanged, this, &SiteHistoryDialog::showDifferences);
    connect(ui->registros, &QTableWidget::cellDoubleClicked, this, &SiteHistoryDialog::loadChosen);
    connect(ui->carregar, &QPushButton::clicked, this, &SiteHistoryDialog::loadChosen);
    connect(ui->restaurar, &QPushButton::clicked, this, ErrorReport::guarded(this, &SiteHistoryDialog::restoreChosen));
    connect(ui->fechar, &QPushButton::clicked, this, &SiteHistoryDialog::reject);
}

SiteHistoryDialog::~SiteHistoryDialog() = default;

QTableWidget *SiteHistoryDialog::registros() const
{
    return ui->registros;
}

QPlainTextEdit *SiteHistoryDialog::diferencas() const
{
    return ui->diferencas;
}

// The returned path is empty both when the user cancels and when a restore was chosen, so the
// caller has to ask recordToRestore() to tell the two apart.
QString SiteHistoryDialog::browse(const QString &site, bool canRestore)
{
    // Must come before load(), whose updateButtons() call reads it.
    m_canRestore = canRestore;
    load(site);
    adjustSize();
    growToShowTable(this, ui->registros);
    centerOverMainWindow(this);
    exec();
    return m_chosen;
}

void SiteHistoryDialog::load(const QString &site)
{
    // The dialog may be shown again for another site; a choice left from the last time would be
    // returned as if made now.
    m_chosen.clear();
    m_restore.reset();
    const QString folder = siteHistoryFolder(site);
    setWindowTitle(tr("Histórico de %1").arg(site));
    QString pasta = tr("Pasta: %1").arg(QDir::toNativeSeparators(folder));
    QString problema;
    try {
        m_records = siteRecords(folder);
    } catch (const FileError &e) {
        // Without this the records of the site shown before would stay listed under the new title.
        m_records.clear();
        problema = QString::fromUtf8(e.what());
    }
    // Links and the like are not the site's records, whatever their names.
    for (const QString &path : skippedHistoryFiles(folder))
        pasta += tr("\nIgnorado, por não ser um arquivo comum: %1").arg(QFileInfo(path).fileName());
    ui->pasta->setText(pasta);
    // From here on a larger index means an older record, which showDifferences() relies on when it
    // takes row + 1 as the one before.
    std::reverse(m_records.begin(), m_records.end());
    // selectRow(0) signals nothing if row 0 is still selected from an earlier load, and the
    // differences shown would be the old ones.
    ui->registros->clearSelection();
    ui->registros->setRowCount(int(m_records.size()));
    for (int row = 0; row < m_records.size(); ++row) {
        const SiteRecord &record = m_records.at(row);
        QString callsign;
        // A file that cannot be read costs its row the callsign alone; the other records are still
        // listed.
        try {
            callsign = recordCallsign(recordBytes(record));
        } catch (const FileError &) {
            callsign = QStringLiteral("?");
        }
        const QStringList cells{recordWhenText(record), recordKindText(record.kind), callsign};
        for (int column = 0; column < cells.size(); ++column)
            ui->registros->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    updateButtons();
    // The text is set last because clearing the selection above can run showDifferences() and
    // overwrite the pane.
    if (!problema.isEmpty())
        ui->diferencas->setPlainText(problema);
    else if (m_records.isEmpty())
        ui->diferencas->setPlainText(tr("Nenhum registro desta repetidora ainda."));
    else
        ui->registros->selectRow(0);
}

void SiteHistoryDialog::showDifferences()
{
    const int row = ui->registros->currentRow();
    if (row < 0 || row >= m_records.size())
        return;
    // With three records, row 0 is compared with row 1 and row 1 with row 2; row 2 is the oldest
    // and has nothing to be compared with.
    if (row + 1 >= m_records.size()) {
        ui->diferencas->setPlainText(tr("Primeiro registro desta repetidora."));
        return;
    }
    const SiteRecord &before = m_records.at(row + 1);
    const QString heading = QStringLiteral("%1, %2").arg(recordWhenText(before), recordKindText(before.kind));
    try {
        const QStringList lines = differenceLines(recordBytes(before), recordBytes(m_records.at(row)),
                                                  tr("antes"), tr("agora"));
        if (lines.isEmpty())
            ui->diferencas->setPlainText(tr("Igual ao registro anterior (%1).").arg(heading));
        else
            ui->diferencas->setPlainText(tr("Em relação ao registro anterior (%1):\n").arg(heading)
                                         + lines.join(QLatin1Char('\n')));
    } catch (const FileError &e) {
        ui->diferencas->setPlainText(QString::fromUtf8(e.what()));
    }
}

// Reached from the button and from a double click. Only the file's path is kept, so reading the
// record is left to the caller.
void SiteHistoryDialog::loadChosen()
{
    const int row = ui->registros->currentRow();
    if (row < 0 || row >= m_records.size())
        return;
    m_chosen = m_records.at(row).path;
    accept();
}

void SiteHistoryDialog::updateButtons()
{
    ui->carregar->setEnabled(!m_records.isEmpty());
    ui->restaurar->setEnabled(!m_records.isEmpty() && m_canRestore);
}

// The bytes are read here, while the record is the one shown; the window
// does the rest once the dialogs are closed.
void SiteHistoryDialog::restoreChosen()
{
    const int row = ui->registros->currentRow();
    // The button's state stands for m_canRestore here, so a call that does not come from a click
    // is held to the same condition.
    if (row < 0 || row >= m_records.size() || !ui->restaurar->isEnabled())
        return;
    ConfigFileContent record;
    try {
        record = recordContent(m_records.at(row));
    } catch (const FileError &e) {
        ShowMessage(QString::fromUtf8(e.what()));
        return;
    }
    // Put back whole, as zunro-cli restaurar does: never the first bytes of
    // a longer file.
    if (!record.holdsOneConfiguration()) {
        ShowMessage(tr("O registro %1 não é uma configuração: tem %2 bytes; são precisos %3. Nada foi "
                       "gravado.")
                        .arg(QDir::toNativeSeparators(m_records.at(row).path))
                        .arg(record.size)
                        .arg(TamanhoStringConfig));
        return;
    }
    // Set only after the size check, so a value here is one whole configuration; a refused record
    // leaves the dialog open with no result.
    m_restore = record.bytes;
    accept();
}
