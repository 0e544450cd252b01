// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sitesdialog.h"

#include "ui_sitesdialog.h"

#include "app/errorreport.h"
#include "app/messagebox.h"
#include "app/siteeditdialog.h"
#include "app/sitehistorydialog.h"
#include "app/tablefit.h"
#include "config/configstring.h"
#include "config/fileerror.h"
#include "config/sitehistory.h"
#include "link/boardbatch.h"
#include "words/boardwords.h"
#include "words/portcheck.h"
#include "words/sitelistwords.h"
#include "words/sitewords.h"

#include <QDateTime>
#include <QDir>
#include <QHeaderView>

namespace {

// Shows the site book as a table and carries out what the user asks of a site. prepare() must run
// before reload(), as the buttons that reload() updates depend on what it stores. Changes go
// through a fresh read of the book file, and reload() then rebuilds m_sites and the rows, which
// share one index. readAll() starts a batch whose signals fill the rows one by one while the
// dialog stays usable. Connecting, loading and restoring only store a choice and close the dialog;
// the caller picks it up afterwards.
QString shownTime(const std::optional<QDateTime> &when)
{
    return when ? recordTimeText(*when) : QStringLiteral("-");
}

// The book as its file holds it now, for a change; or why it cannot be
// changed. Throws FileError when the file cannot be read.
QString readBookToChange(SiteBook &book)
{
    try {
        book = readSiteBook(siteBookPath(), portNameProblem);
    } catch (const SiteListError &e) {
        // The line number belongs to the list file, so the user can find the entry to correct by
        // hand.
        return SitesDialog::tr("linha %1 da lista: %2").arg(e.line()).arg(siteListErrorWords(e));
    }
    return {};
}

} // namespace

SitesDialog::SitesDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SitesDialog>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    ui->tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tabela->horizontalHeader()->setStretchLastSection(true);
    // A stable port name (/dev/serial/by-id/usb-...-if00-port0) is long:
    // its column stops at a width of its own and shows both ends of it,
    // the whole address in its tip, so that the state stays in sight.
    ui->tabela->horizontalHeader()->setSectionResizeMode(Endereco, QHeaderView::Interactive);
    ui->tabela->setTextElideMode(Qt::ElideMiddle);

    using ErrorReport::guarded;
    // An exception must not leave a slot and enter Qt's event loop, and changing the book can end
    // in a FileError, hence the wrapper around these slots.
    connect(ui->conectar, &QPushButton::clicked, this, guarded(this, &SitesDialog::connectToSelected));
    connect(ui->tabela, &QTableWidget::cellDoubleClicked, this, guarded(this, &SitesDialog::connectToSelected));
    connect(ui->adicionar, &QPushButton::clicked, this, guarded(this, &SitesDialog::addSite));
    connect(ui->editar, &QPushButton::clicked, this, guarded(this, &SitesDialog::editSite));
    connect(ui->remover, &QPushButton::clicked, this, guarded(this, &SitesDialog::removeSite));
    connect(ui->lerTodas, &QPushButton::clicked, this, guarded(this, &SitesDialog::readAll));
    connect(ui->historico, &QPushButton::clicked, this, guarded(this, &SitesDialog::showHistory));
    connect(ui->fechar, &QPushButton::clicked, this, &SitesDialog::reject);
    connect(ui->tabela, &QTableWidget::itemSelectionChanged, this, &SitesDialog::updateButtons);
}

SitesDialog::~SitesDialog()
{
    // ui is destroyed before QObject deletes the child batch, so a batch still running then could
    // signal into cells that are gone.
    cancelReading();
}

QTableWidget *SitesDialog::tabela() const
{
    return ui->tabela;
}

// Built on first use and then kept; the Qt parent owns it, so callers must not delete it.
SiteEditDialog *SitesDialog::editDialog()
{
    if (!m_editDialog) {
        m_editDialog = new SiteEditDialog(this);
        m_editDialog->setObjectName(QStringLiteral("SiteEditDialog"));
    }
    return m_editDialog;
}

SiteHistoryDialog *SitesDialog::historyDialog()
{
    if (!m_historyDialog) {
        m_historyDialog = new SiteHistoryDialog(this);
        m_historyDialog->setObjectName(QStringLiteral("SiteHistoryDialog"));
    }
    return m_historyDialog;
}

