// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/sitebook.h"
#include "config/sitehistory.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

// The site book on the command line. A word given where a port goes is
// the port when it looks like one (a path under /dev/, a network address,
// COMn); otherwise, when the book has a site of that name, that site's
// address; otherwise the word as given. Where a file may go as well (mostrar,
// comparar), a word with a "/" is always a file, a site's name is the site,
// and any other word a file: "./NOME" names a file that shares a site's
// name.

// The book, or UsoInvalido naming its file and the bad line.
SiteBook loadSiteBook();

// A board named on the command line: its port, and its site when it came
// from the book.
struct BoardTarget
{
    QString port;
    QString site; // empty: not one of the book's
    // How long each stage of its opening may stay silent; zero: the
    // session's default (--prazo, or the standard).
    std::chrono::milliseconds openingBound{0};
};

// --prazo of this run, when given: it wins over every site's own bound.
void setRunOpeningBound(std::optional<std::chrono::seconds> bound);

// The opening bound of a site's board in this run (chosenOpeningBound()).
std::chrono::milliseconds siteOpeningBound(const Site &site);

// A site's board, with its opening bound in this run.
BoardTarget siteTarget(const Site &site);

// Where a port goes.
BoardTarget resolvePortArgument(const QString &argument);

// The boards of one run, each once: a run never reads or writes one board
// twice, side by side. A board is one name (a site's, or a port as given)
// and one address; a local port is the device it leads to.
class BoardsOfARun
{
public:
    // Whether the board is new to the run. A name already taken is simply
    // not new; another name for an address already taken is told on
    // standard error.
    bool isNew(const QString &name, const QString &address);

private:
    QSet<QString> m_names;
    QHash<QString, QString> m_addresses; // the board's address → the first name for it
};

// Where a port or a file goes: the board, or nullopt for a file.
std::optional<BoardTarget> resolveSourceArgument(const QString &argument);

// Keeps a read in the site's history: the new record, or nullopt when the
// board held the newest record already. Throws FileError.
std::optional<SiteRecord> recordSiteRead(const QString &site, const QByteArray &dump);

// What a read of a site's board leaves in its history: a new record when the
// board changed, and the time of the read. Then, when it no longer holds the
// last write, says so on standard error with that write's date and the
// settings that differ. A history that cannot be written is told, not fatal,
// unless `required`: then it is UsoInvalido, before anything is written to
// the board. Returns the new record, if any.
std::optional<SiteRecord> noteSiteRead(const QString &site, const QByteArray &dump, bool required = false);

// What could not be done with a site's history, as every command tells it:
// "serra-145: a leitura não pôde ser registrada no histórico: WHY". Without
// a site, the sentence starts the message.
enum class HistoryStep {
    KeepRead,  // a read could not be kept
    Keep,      // a record, whichever, could not be kept
    Read,      // the history could not be read
};
QString historyFailureText(HistoryStep step, const QString &site, const QString &why);

// Another process holds the site's history for a write to its board:
// "serra: aguardando o histórico, em uso por outro processo (PID 1234)...",
// and, once the wait has run out, why nothing was written (after the name).
QString historyWaitText(const QString &site, qint64 holder);
QString historyBusyText(qint64 holder);

// Says on standard error which files of the site's history are skipped,
// because they are links or anything else than a regular file.
void warnOfSkippedHistoryFiles(const QString &site);

// "serra-145: a placa mudou desde a última gravação (16/12/2026 14:30):"
// and the differing settings, one an indented line; empty when the site's
// board holds its last write, or none is recorded.
QString driftText(const QString &site);
