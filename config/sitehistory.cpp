// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/sitehistory.h"

#include "config/appidentity.h"
#include "config/atomicwrite.h"
#include "config/configfile.h"
#include "config/configstring.h"
#include "config/cwcallsign.h"
#include "config/fileerror.h"
#include "config/filenode.h"
#include "config/ownfiles.h"
#include "config/visibletext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Keeps a site's history as files in one folder, and works out from them what the board last held,
// which record to restore and which callsign to expect. A record's name carries its time, number
// and kind, so siteRecords() builds the list from names, and contents are read when a comparison
// needs them. recordRead() and recordWrite() both store through keep(), which lists the folder,
// asks nextRecordSlot() for a slot and creates a new file. The status, restore and callsign
// functions take a list from their caller and rely on its oldest-first order. The recording
// functions do not take SiteWriteLock themselves; that is left to the caller.
const QString kLastReadFile = QStringLiteral("ultima-leitura.txt");
const QString kWriteLockFile = QStringLiteral("gravacao.lock");
// Names tried after one that another process took meanwhile.
constexpr int kNameTries = 50;
// Records in one second of the names, three digits in the name.
constexpr int kMaxSequence = 999;

// A regular file, and not through a link.
bool isPlainFile(const QString &path)
{
    return nodeKind(path, false) == NodeKind::Regular;
}

// A site's folder is a folder of its own: through a link its records would
// be written, and read, wherever the link leads.
void checkFolder(const QString &folder)
{
    const NodeKind kind = nodeKind(folder, false);
    // A missing folder passes: siteRecords() then lists nothing, and makeFolder() goes on to
    // create it.
    if (kind == NodeKind::Missing)
        return;
    if (kind == NodeKind::Link)
        throw FileError(QStringLiteral("A pasta do histórico \"%1\" é um link; o histórico não é lido nem gravado "
                                       "através de links. Ponha uma pasta de verdade no lugar dele.")
                            .arg(QDir::toNativeSeparators(folder))
                            .toStdString());
    if (kind != NodeKind::Folder)
        throw FileError(QStringLiteral("O histórico \"%1\" não é uma pasta: %2.")
                            .arg(QDir::toNativeSeparators(folder), nodeKindText(kind))
                            .toStdString());
}

// The check has to come before mkpath(), which also succeeds when the path already exists as a
// link to a folder.
void makeFolder(const QString &folder)
{
    checkFolder(folder);
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Não foi possível gravar na pasta \"%1\": a pasta não pôde ser criada")
                            .arg(QDir::toNativeSeparators(folder))
                            .toStdString());
}

// Drops the milliseconds, since file names hold whole seconds. Without this, 14:30:10.400 would
// count as later than a record of 14:30:10, and nextRecordSlot() would give out that second's
// number 1 again.
QDateTime toSecond(const QDateTime &when)
{
    return QDateTime(when.date(), QTime(when.time().hour(), when.time().minute(), when.time().second()));
}

// Lists the folder once, then looks for a free name by trying to create the file, so a name taken
// after the listing shows up as a failed try and not as an overwritten record.
SiteRecord keep(const QString &folder, QByteArrayView bytes, const QDateTime &when, RecordKind kind)
{
    makeFolder(folder);
    const QByteArrayView kept = bytes.first(std::min<qsizetype>(bytes.size(), TamanhoStringConfig));
    QList<SiteRecord> records = siteRecords(folder);
    for (int tries = 0; tries < kNameTries; ++tries) {
        const auto [slot, sequence] = nextRecordSlot(records, when);
        SiteRecord record{QDir(folder).filePath(recordFileName(slot, sequence, kind)), slot, sequence, kind};
        // A new file, never over or through anything planted under its name;
        // a name taken since the folder was listed (another process's record)
        // moves this one on to the next.
        if (createFileIfNameFree(record.path, kept))
            return record;
        // Puts the taken slot into the list in memory, so that the next nextRecordSlot() moves
        // past it: when 143010 is taken, the next try is 143010.002.
        records.append(record);
    }
    // Refused as a taken name is.
    createFileAtomically(records.last().path, kept);
    return records.last();
}