// Also drops the choices of the last showing, so that a cancelled dialog does not hand back an old
// site, path or record. The table is left alone until reload().
void SitesDialog::prepare(bool canConnect, const QString &busyPort, const QStringList &addressChoices,
                          const QString &connectedSite)
{
    m_canConnect = canConnect;
    m_connectedSite = connectedSite;
    m_restore.reset();
    m_busyPort = busyPort;
    m_addressChoices = addressChoices;
    m_connect.reset();
    m_load.clear();
}

void SitesDialog::reload()
{
    const QString path = siteBookPath();
    ui->arquivo->setText(tr("Lista de repetidoras: %1").arg(QDir::toNativeSeparators(path)));
    // Emptied first, so a book that cannot be read leaves an empty table and a reason in
    // m_bookError, never the sites of an earlier read.
    m_sites.clear();
    m_bookError.clear();
    try {
        m_sites = readSiteBook(path, portNameProblem).sites();
    } catch (const FileError &e) {
        m_bookError = QString::fromUtf8(e.what());
    } catch (const SiteListError &e) {
        m_bookError = tr("Linha %1 da lista: %2 Corrija o arquivo à mão.").arg(e.line()).arg(siteListErrorWords(e));
    }
    if (!m_bookError.isEmpty())
        ui->arquivo->setText(ui->arquivo->text() + QLatin1Char('\n') + m_bookError);
    const QString selected = selectedSite() ? selectedSite()->name : QString();
    ui->tabela->clearSelection();
    ui->tabela->setRowCount(int(m_sites.size()));
    for (int row = 0; row < m_sites.size(); ++row)
        fillRow(row);
    if (!m_sites.isEmpty())
        select(selected.isEmpty() ? m_sites.first().name : selected);
    updateButtons();
    fitAddressColumn();
    growToShowTable(this, ui->tabela);
}

void SitesDialog::fitAddressColumn()
{
    ui->tabela->resizeColumnToContents(Endereco);
    // With an average character of 7 pixels the limit is 40 * 7 = 280: a column of 350 is cut to
    // 280, one of 200 keeps its width.
    const int widest = ui->tabela->fontMetrics().averageCharWidth() * MaxAddressChars;
    if (ui->tabela->columnWidth(Endereco) > widest)
        ui->tabela->setColumnWidth(Endereco, widest);
}

void SitesDialog::setCell(int row, Column column, const QString &text, const QString &tip)
{
    // The table owns the item and deletes the one it replaces, so a call without a tip also
    // removes the tip the cell had.
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(tip);
    ui->tabela->setItem(row, column, item);
}

// From the site's history alone: nothing is read from the board here.
void SitesDialog::fillRow(int row)
{
    const Site &site = m_sites.at(row);
    const QString folder = siteHistoryFolder(site.name);
    setCell(row, Nome, site.name);
    setCell(row, Endereco, site.address, site.address);
    setCell(row, UltimaLeitura, shownTime(lastReadTime(folder)));
    QStringList ignorados;
    for (const QString &path : skippedHistoryFiles(folder))
        ignorados << tr("Ignorado no histórico, por não ser um arquivo comum: %1").arg(path);
    try {
        const SiteStatus status = siteStatus(siteRecords(folder));
        setCell(row, Indicativo, recordCallsign(status.board));
        // Skipped files are named in this cell's tip; if the history cannot be read, the tip gives
        // the error instead.
        setCell(row, Estado, SiteWords::state(status.state), ignorados.join(QLatin1Char('\n')));
    } catch (const FileError &e) {
        setCell(row, Indicativo, QString());
        showUnreadableHistory(row, e);
    }
}

// Gives a copy, which stays valid when reload() replaces m_sites. The current row can outlive the
// selection, so selectedItems() is checked as well.
std::optional<Site> SitesDialog::selectedSite() const
{
    const int row = ui->tabela->currentRow();
    if (row < 0 || row >= m_sites.size() || ui->tabela->selectedItems().isEmpty())
        return std::nullopt;
    return m_sites.at(row);
}

int SitesDialog::rowOf(const QString &name) const
{
    for (int row = 0; row < m_sites.size(); ++row) {
        if (m_sites.at(row).name == name)
            return row;
    }
    return -1;
}

// A name no longer in the list falls back to the first row; on an empty table selectRow() does
// nothing.
void SitesDialog::select(const QString &name)
{
    const int row = rowOf(name);
    ui->tabela->selectRow(row >= 0 ? row : 0);
}

// A finished batch stays in m_batch until cancelReading(), so the pointer alone does not mean that
// a reading is under way.
bool SitesDialog::isReading() const
{
    return m_batch && m_batch->isRunning();
}

