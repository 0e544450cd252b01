// SPDX-License-Identifier: GPL-3.0-or-later
// Each site's history: dated records named for what they are, reads kept
// only when the board changed, the state a site is in, and what differs.
#undef QT_NO_CAST_FROM_ASCII
#include "config/configdiff.h"
#include "config/configstring.h"
#include "config/fileerror.h"
#include "config/sitehistory.h"
#include "words/sitewords.h"
#include "tests/support/filebytes.h"
#include "tests/support/ownhome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Exercises a site's history on disk, from the names of its records to the choice of one to
// restore. Most tests write records into a temporary folder with recordRead() and recordWrite(),
// list them with siteRecords(), and pass that list to the functions that judge it, such as
// siteStatus() and lastKnownCallsign(). Times are handed in and not taken from the clock, so names
// and order are predictable. The order of the records carries meaning throughout: what the board
// holds and what came before a write both follow from it.
Q_DECLARE_METATYPE(RecordKind)
Q_DECLARE_METATYPE(SiteState)

namespace {

// All times fall on one fixed day, so the expected file names differ in their time part alone.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 16), QTime(hour, minute, second));
}

// Builds a board's bytes that differ by beep number, which lets a test tell records apart by one
// small number. The callsign matters where boards are compared.
QByteArray config(int beep, const char *callsign = "PY2ABC")
{
    ConfigPlaca c;
    c.indicativo = callsign;
    c.beep = beep;
    return buildConfigString(c);
}

// Keeps the order siteRecords() returns, so comparing these names checks the order of the records
// as well as which exist.
QStringList namesIn(const QString &folder)
{
    QStringList names;
    for (const SiteRecord &r : siteRecords(folder))
        names << QFileInfo(r.path).fileName();
    return names;
}

} // namespace

class TestSiteHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots, so the test home is in place before
    // folders() asks for the standard location.
    void initTestCase() { useOwnTestHome(); }
    void folders();
    void fileNames_data();
    void fileNames();
    void readsAreKeptOnlyWhenTheBoardChanged();
    void recordsStayInOrderWhenTheClockGoesBack();
    void state_data();
    void state();
    void differences_data();
    void differences();
    void callsigns_data();
    void callsigns();
    void historyFollowsARename();
    void linksPlantedInTheHistory_data();
    void linksPlantedInTheHistory();
    void recordToRestore_data();
    void recordToRestore();
    void anotherBoard_data();
    void anotherBoard();
    void oneWriterAtATime();
};

void TestSiteHistory::folders()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The site's name is used as the folder's name unchanged, which is why the site book restricts
    // the characters a name may have.
    QCOMPARE(siteHistoryFolder("serra-145"), data + "/repetidoras/serra-145");
}

void TestSiteHistory::fileNames_data()
{
    QTest::addColumn<QString>("name");
    // Where this is false the three columns after it are fillers that fileNames() does not
    // compare.
    QTest::addColumn<bool>("isRecord");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<RecordKind>("kind");
    QTest::newRow("read") << "2026-12-16-143005-leitura.ro" << true << at(14, 30, 5) << 1 << RecordKind::Read;
    QTest::newRow("write, third of its second")
        << "2026-12-16-143005.003-gravacao.ro" << true << at(14, 30, 5) << 3 << RecordKind::Write;
    QTest::newRow("a copy's name") << "PY2ABC-2026-12-16-143005.ro" << false << QDateTime() << 0 << RecordKind::Read;
    // The name has the right shape but the day does not exist, so the date is checked as a date
    // and not just as digits.
    QTest::newRow("no such date") << "2026-02-30-143005-leitura.ro" << false << QDateTime() << 0 << RecordKind::Read;
    QTest::newRow("no such time") << "2026-12-16-250000-leitura.ro" << false << QDateTime() << 0 << RecordKind::Read;
    // The first record of a second carries no number. Accepting ".001" as well would give one
    // record two possible names.
    QTest::newRow("sequence 1 written") << "2026-12-16-143005.001-leitura.ro" << false << QDateTime() << 0
                                        << RecordKind::Read;
    QTest::newRow("sequence of two digits") << "2026-12-16-143005.02-leitura.ro" << false << QDateTime() << 0
                                            << RecordKind::Read;
    QTest::newRow("sequence 999") << "2026-12-16-143005.999-leitura.ro" << true << at(14, 30, 5) << 999
                                  << RecordKind::Read;
    QTest::newRow("sent, not kept") << "2026-12-16-143005.002-enviada.ro" << true << at(14, 30, 5) << 2
                                    << RecordKind::Sent;
    QTest::newRow("other kind") << "2026-12-16-143005-copia.ro" << false << QDateTime() << 0 << RecordKind::Read;
    // A name has to end at ".ro", so a file with a suffix after it is not listed as a record.
    QTest::newRow("temporary file") << "2026-12-16-143005-leitura.ro.Xy12" << false << QDateTime() << 0
                                    << RecordKind::Read;
}

