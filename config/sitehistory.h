// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Each site's history: a folder of ordinary configuration files, one for
// every write to the board and one for every read that found the board
// holding something else than the newest record. Users read, compare and
// restore them by hand as any .ro file; the file name says when, and
// whether the program wrote or read it:
//   2026-12-16-143005-leitura.ro     read from the board
//   2026-12-16-143010-gravacao.ro    written to the board, and kept there
//   2026-12-16-143010-enviada.ro     sent to the board, but not found there
//                                    after, or not read back to see
//   2026-12-16-143010.002-leitura.ro a later record of the same second
// Beside them, ultima-leitura.txt holds the time of the latest read, which
// adds no record when nothing changed. A write takes the site's lock file
// (gravacao.lock) first, so that two processes never write one board, nor
// its history, at once.

enum class RecordKind {
    Read,
    Write, // what the board holds since: it was read back, or the line stayed open
    Sent,  // what the board may not hold: it was sent, and then not found there, or not checked
};

struct SiteRecord
{
    QString path;
    QDateTime when;   // local time, to the second
    int sequence = 1; // among the records of the same second
    RecordKind kind = RecordKind::Read;

    friend bool operator==(const SiteRecord &, const SiteRecord &) = default;
};

// Where the histories are kept: "repetidoras" in the program's data folder.
QString siteHistoryRoot();
QString siteHistoryFolder(const QString &site);

// Moves a renamed site's history to the folder of its new name. A missing
// folder is nothing to move; a folder that already holds files there is
// refused, so that two histories never mix. Throws FileError.
void moveSiteHistory(const QString &fromFolder, const QString &toFolder);

QString recordFileName(const QDateTime &when, int sequence, RecordKind kind);
// The record a file name stands for, or nullopt for any other file.
std::optional<SiteRecord> recordFromFileName(const QString &folder, const QString &fileName);

// The folder's records, oldest first. A missing folder has none. Only
// regular files count: a link or anything else under a record's name is
// skipped (skippedHistoryFiles() names them). Throws FileError when the
// folder is a link, or not a folder.
QList<SiteRecord> siteRecords(const QString &folder);

// The record's configuration string; a record that has become a link is
// refused. Throws FileError.
QByteArray recordBytes(const SiteRecord &record);
// The same with the record's length, for putting it back on a board: see
// ConfigFileContent::holdsOneConfiguration(). Throws FileError.
ConfigFileContent recordContent(const SiteRecord &record);

// What the history skips: links and anything else that is not a regular file
// under the name of a record or of the time of the latest read, so that the
// front ends can warn of them.
QStringList skippedHistoryFiles(const QString &folder);

// Keeps what a read of the board gave (its first 32 bytes), as a new record
// when they differ from the newest record or that one was only sent, and notes the time of the read
// either way. The new record, or nullopt. Each record is a new file, made
// whole before it takes its name and never over or through anything there;
// the time of the read replaces what stands under its name, a link
// included, without writing through it; a site folder that is a link is
// refused. Throws FileError.
std::optional<SiteRecord> recordRead(const QString &folder, QByteArrayView dump, const QDateTime &when);

// Keeps the bytes sent to the board, as a write, or as sent when the board
// was not found holding them. A name that another process takes meanwhile is
// left to it: the record takes the next one. Throws FileError.
SiteRecord recordWrite(const QString &folder, QByteArrayView sent, const QDateTime &when,
                       RecordKind kind = RecordKind::Write);

// The time of the latest read, when one was noted.
std::optional<QDateTime> lastReadTime(const QString &folder);

// A record always comes after the newest one, also when the clock has gone
// back since (a summer-time change, a corrected clock): the time and
// sequence the next record takes.
std::pair<QDateTime, int> nextRecordSlot(const QList<SiteRecord> &records, const QDateTime &when);

// The state of a site, from its history.
enum class SiteState {
    Equal,   // the board held the last write when last read
    Changed, // it held something else
    NoWrite, // read, never written by the program
    NoRead,  // no record at all
};

struct SiteStatus
{
    SiteState state = SiteState::NoRead;
    std::optional<SiteRecord> lastWrite;
    std::optional<SiteRecord> newest;
    QByteArray written; // the last write's bytes
    QByteArray board;   // the newest read's or write's bytes: what the board last held
};

// After a write, the board holds what was written until a read says
// otherwise; bytes only sent tell nothing of it. Throws FileError when a record cannot be read.
SiteStatus siteStatus(const QList<SiteRecord> &records);

// The state once the board has been read and found holding `dump`, whether
// or not the read could be recorded. Throws FileError.
SiteStatus statusAfterRead(const QList<SiteRecord> &records, QByteArrayView dump);

// The record to write back to a site's board. Without `when`: what the board
// held before the program last wrote it, the newest record older than the
// last write that says what the board held then: a read, or an earlier
// write (a read that found the board holding the newest record is not kept,
// so after two writes in a row the first one is what the board held). A
// record of bytes sent but not kept says nothing of the board. With `when`,
// a moment as a record's file name begins ("2026-12-16-1430") or as the
// program shows one ("16/12/2026 14:30"): the newest record of that moment,
// of any kind; or a record's whole file name, with or without ".ro", for two
// records of one second.
struct RestoreChoice
{
    enum class Missing {
        None,
        NoWrite,        // no write recorded: nothing to undo
        NothingBefore,  // no record of what the board held before the last write
        NoSuchRecord,   // no record of that moment, or `when` is none of the forms
    };
    std::optional<SiteRecord> record;
    Missing missing = Missing::NoSuchRecord;
};
RestoreChoice recordToRestore(const QList<SiteRecord> &records, const QString &when = {});

// The callsign of the site's own board, as its history knows it: that of the
// last write (what the program put on it; a read made since, by any command,
// may have met another board), else of the newest read; empty when none.
// Throws FileError.
QByteArray lastKnownCallsign(const QList<SiteRecord> &records);
// Whether a board read for the site holds another callsign than the one its
// history last knew: then it is likely another board than the site's
// (an address edited by mistake). Case and padding do not count.
bool holdsAnotherCallsign(QByteArrayView expected, QByteArrayView dump);

// Held while a write to a site's board runs, from the read before it to the
// last record after it, by one process of the machine at a time. A lock
// whose process has died is taken over.
class SiteWriteLock
{
public:
    explicit SiteWriteLock(const QString &folder);
    ~SiteWriteLock();
    SiteWriteLock(const SiteWriteLock &) = delete;
    SiteWriteLock &operator=(const SiteWriteLock &) = delete;

    enum class Attempt {
        Taken,
        HeldElsewhere, // by another process (holder())
        Impossible,    // the lock file cannot be made: neither can any record, which says why
    };
    // Takes the lock if it is free; never waits. Throws FileError when the
    // folder cannot be made.
    Attempt tryLock();
    bool isLocked() const;
    // The process that holds it, when known (0: not known).
    qint64 holder() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The callsign at the start of a configuration string, as a table shows it:
// trimmed, as visibleText() shows bytes.
QString recordCallsign(QByteArrayView bytes);

// "16/12/2026 14:30", as the program shows a record's time.
QString recordTimeText(const QDateTime &when);