// The newest record that says what the board held.
std::optional<SiteRecord> newestKnown(const QList<SiteRecord> &records)
{
    // Searches from the newest end, which relies on the order siteRecords() gives. For a read, a
    // write and then a sent record, the result is the write.
    const auto it = std::find_if(records.crbegin(), records.crend(),
                                 [](const SiteRecord &r) { return r.kind != RecordKind::Sent; });
    return it == records.crend() ? std::nullopt : std::optional(*it);
}

} // namespace

QString siteHistoryRoot()
{
    return AppIdentity::dataFolder() + QStringLiteral("/repetidoras");
}

QString siteHistoryFolder(const QString &site)
{
    // The name is joined as it stands. One that passed siteNameProblem() has no slash and no dot
    // in front, so it names a folder directly under the root.
    return siteHistoryRoot() + QLatin1Char('/') + site;
}

void moveSiteHistory(const QString &fromFolder, const QString &toFolder)
{
    const QDir from(fromFolder);
    if (fromFolder == toFolder || !from.exists())
        return;
    const QDir to(toFolder);
    // Hidden entries count as content too. An empty target is accepted, and removed below.
    if (to.exists() && !to.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        throw FileError(QStringLiteral("Já existe um histórico na pasta \"%1\".")
                            .arg(QDir::toNativeSeparators(toFolder))
                            .toStdString());
    // rename() does not replace an existing name, so an empty target has to go first. The result
    // is not checked: the target is often missing, and one that could not be removed makes the
    // rename fail and throw.
    QDir().rmdir(toFolder);
    if (!QDir().rename(fromFolder, toFolder))
        throw FileError(QStringLiteral("Não foi possível mover o histórico de \"%1\" para \"%2\".")
                            .arg(QDir::toNativeSeparators(fromFolder), QDir::toNativeSeparators(toFolder))
                            .toStdString());
}

// recordFromFileName() reads these names back, so the two must change together. Number 1 is left
// out of the name; a third record of one second, if a write, ends in ".003-gravacao.ro".
QString recordFileName(const QDateTime &when, int sequence, RecordKind kind)
{
    QString name = when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // ".002" sorts after "-" and before ".010": names list in their order.
    if (sequence > 1)
        name += QStringLiteral(".%1").arg(sequence, 3, 10, QLatin1Char('0'));
    switch (kind) {
    case RecordKind::Write:
        return name + QStringLiteral("-gravacao.ro");
    case RecordKind::Sent:
        return name + QStringLiteral("-enviada.ro");
    case RecordKind::Read:
        break;
    }
    return name + QStringLiteral("-leitura.ro");
}

std::optional<SiteRecord> recordFromFileName(const QString &folder, const QString &fileName)
{
    // The number group takes 002 to 999. It refuses ".001", which recordFileName() never writes,
    // so a slot and kind have a single valid name.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d\\d)-(\\d\\d)-(\\d\\d)(\\d\\d)(\\d\\d)(?:\\.(00[2-9]|0[1-9]\\d|[1-9]\\d\\d))?-(leitura|gravacao|enviada)\\.ro$"));
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks digits, not the calendar: 2026-02-31 or an hour of 25 gets this far and
    // is turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // No number in the name stands for the first record of its second.
    const int sequence = m.captured(7).isEmpty() ? 1 : m.captured(7).toInt();
    const RecordKind kind = m.captured(8) == u"gravacao" ? RecordKind::Write
        : m.captured(8) == u"enviada"                    ? RecordKind::Sent
                                                         : RecordKind::Read;
    return SiteRecord{QDir(folder).filePath(fileName), QDateTime(date, time), sequence, kind};
}

QList<SiteRecord> siteRecords(const QString &folder)
{
    checkFolder(folder);
    QList<SiteRecord> records;
    // QDir::Files also lists links that lead to files, so each name that parses still has to pass
    // isPlainFile().
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.ro")}, QDir::Files | QDir::System);
    for (const QString &name : names) {
        std::optional<SiteRecord> record = recordFromFileName(folder, name);
        if (record && isPlainFile(record->path))
            records.append(*record);
    }
    // nextRecordSlot() and the searches from the end depend on this order. The kind takes no part:
    // two records with the same time and number but different kinds compare equal, and std::sort
    // promises no order between them.
    std::sort(records.begin(), records.end(), [](const SiteRecord &a, const SiteRecord &b) {
        return a.when != b.when ? a.when < b.when : a.sequence < b.sequence;
    });
    return records;
}

QByteArray recordBytes(const SiteRecord &record)
{
    return recordContent(record).bytes;
}

ConfigFileContent recordContent(const SiteRecord &record)
{
    return readWholeConfigFile(record.path, false);
}

QStringList skippedHistoryFiles(const QString &folder)
{
    QStringList skipped;
    // Unlike siteRecords(), this does not check the folder itself and does not throw for a link.
    // AllEntries brings in folders too, so a folder bearing a record's name is reported.
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                     | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        if ((name == kLastReadFile || recordFromFileName(folder, name)) && !isPlainFile(path))
            skipped.append(path);
    }
    return skipped;
}