void TestSiteHistory::fileNames()
{
    QFETCH(QString, name);
    const std::optional<SiteRecord> record = recordFromFileName("/h/serra", name);
    QTEST(record.has_value(), "isRecord");
    if (!record)
        return;
    QCOMPARE(record->path, "/h/serra/" + name);
    QTEST(record->when, "when");
    QTEST(record->sequence, "sequence");
    QTEST(record->kind, "kind");
    // Parsing and building must be inverses: the parts read from a name give exactly that name
    // again.
    QCOMPARE(recordFileName(record->when, record->sequence, record->kind), name);
}

void TestSiteHistory::readsAreKeptOnlyWhenTheBoardChanged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("serra-145");
    QVERIFY(!lastReadTime(folder));

    // The first read is always kept, with its 32 bytes only.
    QVERIFY(recordRead(folder, config(1) + "\r\nresto", at(9, 0)));
    QCOMPARE(*lastReadTime(folder), at(9, 0));
    // Reading the same again keeps nothing new, but notes the read.
    QVERIFY(!recordRead(folder, config(1), at(10, 0, 30)));
    QCOMPARE(*lastReadTime(folder), at(10, 0, 30));
    // A write is kept whatever it holds, and a read that then finds what
    // was written adds nothing.
    QCOMPARE(recordWrite(folder, config(7), at(10, 5)).kind, RecordKind::Write);
    // The comparison is with the newest record of either kind, here the write of beep 7.
    QVERIFY(!recordRead(folder, config(7), at(10, 6)));
    // The board changed behind the program's back; then back again.
    QVERIFY(recordRead(folder, config(3), at(11, 0)));
    // Beep 7 is in the history already, but the newest record holds 3, so this read is a change
    // and is kept. Comparing with older records would lose it.
    QVERIFY(recordRead(folder, config(7), at(12, 0)));

    QCOMPARE(namesIn(folder), (QStringList{"2026-12-16-090000-leitura.ro", "2026-12-16-100500-gravacao.ro",
                                            "2026-12-16-110000-leitura.ro", "2026-12-16-120000-leitura.ro"}));
    const QList<SiteRecord> records = siteRecords(folder);
    // Index 0 is the first read, with the trailing text gone, and index 2 the first read after the
    // write.
    QCOMPARE(recordBytes(records.at(0)), config(1));
    QCOMPARE(recordBytes(records.at(2)), config(3));
    // Files that are not records are left alone and not listed.
    QFile other(QDir(folder).filePath("notas.ro"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    // The file ends in .ro like a record, so the count staying at 4 shows that the whole name is
    // checked and not just its ending.
    QCOMPARE(siteRecords(folder).size(), 4);
}

void TestSiteHistory::recordsStayInOrderWhenTheClockGoesBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    recordWrite(dir.path(), config(7), at(14, 30, 5));
    recordRead(dir.path(), config(2), at(14, 30, 5)); // the same second
    // The newest record is at 14:30:05, so a name made from 13:30 would sort before it. The record
    // takes the newest one's second instead and the next number, 003.
    recordRead(dir.path(), config(3), at(13, 30));    // an hour back
    // Once the clock is past the newest record, names follow it again and numbering starts over
    // without a suffix.
    recordWrite(dir.path(), config(4), at(14, 31));
    QCOMPARE(namesIn(dir.path()), (QStringList{"2026-12-16-143005-gravacao.ro", "2026-12-16-143005.002-leitura.ro",
                                                "2026-12-16-143005.003-leitura.ro", "2026-12-16-143100-gravacao.ro"}));
    QCOMPARE(recordBytes(siteRecords(dir.path()).at(2)), config(3));

    // A full second of the names moves on to the next.
    const QList<SiteRecord> full{{"x", at(14, 30, 5), 999, RecordKind::Read}};
    // Number 999 is the last that three digits hold, so the next slot is number 1 of 14:30:06,
    // although the clock says 14:00.
    QCOMPARE(nextRecordSlot(full, at(14, 0)), std::make_pair(at(14, 30, 6), 1));
}

