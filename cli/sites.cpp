// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sites.h"

#include "cli/arguments.h"
#include "cli/clitext.h"
#include "cli/console.h"
#include "cli/exitcode.h"
#include "config/configdiff.h"
#include "config/fileerror.h"
#include "config/sitehistory.h"
#include "link/boardsession.h"
#include "link/networkaddress.h"
#include "words/portcheck.h"
#include "link/sitelockwait.h"
#include "words/sitelistwords.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// Turns words from the command line into board targets and keeps each site's history of reads.
// Both resolve functions look words up in the site book through findSite(), and differ in what
// becomes of a word that names no site. Targets of sites take their opening bound from
// siteOpeningBound(), so setRunOpeningBound() must be called before they are resolved. On the
// history side, noteSiteRead() records a dump and then reports skipped files and drift.
bool mayBeSiteName(const QString &word)
{
    return !word.contains(u'/') && !word.contains(u'\\') && !siteNameProblem(word);
}

// --prazo, when given: one process runs one command, so it holds for the
// whole run (setRunOpeningBound()).
std::optional<std::chrono::seconds> s_runOpeningBound;

std::optional<Site> findSite(const QString &word)
{
    // The book is not loaded for a port or for a word that cannot be a site's name, so a book with
    // a bad line does not stop a command given /dev/ttyUSB0.
    if (portKind(word) != PortKind::None || !mayBeSiteName(word))
        return std::nullopt;
    return loadSiteBook().find(word);
}

// Where a file may go as well, a book that cannot be read does not stop a
// word that names a file: the file is what is read, with a word about the
// book. A word that names no file may have been a site: the book's fault
// is told, with its line.
std::optional<Site> findSiteOrFile(const QString &word)
{
    try {
        return findSite(word);
    } catch (const CliError &e) {
        if (!QFileInfo::exists(word))
            throw;
        printMessage(Cli::tr("Atenção: %1\n\"%2\" foi tomado como arquivo.").arg(e.message(), word));
        return std::nullopt;
    }
}

} // namespace

SiteBook loadSiteBook()
{
    const QString path = siteBookPath();
    try {
        return readSiteBook(path, portNameProblem);
    } catch (const FileError &e) {
        throw usoInvalido(QString::fromUtf8(e.what()));
    } catch (const SiteListError &e) {
        throw usoInvalido(Cli::tr("Lista de repetidoras \"%1\", linha %2: %3")
                              .arg(QDir::toNativeSeparators(path))
                              .arg(e.line())
                              .arg(siteListErrorWords(e)));
    }
}

void setRunOpeningBound(std::optional<std::chrono::seconds> bound)
{
    s_runOpeningBound = bound;
}

std::chrono::milliseconds siteOpeningBound(const Site &site)
{
    return chosenOpeningBound(s_runOpeningBound, site.openingBound, BoardSession::defaultOpeningBound());
}

BoardTarget siteTarget(const Site &site)
{
    return {site.address, site.name, siteOpeningBound(site)};
}

BoardTarget resolvePortArgument(const QString &argument)
{
    if (const std::optional<Site> site = findSite(argument))
        return siteTarget(*site);
    // A word that names no site goes on as an address exactly as typed, with an empty site name;
    // nothing here checks that such a port exists.
    return {argument, QString()};
}

bool BoardsOfARun::isNew(const QString &name, const QString &address)
{
    // A repeated name is dropped without a word, while a new name for an address already taken is
    // reported below.
    if (m_names.contains(name))
        return false;
    // A link to a port (/dev/serial/by-id/...) and the port are one board.
    const QString canonical = QFileInfo(address).canonicalFilePath();
    // The canonical path is empty when the file does not exist, as with an unplugged adapter; the
    // address as written is then the key. Network addresses are also compared as written, so two
    // spellings of one host count as two boards.
    const QString board = portKind(address) == PortKind::Network || canonical.isEmpty() ? address : canonical;
    if (const auto first = m_addresses.constFind(board); first != m_addresses.constEnd()) {
        printMessage(Cli::tr("%1: o mesmo endereço de %2 (%3); a placa é lida e gravada uma vez só, como %2.")
                         .arg(name, *first, address));
        return false;
    }
    // Only accepted boards are remembered. A name refused for its address is not, so giving it
    // again prints the message again.
    m_names.insert(name);
    m_addresses.insert(board, name);
    return true;
}