// Reads just the last record, so the list must be sorted. With a newest record of 14:30:10, number
// 1, both 14:30:10.700 and a clock set back to 13:30:00 give 14:30:10, number 2; 14:30:11 gives
// that second, number 1.
std::pair<QDateTime, int> nextRecordSlot(const QList<SiteRecord> &records, const QDateTime &when)
{
    const QDateTime second = toSecond(when);
    if (records.isEmpty() || records.last().when < second)
        return {second, 1};
    // A fourth digit would not fit the name, so after number 999 the next second is used, even if
    // the clock has not reached it. Later records go on from there until the clock passes it.
    if (records.last().sequence >= kMaxSequence)
        return {records.last().when.addSecs(1), 1};
    return {records.last().when, records.last().sequence + 1};
}

// The record is kept before the time is noted: if keeping it throws, the time of the latest read
// stays as it was.
std::optional<SiteRecord> recordRead(const QString &folder, QByteArrayView dump, const QDateTime &when)
{
    // Cut to the length keep() stores, since a longer dump would differ from the newest record
    // each time and add one at every read.
    const QByteArray bytes = dump.first(std::min<qsizetype>(dump.size(), TamanhoStringConfig)).toByteArray();
    const QList<SiteRecord> records = siteRecords(folder);
    std::optional<SiteRecord> added;
    // After bytes only sent, a read tells what the board holds: it is kept.
    if (records.isEmpty() || records.last().kind == RecordKind::Sent || recordBytes(records.last()) != bytes)
        added = keep(folder, bytes, when, RecordKind::Read);
    // When nothing was added, keep() did not run, so the folder is checked again here before a
    // file is put into it.
    makeFolder(folder);
    // In place of whatever stands under the name, a link included: never
    // written through one.
    replaceFileAtomically(QDir(folder).filePath(kLastReadFile),
                          toSecond(when).toString(Qt::ISODate).toUtf8() + '\n');
    return added;
}

// Does not compare with the newest record as recordRead() does: writing the same bytes twice
// leaves two records.
SiteRecord recordWrite(const QString &folder, QByteArrayView sent, const QDateTime &when, RecordKind kind)
{
    return keep(folder, sent, when, kind);
}