void TestSiteHistory::state_data()
{
    // Events in order: "r" + beep is a read, "w" + beep a write, "s" + beep
    // bytes sent and not found on the board.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<SiteState>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("writtenBeep"); // 0: no write
    QTest::addColumn<int>("boardBeep");   // 0: nothing known
    QTest::newRow("nothing") << QStringList{} << SiteState::NoRead << "sem leitura" << 0 << 0;
    // Without a write there is nothing to compare with, however many reads there are; the board's
    // content is still known from the newest, beep 2.
    QTest::newRow("read only") << QStringList{"r1", "r2"} << SiteState::NoWrite << "sem gravação registrada" << 0
                               << 2;
    QTest::newRow("written") << QStringList{"r1", "w5"} << SiteState::Equal << "igual à última gravação" << 5 << 5;
    QTest::newRow("written, read the same") << QStringList{"r1", "w5", "r5"} << SiteState::Equal
                                            << "igual à última gravação" << 5 << 5;
    QTest::newRow("changed since") << QStringList{"w5", "r6"} << SiteState::Changed
                                   << "mudou desde a última gravação" << 5 << 6;
    // The state compares contents, not events: a board that changed and returned to what was
    // written counts as equal.
    QTest::newRow("changed and back") << QStringList{"w5", "r6", "r5"} << SiteState::Equal
                                      << "igual à última gravação" << 5 << 5;
    // The board reads 6, which an earlier write did put there, but just the last write, beep 2, is
    // the measure.
    QTest::newRow("the last write counts") << QStringList{"w5", "r6", "w6", "w2", "r6"} << SiteState::Changed
                                           << "mudou desde a última gravação" << 2 << 6;
    // Bytes sent and not found on the board are no write: no alarm for them.
    QTest::newRow("sent, not kept") << QStringList{"r1", "s5", "r1"} << SiteState::NoWrite
                                    << "sem gravação registrada" << 0 << 1;
    // The sent bytes change neither side: the board is still taken to hold beep 4 from the write.
    QTest::newRow("sent, not read back") << QStringList{"w4", "s5"} << SiteState::Equal << "igual à última gravação"
                                         << 4 << 4;
    // A read makes the sent bytes known to be on the board. They differ from the last write, so
    // the state is changed, even though the program itself sent them.
    QTest::newRow("sent, then read as sent") << QStringList{"w4", "s5", "r5"} << SiteState::Changed
                                             << "mudou desde a última gravação" << 4 << 5;
}