// Editing and removing need no check of bookOk, because an unreadable book leaves no row to
// choose. The history stays open to the user during a reading, while changes to the book wait,
// since the batch reports by row number.
void SitesDialog::updateButtons()
{
    const bool chosen = selectedSite().has_value();
    const bool bookOk = m_bookError.isEmpty();
    const bool idle = !isReading();
    ui->conectar->setEnabled(chosen && m_canConnect && idle);
    ui->adicionar->setEnabled(bookOk && idle);
    ui->editar->setEnabled(chosen && idle);
    ui->remover->setEnabled(chosen && idle);
    ui->lerTodas->setEnabled(!m_sites.isEmpty() && idle);
    ui->historico->setEnabled(chosen);
}

void SitesDialog::connectToSelected()
{
    // A double click on the table arrives here even while the button is disabled.
    if (!ui->conectar->isEnabled())
        return;
    m_connect = selectedSite();
    accept();
}

// A reason from the read or from the change ends the call before anything is written. A FileError
// is not turned into text here but passes on to the caller.
QString SitesDialog::changeBook(const std::function<QString(SiteBook &)> &change)
{
    SiteBook book;
    if (QString why = readBookToChange(book); !why.isEmpty())
        return why;
    if (QString why = change(book); !why.isEmpty())
        return why;
    writeSiteBook(siteBookPath(), book);
    return {};
}

void SitesDialog::addSite()
{
    QString added;
    const bool done = editDialog()->edit(
        tr("Adicionar repetidora"), QString(), QString(), std::chrono::seconds::zero(), m_addressChoices,
        [this, &added](const QString &name, const QString &address, std::chrono::seconds openingBound) {
            // Set on each attempt, even one that is refused, which is why it is used below only
            // when the dialog was accepted.
            added = name;
            return changeBook([&](SiteBook &book) {
                return book.add(name, address, portNameProblem, openingBound).value_or(QString());
            });
        });
    // Done after a cancel too, so edits made to the file by hand meanwhile show up.
    reload();
    if (done)
        select(added);
}

// A new name takes the site's history with it. The history moves only once
// the change is known to be good, and goes back if the book cannot be
// written.
void SitesDialog::editSite()
{
    const std::optional<Site> site = selectedSite();
    if (!site)
        return;
    // Starts as the old name, so a cancelled or refused edit selects the same site again.
    QString changed = site->name;
    editDialog()->edit(tr("Editar repetidora"), site->name, site->address, site->openingBound,
                       m_addressChoices,
                       [this, &site, &changed](const QString &name, const QString &address,
                                               std::chrono::seconds openingBound) -> QString {
                           SiteBook book;
                           if (QString why = readBookToChange(book); !why.isEmpty())
                               return why;
                           // This alters only the copy in memory; a refusal here leaves both the
                           // file and the history folder untouched.
                           if (QString why = book.change(site->name, name, address, openingBound, portNameProblem)
                                                 .value_or(QString());
                               !why.isEmpty())
                               return why;
                           const QString from = siteHistoryFolder(site->name);
                           const QString to = siteHistoryFolder(name);
                           try {
                               moveSiteHistory(from, to);
                           } catch (const FileError &e) {
                               return QString::fromUtf8(e.what());
                           }
                           try {
                               writeSiteBook(siteBookPath(), book);
                           } catch (const FileError &) {
                               // Without the move back, the book would still list the old name
                               // while its records lay in the new name's folder.
                               moveSiteHistory(to, from);
                               throw;
                           }
                           changed = name;
                           return {};
                       });
    reload();
    select(changed);
}

void SitesDialog::removeSite()
{
    const std::optional<Site> site = selectedSite();
    if (!site)
        return;
    if (!Perguntar(tr("Remover a repetidora \"%1\" da lista?\nO histórico dela continua guardado em:\n%2")
                       .arg(site->name, QDir::toNativeSeparators(siteHistoryFolder(site->name)))))
        return;
    // The book is read again after the question was answered, so the site may already be gone from
    // it; remove() then gives false and the user is told.
    const QString why = changeBook([&](SiteBook &book) {
        return book.remove(site->name) ? QString()
                                       : tr("a repetidora \"%1\" não está mais na lista.").arg(site->name);
    });
    // Comes before the message, so the table behind it already shows the list as it is on disk.
    reload();
    if (!why.isEmpty())
        ShowMessage(why.at(0).toUpper() + why.mid(1));
}