std::optional<BoardTarget> resolveSourceArgument(const QString &argument)
{
    // The order decides between meanings: first a word spelled as a port, then a site, and last
    // what the disk says. A site therefore wins over a link of the same name that leads to a port.
    if (portKind(argument) != PortKind::None)
        return BoardTarget{argument, QString()};
    if (const std::optional<Site> site = findSiteOrFile(argument))
        return siteTarget(*site);
    // A link to a port is a port, as ler takes it.
    if (portKindOnDisk(argument) != PortKind::None)
        return BoardTarget{argument, QString()};
    // No target means that the word is not a board, and the caller is to take it as a file.
    return std::nullopt;
}

std::optional<SiteRecord> recordSiteRead(const QString &site, const QByteArray &dump)
{
    return recordRead(siteHistoryFolder(site), dump, QDateTime::currentDateTime());
}

QString historyFailureText(HistoryStep step, const QString &site, const QString &why)
{
    QString text;
    switch (step) {
    case HistoryStep::KeepRead:
        text = Cli::tr("a leitura não pôde ser registrada no histórico");
        break;
    case HistoryStep::Keep:
        text = Cli::tr("o histórico não pôde ser registrado");
        break;
    case HistoryStep::Read:
        text = Cli::tr("o histórico não pôde ser lido");
        break;
    }
    // Without a site the text opens the message and needs a capital; with one it follows "site: "
    // and stays in lower case. text[0] needs a non-empty text, so a new HistoryStep must get a
    // case above.
    if (site.isEmpty())
        text[0] = text[0].toUpper();
    else
        text = site + QStringLiteral(": ") + text;
    return text + QStringLiteral(": ") + why;
}

namespace {

QString holderText(qint64 holder)
{
    // Zero or a negative holder stands for an unknown process, and the messages then leave the PID
    // out.
    return holder > 0 ? Cli::tr(" (PID %1)").arg(holder) : QString();
}

} // namespace

QString historyWaitText(const QString &site, qint64 holder)
{
    return Cli::tr("%1: aguardando o histórico, em uso por outro processo%2...").arg(site, holderText(holder));
}

QString historyBusyText(qint64 holder)
{
    return Cli::tr("o histórico está em uso por outro processo%1 há mais de %2 segundos; nada foi gravado "
                   "nessa placa.")
        .arg(holderText(holder))
        .arg(std::chrono::seconds(SiteLockWait::DefaultBound).count());
}

std::optional<SiteRecord> noteSiteRead(const QString &site, const QByteArray &dump, bool required)
{
    std::optional<SiteRecord> added;
    try {
        added = recordSiteRead(site, dump);
    } catch (const FileError &e) {
        const QString message = historyFailureText(HistoryStep::KeepRead, site, QString::fromUtf8(e.what()));
        // When the record is required, the failure ends the command before the board is written.
        // Otherwise it is only printed, and the run goes on without a record.
        if (required)
            throw usoInvalido(message
                              + Cli::tr("\nNada foi gravado na placa (use --sem-copia para gravar sem "
                                        "registrar o que ela tinha)."));
        printMessage(message);
        return std::nullopt;
    }
    warnOfSkippedHistoryFiles(site);
    // driftText() reads the history back from disk, so it has to come after recordSiteRead() for
    // this read to be part of the comparison.
    if (const QString drift = driftText(site); !drift.isEmpty())
        printMessage(drift);
    return added;
}

void warnOfSkippedHistoryFiles(const QString &site)
{
    for (const QString &path : skippedHistoryFiles(siteHistoryFolder(site)))
        printMessage(Cli::tr("Atenção: %1: \"%2\" não é um arquivo comum (é um link, ou outra coisa) e foi "
                             "ignorado no histórico.")
                         .arg(site, QDir::toNativeSeparators(path)));
}

QString driftText(const QString &site)
{
    SiteStatus status;
    try {
        status = siteStatus(siteRecords(siteHistoryFolder(site)));
    } catch (const FileError &e) {
        // The failure is returned as text instead of thrown, so noteSiteRead() prints it where a
        // drift would stand and the read still succeeds.
        return historyFailureText(HistoryStep::Read, site, QString::fromUtf8(e.what()));
    }
    // The other states give an empty text. Below this point the code counts on siteStatus() having
    // set lastWrite for a changed board.
    if (status.state != SiteState::Changed)
        return {};
    QString text = site + Cli::tr(": a placa mudou desde a última gravação (%1):")
                              .arg(recordTimeText(status.lastWrite->when));
    // The two labels belong to the two configurations in the same order, "gravado" to what was
    // written and "placa" to what the board holds; swap them only together.
    for (const QString &line : differenceLines(status.written, status.board, Cli::tr("gravado"),
                                               Cli::tr("placa")))
        text += QStringLiteral("\n    ") + line;
    return text;
}