void TestSiteHistory::state()
{
    QFETCH(QStringList, events);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int minute = 0;
    for (const QString &e : events) {
        // The first letter is the kind and the rest the beep number: "w5" gives config(5).
        const QByteArray bytes = config(e.mid(1).toInt());
        if (e.startsWith(u'w'))
            recordWrite(dir.path(), bytes, at(8, ++minute));
        else if (e.startsWith(u's'))
            recordWrite(dir.path(), bytes, at(8, ++minute), RecordKind::Sent);
        else
            recordRead(dir.path(), bytes, at(8, ++minute));
    }
    const SiteStatus status = siteStatus(siteRecords(dir.path()));
    QTEST(status.state, "state");
    QTEST(SiteWords::state(status.state), "text");
    QCOMPARE(SiteWords::stateKey(status.state), SiteWords::state(status.state));
    QFETCH(int, writtenBeep);
    QFETCH(int, boardBeep);
    QCOMPARE(status.lastWrite.has_value(), writtenBeep != 0);
    // Beep 0 marks an absent side in the table, and the status must then hold empty bytes and not
    // a default configuration.
    QCOMPARE(status.written, writtenBeep ? config(writtenBeep) : QByteArray());
    QCOMPARE(status.board, boardBeep ? config(boardBeep) : QByteArray());
    // The bytes in the status have to be those of the record it names, so the two cannot point at
    // different writes.
    if (status.lastWrite)
        QCOMPARE(recordBytes(*status.lastWrite), status.written);
}

void TestSiteHistory::differences_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QStringList>("lines");
    ConfigPlaca changed;
    changed.beep = 7;
    changed.beacon = false;
    QTest::newRow("equal") << config(1, "N0CALL") << config(1, "N0CALL") << QStringList{};
    // Lines follow the configuration string, where the beep comes before the beacon flag. The two
    // labels passed in name the sides.
    QTest::newRow("two settings, in string order")
        << buildConfigString(ConfigPlaca{}) << buildConfigString(changed)
        << QStringList{"Beep Cortesia: gravado Beep 1, placa Beep 7", "Ativar Beacon: gravado sim, placa não"};
    // A flag of "2" reads as off, as "0" does: the bytes still differ.
    QByteArray flagTwo = buildConfigString(ConfigPlaca{});
    flagTwo[30] = '2';
    QTest::newRow("bytes that decode alike") << buildConfigString(ConfigPlaca{}) << flagTwo
                                             << QStringList{"Texto: gravado " + QString::fromLatin1(buildConfigString(ConfigPlaca{}))
                                                            + ", placa " + QString::fromLatin1(flagTwo)};
    // If one side cannot be decoded, no setting can be named, so both are shown as whole text,
    // with the byte 01 written out as \x01.
    QTest::newRow("board's bytes do not decode")
        << config(1, "N0CALL") << QByteArray("N0CALL    1x010305000308351000\x01")
        << QStringList{"Texto: gravado " + QString::fromLatin1(config(1, "N0CALL"))
                       + ", placa N0CALL    1x010305000308351000\\x01"};
    QTest::newRow("the record's bytes do not decode")
        << QByteArray("N0CALL    1x010305000308351000\x01") << config(1, "N0CALL")
        << QStringList{"Texto: gravado N0CALL    1x010305000308351000\\x01, placa "
                       + QString::fromLatin1(config(1, "N0CALL"))};
}

void TestSiteHistory::differences()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QTEST(differenceLines(a, b, "gravado", "placa"), "lines");
    // The same of a dump decoded already, as a board session hands it on.
    if (!configStringDecodes(b))
        return;
    const BoardDump board{b, parseConfigString(b)};
    QTEST(differenceLines(a, board, "gravado", "placa"), "lines");
    // With both sides decoded, a third form takes two dumps. All of them must give the same lines,
    // so a caller may use whichever it has at hand.
    if (configStringDecodes(a))
        QTEST(differenceLines(BoardDump{a, parseConfigString(a)}, board, "gravado", "placa"), "lines");
}

void TestSiteHistory::callsigns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("callsign");
    QTest::newRow("padded") << config(1, "PY2ABC") << "PY2ABC";
    // The callsign is the first ten bytes; the digits after them belong to the next settings.
    QTest::newRow("ten bytes, no more") << QByteArray("ABCDEFGHIJ101") << "ABCDEFGHIJ";
    // The escape is made visible and not passed on, as a terminal would obey it. The bytes before
    // "10" still number ten: two letters, the escape, three characters and four blanks.
    QTest::newRow("an escape shows as such") << QByteArray("PY\x1b[2J    10") << "PY\\x1B[2J";
    // Bytes that form no valid UTF-8 are shown one by one in hexadecimal, and not turned into
    // replacement characters that would hide what they were.
    QTest::newRow("bytes that are no UTF-8") << QByteArray("PY\xff\xfe      10") << "PY\\xFF\\xFE";
    QTest::newRow("empty record") << QByteArray() << "";
}