void SitesDialog::showHistory()
{
    const std::optional<Site> site = selectedSite();
    if (!site)
        return;
    // A board is restored through the window's own connection: the site's
    // port can be opened, or the window holds that very site.
    const bool canRestore = (m_canConnect && !isReading()) || site->name == m_connectedSite;
    const QString chosen = historyDialog()->browse(site->name, canRestore);
    // Tested before the path, because browse() gives an empty path for a restore too and the
    // choice would pass for a cancel.
    if (const std::optional<QByteArray> record = historyDialog()->recordToRestore()) {
        m_restore = Restore{*site, *record};
        accept();
        return;
    }
    if (chosen.isEmpty())
        return;
    m_load = chosen;
    accept();
}

void SitesDialog::readAll()
{
    if (isReading() || m_sites.isEmpty())
        return;
    // Lets go of the finished batch of an earlier reading before m_batchRows is filled for a new
    // one.
    cancelReading();
    QList<BatchBoard> ports;
    m_batchRows.clear();
    for (int row = 0; row < m_sites.size(); ++row) {
        // The window holds this port: a second opening would only fail.
        if (!m_busyPort.isEmpty() && m_sites.at(row).address == m_busyPort) {
            setCell(row, Estado, tr("conectada na janela: não lida"));
            continue;
        }
        ports.append({m_sites.at(row).address, m_sites.at(row).openingBound});
        // The batch counts only the boards it was given. With four sites and row 1 held by the
        // window, m_batchRows is 0, 2, 3, so a signal for board 1 belongs to row 2.
        m_batchRows << row;
        setCell(row, Estado, tr("aguardando..."));
    }
    m_batch = new BoardBatch(ports, BoardBatch::DefaultLimit, this);
    connect(m_batch, &BoardBatch::boardStarted, this,
            [this](qsizetype i) { setCell(m_batchRows.at(i), Estado, tr("lendo...")); });
    connect(m_batch, &BoardBatch::boardRead, this, [this](qsizetype i, const BoardDump &dump) {
        ErrorReport::run([&] { siteRead(m_batchRows.at(i), dump.bytes); });
    });
    // The cell has room for a short reason only; the fault's fuller wording goes into its tip.
    connect(m_batch, &BoardBatch::boardFailed, this,
            [this](qsizetype i, BoardSession::Failure failure, const BoardFault &fault) {
                setCell(m_batchRows.at(i), Estado,
                        tr("não foi possível ler: %1").arg(BoardWords::inFewWords(failure)),
                        BoardWords::fault(fault));
            });
    connect(m_batch, &BoardBatch::finished, this, [this] {
        updateButtons();
        Q_EMIT readingFinished();
    });
    m_batch->start();
    // Called once the batch has started, so that isReading() can disable the buttons that must
    // wait for its end.
    updateButtons();
}

// The dump goes into the history first, because the time and the state shown below are worked out
// from the records, this one included.
void SitesDialog::siteRead(int row, const QByteArray &dump)
{
    const QString folder = siteHistoryFolder(m_sites.at(row).name);
    QString trouble;
    try {
        recordRead(folder, dump, QDateTime::currentDateTime());
    } catch (const FileError &e) {
        // A read that could not be stored still counts for the table: callsign and state come from
        // the dump, and this text becomes the tip of the state cell.
        trouble = QString::fromUtf8(e.what());
    }
    setCell(row, Indicativo, recordCallsign(dump));
    // If storing failed, the newest time in the history is that of an older read, so the clock's
    // time is shown instead.
    setCell(row, UltimaLeitura, trouble.isEmpty() ? shownTime(lastReadTime(folder))
                                                  : recordTimeText(QDateTime::currentDateTime()));
    try {
        const SiteStatus status = statusAfterRead(siteRecords(folder), dump);
        setCell(row, Estado, SiteWords::state(status.state), trouble);
    } catch (const FileError &e) {
        showUnreadableHistory(row, e);
    }
}

void SitesDialog::showUnreadableHistory(int row, const FileError &e)
{
    setCell(row, Estado, tr("histórico ilegível"), QString::fromUtf8(e.what()));
}

void SitesDialog::cancelReading()
{
    if (!m_batch)
        return;
    m_batch->cancel();
    // Deletion waits for the event loop, since this can run inside one of the batch's own signals.
    // Clearing the pointer makes a second call, such as the destructor's after done(), do nothing.
    m_batch->deleteLater();
    m_batch = nullptr;
}

// Closing gives up the reading: the boards not read yet stay as they were.
void SitesDialog::done(int result)
{
    // accept(), reject() and the window's close button all end in done(), so this one call covers
    // them. It comes first so that the batch is cancelled before the caller resumes after exec().
    cancelReading();
    QDialog::done(result);
}
