// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/fileerror.h"
#include "config/sitebook.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BoardBatch;
class QTableWidget;
class SiteEditDialog;
class SiteHistoryDialog;
namespace Ui {
class SitesDialog;
}

// "Repetidoras": the site book as a table, each site with its callsign, last
// read and state from its history, and what to do with them. Every change
// to the book is made on the file as it is on disk at that moment, so that
// a hand edit made meanwhile is kept. "Ler todas" reads every site side by
// side, each with a board session of its own, row by row, from the event
// loop.
class SitesDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column { Nome, Endereco, Indicativo, UltimaLeitura, Estado };
    // The address column's widest, in average characters.
    static constexpr int MaxAddressChars = 40;

    explicit SitesDialog(QWidget *parent = nullptr);
    ~SitesDialog() override;

    // What the window tells before the dialog is shown: whether it can
    // connect now, the port it has open (not read by "Ler todas"), and the
    // ports and addresses to offer for a site.
    // connectedSite: the site whose board the window is connected to, ready
    // for a write, or an empty text.
    void prepare(bool canConnect, const QString &busyPort, const QStringList &addressChoices,
                 const QString &connectedSite = QString());

    // Reads the book and the histories again.
    void reload();

    // What the user chose before the dialog closed.
    std::optional<Site> siteToConnect() const { return m_connect; }
    QString recordToLoad() const { return m_load; }
    // A record of the site's history to write back to its board.
    struct Restore
    {
        Site site;
        QByteArray record;
    };
    std::optional<Restore> recordToRestore() const { return m_restore; }

    void readAll();
    bool isReading() const;
    // Why the book could not be read, or an empty text.
    QString bookError() const { return m_bookError; }

    QTableWidget *tabela() const;
    SiteEditDialog *editDialog();
    SiteHistoryDialog *historyDialog();

    void done(int result) override;

Q_SIGNALS:
    // "Ler todas" has read, or failed to read, every site.
    void readingFinished();

private:
    void fitAddressColumn();
    void connectToSelected();
    void addSite();
    void editSite();
    void removeSite();
    void showHistory();
    void updateButtons();
    void fillRow(int row);
    // The state cell of a site whose history could not be read, and why.
    void showUnreadableHistory(int row, const FileError &e);
    void setCell(int row, Column column, const QString &text, const QString &tip = QString());
    std::optional<Site> selectedSite() const;
    int rowOf(const QString &name) const;
    void select(const QString &name);
    // Reads the book from disk, applies the change and writes it back;
    // why not, or an empty text.
    QString changeBook(const std::function<QString(SiteBook &)> &change);
    void siteRead(int row, const QByteArray &dump);
    void cancelReading();

    std::unique_ptr<Ui::SitesDialog> ui;
    QList<Site> m_sites;
    QString m_bookError;
    bool m_canConnect = false;
    QString m_busyPort;
    QStringList m_addressChoices;
    std::optional<Site> m_connect;
    QString m_load;
    std::optional<Restore> m_restore;
    QString m_connectedSite;
    BoardBatch *m_batch = nullptr;
    QList<int> m_batchRows; // the table row of each board the batch reads
    SiteEditDialog *m_editDialog = nullptr;
    SiteHistoryDialog *m_historyDialog = nullptr;
};