void TestSiteHistory::callsigns()
{
    QFETCH(QByteArray, bytes);
    QTEST(recordCallsign(bytes), "callsign");
}

void TestSiteHistory::historyFollowsARename()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString serra = dir.filePath("serra");
    const QString pico = dir.filePath("pico");
    // A site that was never read or written has no folder, so a rename must pass without an error
    // and without making one.
    moveSiteHistory(serra, pico); // nothing yet: nothing to do
    QVERIFY(!QFileInfo::exists(pico));

    recordWrite(serra, config(7), at(9, 0));
    // An empty folder under the new name must not block the move, unlike one that holds records.
    QVERIFY(QDir().mkpath(pico)); // an empty folder is no history
    moveSiteHistory(serra, pico);
    QVERIFY(!QFileInfo::exists(serra));
    // value(0) gives a default record if the list is empty, where at(0) would be an access out of
    // range.
    QCOMPARE(recordBytes(siteRecords(pico).value(0)), config(7));

    // Two histories never mix: the first stays where it was.
    recordWrite(serra, config(2), at(9, 5));
    // Both folders hold a record now. The refusal has to come before anything moves, and the two
    // counts below confirm that each side still has its one record.
    QVERIFY_THROWS_EXCEPTION(FileError, moveSiteHistory(serra, pico));
    QCOMPARE(siteRecords(serra).size(), 1);
    QCOMPARE(siteRecords(pico).size(), 1);
}

void TestSiteHistory::linksPlantedInTheHistory_data()
{
    // Names what is put in the history's way; linksPlantedInTheHistory() turns the word into a
    // file name and a kind of file.
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("readRefused");

    QTest::newRow("a link at the time of the latest read") << "marker" << false;
    QTest::newRow("a record that is a link to another file") << "record" << false;
    // Left where it is, as a name another process took: the record takes
    // the next name.
    QTest::newRow("a link under the next record's name") << "next record" << false;
    QTest::newRow("a FIFO under a record's name") << "fifo" << false;
    QTest::newRow("the site folder a link") << "folder" << true;
}