std::optional<QDateTime> lastReadTime(const QString &folder)
{
    // A link or a missing folder means no known time here, where checkFolder() would throw for the
    // link.
    if (nodeKind(folder, false) != NodeKind::Folder)
        return std::nullopt;
    const OpenedFile opened = openRegularFile(QDir(folder).filePath(kLastReadFile), false);
    if (!opened.isRegular())
        return std::nullopt;
    QFile file;
    // AutoCloseHandle hands the descriptor to the QFile, which closes it on leaving the function.
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    // The noted time, such as 2026-12-16T14:30:10, takes 19 bytes and a line end, so 64 are enough
    // however large the file has become. Text that is not a date ends as no time.
    const QDateTime when = QDateTime::fromString(QString::fromUtf8(file.read(64)).trimmed(), Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

// Treats the newest record that was not just sent as if it had been read now. A write alone is
// compared with itself and gives Equal; a write of A followed by a read of B gives Changed.
SiteStatus siteStatus(const QList<SiteRecord> &records)
{
    const std::optional<SiteRecord> known = newestKnown(records);
    // A history made up of sent records alone ends here too, with the default state NoRead.
    if (!known)
        return SiteStatus();
    SiteStatus status = statusAfterRead(records, recordBytes(*known));
    status.newest = known;
    return status;
}

// Compares the dump with the newest write, whose file is read here; sent records are passed over.
// The newest field stays unset, as the dump may have no record, and siteStatus() fills it in.
SiteStatus statusAfterRead(const QList<SiteRecord> &records, QByteArrayView dump)
{
    SiteStatus status;
    status.board = dump.first(std::min<qsizetype>(dump.size(), TamanhoStringConfig)).toByteArray();
    const auto write = std::find_if(records.rbegin(), records.rend(),
                                    [](const SiteRecord &r) { return r.kind == RecordKind::Write; });
    if (write == records.rend()) {
        status.state = SiteState::NoWrite;
        return status;
    }
    status.lastWrite = *write;
    status.written = recordBytes(*write);
    status.state = status.board == status.written ? SiteState::Equal : SiteState::Changed;
    return status;
}

QString recordCallsign(QByteArrayView bytes)
{
    return visibleText(callsignField(bytes).toByteArray().trimmed());
}

QString recordTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

namespace {

// "16/12/2026 14:30" or "16/12/2026" as the start of a record's file name;
// a file name's own start as it is.
std::optional<QString> recordNamePrefix(const QString &when)
{
    static const QRegularExpression shown(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d{4})(?: (\\d\\d):(\\d\\d))?$"));
    // Two to six digits of time are accepted, so "2026-12-16-14" stands for the whole hour.
    static const QRegularExpression named(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d(?:-\\d{2,6})?(?:\\.\\d{3})?$"));
    if (named.match(when).hasMatch())
        return when;
    const QRegularExpressionMatch m = shown.match(when);
    if (!m.hasMatch())
        return std::nullopt;
    // The shown date is day first and the name year first: "16/12/2026 14:30" becomes
    // "2026-12-16-1430", which fits any second of that minute. Without a time the prefix covers
    // the whole day.
    QString prefix = QStringLiteral("%1-%2-%3").arg(m.captured(3), m.captured(2), m.captured(1));
    if (m.hasCaptured(4))
        prefix += QStringLiteral("-%1%2").arg(m.captured(4), m.captured(5));
    return prefix;
}

} // namespace

RestoreChoice recordToRestore(const QList<SiteRecord> &records, const QString &when)
{
    using Missing = RestoreChoice::Missing;
    if (!when.isEmpty()) {
        // A record's whole name, as the history folder lists it.
        for (const SiteRecord &r : records) {
            // Whole names must be tried first: they do not fit the forms recordNamePrefix() takes
            // and would end as NoSuchRecord.
            const QString name = QFileInfo(r.path).fileName();
            if (name == when || name == when + QStringLiteral(".ro"))
                return {r, Missing::None};
        }
        const std::optional<QString> prefix = recordNamePrefix(when);
        if (!prefix)
            return {std::nullopt, Missing::NoSuchRecord};
        // Newest first, so "2026-12-16-143010" picks number 002 over number 1 of that second. The
        // earlier one is reached by its whole name.
        for (auto it = records.crbegin(); it != records.crend(); ++it) {
            if (QFileInfo(it->path).fileName().startsWith(*prefix))
                return {*it, Missing::None};
        }
        return {std::nullopt, Missing::NoSuchRecord};
    }
    // With reverse iterators std::next() steps to the older record. A read of A, a write of B and
    // a write of C give B; a read of A, a sent X and a write of B give A.
    const auto lastWrite = std::find_if(records.crbegin(), records.crend(),
                                        [](const SiteRecord &r) { return r.kind == RecordKind::Write; });
    if (lastWrite == records.crend())
        return {std::nullopt, Missing::NoWrite};
    // A read before the write that found the board holding the newest
    // record is not kept: that record, read or write, is what it held.
    const auto before = std::find_if(std::next(lastWrite), records.crend(),
                                     [](const SiteRecord &r) { return r.kind != RecordKind::Sent; });
    if (before == records.crend())
        return {std::nullopt, Missing::NothingBefore};
    return {*before, Missing::None};
}

// The field is returned as the record holds it, padding included; holdsAnotherCallsign() does the
// trimming and folds the case.
QByteArray lastKnownCallsign(const QList<SiteRecord> &records)
{
    const auto write = std::find_if(records.crbegin(), records.crend(),
                                    [](const SiteRecord &r) { return r.kind == RecordKind::Write; });
    const std::optional<SiteRecord> known = write != records.crend() ? std::optional(*write) : newestKnown(records);
    return known ? callsignField(recordBytes(*known)).toByteArray() : QByteArray();
}

// With nothing expected the answer is false, so a site without a known callsign matches whatever
// board answers. Otherwise "abc " and "ABC" count as the same.
bool holdsAnotherCallsign(QByteArrayView expected, QByteArrayView dump)
{
    const QByteArray found = callsignField(dump).toByteArray().trimmed().toUpper();
    return !expected.isEmpty() && found != expected.toByteArray().trimmed().toUpper();
}

struct SiteWriteLock::Private
{
    QString folder;
    // Null until the first tryLock(), so isLocked() and holder() test it before use.
    std::unique_ptr<QLockFile> file;
};

SiteWriteLock::SiteWriteLock(const QString &folder)
    : d(std::make_unique<Private>())
{
    d->folder = folder;
}

// Defined here because Private is complete only in this file. Destroying the QLockFile releases a
// lock still held.
SiteWriteLock::~SiteWriteLock() = default;

SiteWriteLock::Attempt SiteWriteLock::tryLock()
{
    // QLockFile does not allow a second tryLock() on a lock it already holds, so a repeated call
    // ends here.
    if (isLocked())
        return Attempt::Taken;
    makeFolder(d->folder);
    // The object outlives a failed attempt, so that holder() can ask it who has the lock.
    if (!d->file) {
        d->file = std::make_unique<QLockFile>(QDir(d->folder).filePath(kWriteLockFile));
        // Only a lock whose process has died is taken over: a write over a
        // slow link may hold it for long.
        d->file->setStaleLockTime(0);
    }
    if (d->file->tryLock(0))
        return Attempt::Taken;
    // LockFailedError means that somebody else has the lock; other errors, such as missing
    // permission, mean that the file could not be made.
    return d->file->error() == QLockFile::LockFailedError ? Attempt::HeldElsewhere : Attempt::Impossible;
}

bool SiteWriteLock::isLocked() const
{
    return d->file && d->file->isLocked();
}

// Meant for after a HeldElsewhere: it gives 0 while this object holds the lock itself, and before
// the first tryLock(). The holder may be gone by the time the caller uses the number.
qint64 SiteWriteLock::holder() const
{
    qint64 pid = 0;
    QString host, application;
    if (d->file && !d->file->isLocked() && d->file->getLockInfo(&pid, &host, &application))
        return pid;
    return 0;
}