// Nothing is written through a link, and nothing behind one is read: the
// file it leads to stays as it was, and what the history shows comes from
// its own regular files.
void TestSiteHistory::linksPlantedInTheHistory()
{
    QFETCH(QString, planted);
    QFETCH(bool, readRefused);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString victim = dir.filePath("segredo.txt");
    // Longer than a record, so that a reader which followed the link would find enough bytes to
    // take for one.
    const QByteArray secret = "a senha de outra coisa, 32 bytes ou mais\n";
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(secret);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    const QString folder = dir.filePath("serra");
    // A real read comes first, so the folder, one good record and the time of the latest read all
    // exist before something is planted.
    QVERIFY(recordRead(folder, config(1), at(9, 0)));
    // For "next record" this is exactly the name the read at 10:00 below would take. The other
    // record name, at 9:30, lies between the two reads, so it would be listed if it counted.
    const QString plantedName = planted == "marker"        ? QStringLiteral("ultima-leitura.txt")
        : planted == "next record"                          ? recordFileName(at(10, 0), 1, RecordKind::Read)
                                                            : recordFileName(at(9, 30), 1, RecordKind::Write);
    const QString plantedPath = QDir(folder).filePath(plantedName);
    // The time of the latest read exists already and would keep the link from being made; for the
    // other names there is nothing to remove.
    QFile::remove(plantedPath);
    if (planted == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(plantedPath).constData(), 0600), 0);
    } else if (planted == "folder") {
        // The site's folder is moved aside and a link put in its place.
        QVERIFY(QDir().rename(folder, dir.filePath("outra")));
        // The link leads to a real history with the right files, so a refusal comes from the link
        // itself and not from what lies behind it.
        QVERIFY(QFile::link(dir.filePath("outra"), folder));
    } else {
        QVERIFY(QFile::link(victim, plantedPath));
    }

    bool refused = false;
    try {
        recordRead(folder, config(5), at(10, 0));
    } catch (const FileError &e) {
        refused = true;
        if (planted == "folder")
            QVERIFY2(QString::fromUtf8(e.what()).contains("é um link"), e.what());
    }
    QCOMPARE(refused, readRefused);
    // A write that went through the link would show here, whether it replaced the content or added
    // to it.
    QCOMPARE(fileBytes(victim), secret);
    QCOMPARE(QFileInfo(victim).size(), secret.size());

    if (planted == "folder") {
        QVERIFY_THROWS_EXCEPTION(FileError, siteRecords(folder));
        // Listing through a linked folder throws, while asking for the last read just gives no
        // time.
        QVERIFY(!lastReadTime(folder));
        // The refused read must have added nothing behind the link either: just the files from the
        // first read are there.
        QCOMPARE(QDir(dir.filePath("outra")).entryList(QDir::Files).size(), 2); // the first record, the time
        return;
    }
    // Only the history's own regular files are its records.
    QStringList expected{"2026-12-16-090000-leitura.ro"};
    // A planted name that is the one wanted pushes the new record on to number 002; in the other
    // cases the plain name is free.
    if (!readRefused)
        expected << (planted == "next record" ? "2026-12-16-100000.002-leitura.ro" : "2026-12-16-100000-leitura.ro");
    QCOMPARE(namesIn(folder), expected);
    // A record taken from the linked file would hold its first 32 bytes, so those are what to look
    // for.
    for (const SiteRecord &record : siteRecords(folder))
        QVERIFY(recordBytes(record) != secret.left(32));
    if (planted == "marker") {
        // The link is replaced by a regular file with the new time, and not written through or
        // left in place. It then no longer counts as skipped.
        QCOMPARE(*lastReadTime(folder), at(10, 0));
        QVERIFY(!QFileInfo(plantedPath).isSymLink());
        QCOMPARE(skippedHistoryFiles(folder), QStringList());
    } else {
        // What is left out of the records is reported by its path, so it does not vanish without a
        // word.
        QCOMPARE(skippedHistoryFiles(folder), QStringList{plantedPath});
        // A record that has become a link since it was listed is refused.
        const SiteRecord link{plantedPath, at(9, 30), 1, RecordKind::Write};
        // The record is built by hand to skip the listing, as recordBytes() has to check the file
        // again when it opens it.
        QVERIFY_THROWS_EXCEPTION(FileError, recordBytes(link));
    }
}

void TestSiteHistory::recordToRestore_data()
{
    QTest::addColumn<QStringList>("names"); // oldest first
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::addColumn<int>("missing");      // RestoreChoice::Missing, when none
    using Missing = RestoreChoice::Missing;

    // Two writes, each with a read before and after it. The last write and the last read share one
    // second, which the names keep apart by ".002".
    const QStringList history{
        "2026-12-01-080000-leitura.ro",  "2026-12-01-080500-gravacao.ro", "2026-12-10-090000-leitura.ro",
        "2026-12-16-143000-leitura.ro",  "2026-12-16-143010-gravacao.ro", "2026-12-16-143010.002-leitura.ro",
    };
    // With no moment given, the choice is the newest record before the last write: the read ten
    // seconds earlier, not the one after it.
    QTest::newRow("what the board held before the last write")
        << history << QString() << "2026-12-16-143000-leitura.ro" << int(Missing::None);
    // The first three names are a read, a write and a read. The last one shows the board after the
    // write, so the first is chosen.
    QTest::newRow("reads after the last write do not count")
        << history.mid(0, 3) << QString() << "2026-12-01-080000-leitura.ro" << int(Missing::None);
    QTest::newRow("no write recorded") << QStringList{"2026-12-01-080000-leitura.ro"} << QString() << QString() << int(Missing::NoWrite);
    // A write exists but no record precedes it, which is told apart from having no write at all.
    QTest::newRow("no read before the write")
        << QStringList{"2026-12-01-080500-gravacao.ro", "2026-12-02-080000-leitura.ro"} << QString() << QString() << int(Missing::NothingBefore);
    QTest::newRow("no record") << QStringList{} << QString() << QString() << int(Missing::NoWrite);
    // Before a write, a read that found the newest record is not kept: after
    // two writes in a row, the first one is what the board held.
    QTest::newRow("read, write, write: the first write")
        << QStringList{"2026-12-01-080000-leitura.ro", "2026-12-01-080500-gravacao.ro", "2026-12-01-090000-gravacao.ro"}
        << QString() << "2026-12-01-080500-gravacao.ro" << int(Missing::None);
    QTest::newRow("read, write, read, write: the second read")
        << QStringList{"2026-12-01-080000-leitura.ro", "2026-12-01-080500-gravacao.ro", "2026-12-01-085900-leitura.ro",
                       "2026-12-01-090000-gravacao.ro"}
        << QString() << "2026-12-01-085900-leitura.ro" << int(Missing::None);
    QTest::newRow("write only") << QStringList{"2026-12-01-080500-gravacao.ro"} << QString() << QString() << int(Missing::NothingBefore);
    // Bytes sent and not kept say nothing of what the board held.
    QTest::newRow("read, sent, write: the read")
        << QStringList{"2026-12-01-080000-leitura.ro", "2026-12-01-080500-enviada.ro", "2026-12-01-090000-gravacao.ro"}
        << QString() << "2026-12-01-080000-leitura.ro" << int(Missing::None);
    QTest::newRow("sent only, then written: nothing before")
        << QStringList{"2026-12-01-080500-enviada.ro", "2026-12-01-090000-gravacao.ro"} << QString() << QString() << int(Missing::NothingBefore);
    QTest::newRow("a sent record by its name")
        << QStringList{"2026-12-01-080000-leitura.ro", "2026-12-01-080500-enviada.ro"} << "2026-12-01-080500-enviada"
        << "2026-12-01-080500-enviada.ro" << int(Missing::None);
    QTest::newRow("a file name's start") << history << "2026-12-10" << "2026-12-10-090000-leitura.ro" << int(Missing::None);
    // Three names begin with this minute; the newest wins, here the one numbered 002.
    QTest::newRow("the newest of that minute") << history << "2026-12-16-1430" << "2026-12-16-143010.002-leitura.ro" << int(Missing::None);
    QTest::newRow("a whole name's stamp") << history << "2026-12-01-080500" << "2026-12-01-080500-gravacao.ro" << int(Missing::None);
    // A name given whole picks that record, though a later one of the same second exists.
    QTest::newRow("a whole name, of two records in one second")
        << history << "2026-12-16-143010-gravacao" << "2026-12-16-143010-gravacao.ro" << int(Missing::None);
    QTest::newRow("a whole name with its .ro")
        << history << "2026-12-16-143000-leitura.ro" << "2026-12-16-143000-leitura.ro" << int(Missing::None);
    // The form with day first and slashes is understood as well as the start of a file name.
    QTest::newRow("as the program shows it") << history << "01/12/2026 08:00" << "2026-12-01-080000-leitura.ro" << int(Missing::None);
    QTest::newRow("a day as shown") << history << "16/12/2026" << "2026-12-16-143010.002-leitura.ro" << int(Missing::None);
    QTest::newRow("no record of that day") << history << "2026-11-30" << QString() << int(Missing::NoSuchRecord);
    QTest::newRow("neither form") << history << "ontem" << QString() << int(Missing::NoSuchRecord);
    // The year does begin every name in the list, yet it is refused, as it is too vague to mean
    // one record.
    QTest::newRow("a partial year is no moment") << history << "2026" << QString() << int(Missing::NoSuchRecord);
}

void TestSiteHistory::recordToRestore()
{
    QFETCH(QStringList, names);
    QFETCH(QString, when);
    QFETCH(QString, expected);
    QFETCH(int, missing);
    QList<SiteRecord> records;
    for (const QString &name : names)
        records << *recordFromFileName(QStringLiteral("/historico"), name);
    // The leading colons are needed: the test slot has the same name and would hide the free
    // function inside this class.
    const RestoreChoice choice = ::recordToRestore(records, when);
    QCOMPARE(choice.record ? QFileInfo(choice.record->path).fileName() : QString(), expected);
    // Where a record is expected, the reason for a missing one must be None, whatever the row
    // says.
    QCOMPARE(int(choice.missing), expected.isEmpty() ? missing : int(RestoreChoice::Missing::None));
}

void TestSiteHistory::anotherBoard_data()
{
    QTest::addColumn<QStringList>("events"); // as for state(); "t" + beep: a read of PY2TOR's board
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("another");
    // The expected callsign keeps its padding to ten bytes, as it comes straight from the record.
    // The boards differ in beep, which does not matter here.
    QTest::newRow("the site's own board") << QStringList{"r1", "w5"} << config(2) << QByteArray("PY2ABC    ") << false;
    QTest::newRow("another callsign") << QStringList{"r1"} << config(1, "PY2TOR") << QByteArray("PY2ABC    ") << true;
    // A callsign typed in another case is still the same board, so no alarm is due.
    QTest::newRow("case and padding do not count")
        << QStringList{"r1"} << config(1, "py2abc") << QByteArray("PY2ABC    ") << false;
    QTest::newRow("a read only")
        << QStringList{"t1"} << config(5, "PY2TOR") << QByteArray("PY2TOR    ") << false;
    // The read of the other board is newer, but the site is held to what was last written to it.
    // Otherwise one read of a wrong board would make that board look right.
    QTest::newRow("the last write counts over later reads")
        << QStringList{"r1", "w5", "t2"} << config(2, "PY2TOR") << QByteArray("PY2ABC    ") << true;
    // An empty callsign means nothing is known, and a site's first board must not be taken for
    // another one.
    QTest::newRow("no record: nothing to hold it to") << QStringList{} << config(1, "PY2TOR") << QByteArray() << false;
}

// The callsign a site's history last knew, against the board read now.
void TestSiteHistory::anotherBoard()
{
    QFETCH(QStringList, events);
    QFETCH(QByteArray, board);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int minute = 0;
    for (const QString &e : events) {
        // Just "t" events carry the other callsign; the rest use the site's own.
        const QByteArray bytes = config(e.mid(1).toInt(), e.startsWith(u't') ? "PY2TOR" : "PY2ABC");
        if (e.startsWith(u'w'))
            recordWrite(dir.path(), bytes, at(8, ++minute));
        else
            recordRead(dir.path(), bytes, at(8, ++minute));
    }
    const QByteArray expected = lastKnownCallsign(siteRecords(dir.path()));
    QTEST(expected, "expected");
    QTEST(holdsAnotherCallsign(expected, board), "another");
}

// A write to a site's board is one process's at a time; a lock freed is
// free for the next.
void TestSiteHistory::oneWriterAtATime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("serra");
    // Held by pointer so that it can be released in the middle of the test while the second lock
    // lives on.
    auto first = std::make_unique<SiteWriteLock>(folder);
    SiteWriteLock second(folder);
    using Attempt = SiteWriteLock::Attempt;
    QCOMPARE(first->tryLock(), Attempt::Taken);
    QVERIFY(first->isLocked());
    // The lock counts as held elsewhere even though both objects belong to one process, so it also
    // keeps two writers inside the program apart.
    QCOMPARE(second.tryLock(), Attempt::HeldElsewhere);
    QVERIFY(!second.isLocked());
    // The holder is told by its process number, which here is this test's own.
    QCOMPARE(second.holder(), QCoreApplication::applicationPid());
    first.reset();
    // The same object that was turned away can try again; a failed attempt does not spoil it.
    QCOMPARE(second.tryLock(), Attempt::Taken);
    // The lock file is no record.
    QCOMPARE(siteRecords(folder), QList<SiteRecord>());
}

QTEST_GUILESS_MAIN(TestSiteHistory)
#include "tst_sitehistory.moc"
