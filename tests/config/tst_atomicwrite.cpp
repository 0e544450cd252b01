// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/atomicwrite.h"
#include "config/configstring.h"
#include "tests/support/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

namespace {

// On failure the reason becomes the returned text, so a failed comparison prints why the file
// could not be read.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable: " + file.errorString().toUtf8() + '>';
    return file.readAll();
}

// Hidden brings in dot files, such as a leftover temporary file could be, and System brings in
// dangling links. QDir sorts by name unless told otherwise, so two lists can be compared directly.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The flush pushes buffered bytes out while the result can still be checked; an error met later,
// when the file closes itself, would pass unseen.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
}

// How much space the write meets: enough, none from the start, or enough to begin but not to
// finish. The last one reaches the failure after some bytes are already on the disk.
enum class Disk { RoomEnough, Full, FillsDuringTheWrite };

// What already stands under the wanted name. The two links differ in what writing through them
// would do: one would overwrite an existing file, the other would create a new one.
enum class Planted { Nothing, File, LinkToAFileOutside, DanglingLinkOutside, Folder };

} // namespace

class TestAtomicWrite : public QObject
{
    Q_OBJECT

public:
    // The QTest main macro calls this before it creates the application object, so entering the
    // private mounts comes ahead of the tests that mount a small file system.
    static void initMain() { PrivateMounts::enter(); }

private Q_SLOTS:
    void replaces();
    void smallDisk_data();
    void smallDisk();
    void newFileNeverGoesThroughWhatIsThere_data();
    void newFileNeverGoesThroughWhatIsThere();
    void newFileOnAFullDiskLeavesNothing();
};

// A larger file shrinks to the new bytes; nothing stays beside it.
void TestAtomicWrite::replaces()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("config.ro"));
    writeBytes(file, QByteArray(1000, 'a'));
    const QByteArray bytes = buildConfigString(ConfigPlaca{});
    writeFileAtomically(file, bytes);
    QCOMPARE(contentOf(file), bytes);
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("config.ro")});
}

void TestAtomicWrite::smallDisk_data()
{
    QTest::addColumn<Disk>("disk");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<qsizetype>("size"); // of the new content

    QTest::newRow("room enough, over an existing file") << Disk::RoomEnough << true << qsizetype(32);
    QTest::newRow("room enough, new file") << Disk::RoomEnough << false << qsizetype(32);
    QTest::newRow("full, over an existing file") << Disk::Full << true << qsizetype(32);
    QTest::newRow("full, new file") << Disk::Full << false << qsizetype(32);
    // 256 KiB is four times the 64 KiB asked for the file system, so the write can start but
    // cannot end.
    QTest::newRow("fills up during the write, over an existing file")
        << Disk::FillsDuringTheWrite << true << qsizetype(256 * 1024);
    QTest::newRow("fills up during the write, new file")
        << Disk::FillsDuringTheWrite << false << qsizetype(256 * 1024);
}

// Whatever the disk allows, the target holds either all the new bytes or
// exactly the old ones, and the folder holds nothing else.
void TestAtomicWrite::smallDisk()
{
    QFETCH(Disk, disk);
    QFETCH(bool, oldFile);
    QFETCH(qsizetype, size);

    SmallFilesystem fs(64 * 1024);
    // Where the mount is not possible the row is skipped, not failed, as that says nothing about
    // the writing code.
    if (!fs.isValid())
        QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here: ") + fs.errorString()));

    const QString target = fs.filePath(QStringLiteral("bom.ro"));
    const QByteArray oldBytes = buildConfigString(ConfigPlaca{.indicativo = QByteArrayLiteral("GOOD")});
    if (oldFile)
        writeBytes(target, oldBytes);
    // The disk is filled only after the old file is written, because that file needs room itself.
    if (disk == Disk::Full)
        QVERIFY2(fs.fill(), qPrintable(fs.errorString()));
    // Free space and entries are taken after the setup and just before the write, as the state
    // that a failed write must restore.
    const std::optional<qint64> freeBefore = fs.freeBytes();
    QVERIFY(freeBefore);
    if (disk == Disk::FillsDuringTheWrite) // the first bytes fit, the rest cannot
        QVERIFY2(*freeBefore > 0 && *freeBefore < size, qPrintable(QString::number(*freeBefore)));
    const QStringList entriesBefore = entriesOf(fs.path());

    // The bytes start out undefined and the loop sets each of them to a repeating run of digits,
    // so position 37 holds '7'. A piece that is missing or out of place then shows in the
    // comparison.
    QByteArray newBytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        newBytes[i] = char('0' + i % 10);
    // Puts a configuration at the front. It must be 32 bytes long, or the total would no longer be
    // the row's size. In the 32-byte rows it replaces the whole digit pattern.
    newBytes.replace(0, 32, buildConfigString(ConfigPlaca{}));

    try {
        writeFileAtomically(target, newBytes);
        // Reaching this line means that nothing was thrown, which is right only with room enough.
        // The return below keeps a success away from the checks meant for a failed write.
        QVERIFY2(disk == Disk::RoomEnough, "written without error");
        QCOMPARE(contentOf(target), newBytes);
        QCOMPARE(entriesOf(fs.path()), QStringList{QStringLiteral("bom.ro")});
        return;
    } catch (const FileError &e) {
        QVERIFY2(disk != Disk::RoomEnough, e.what());
        // The whole message is compared: it must name the target, not a temporary file, and end
        // with the system's text for a full disk.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("Não foi possível gravar o arquivo \"") + target + QStringLiteral("\": ")
                     + qt_error_string(ENOSPC));
    }
    if (oldFile)
        QCOMPARE(contentOf(target), oldBytes);
    else
        QVERIFY(!QFile::exists(target));
    // Compared with the list from before the write, so a partial or temporary file left in the
    // folder fails here, whether or not there was an old file.
    QCOMPARE(entriesOf(fs.path()), entriesBefore);
    // The temporary file's blocks were given back too.
    QCOMPARE(fs.freeBytes(), freeBefore);
}

void TestAtomicWrite::newFileNeverGoesThroughWhatIsThere_data()
{
    QTest::addColumn<Planted>("planted");

    QTest::newRow("nothing there") << Planted::Nothing;
    QTest::newRow("a file") << Planted::File;
    QTest::newRow("a link to a file outside") << Planted::LinkToAFileOutside;
    QTest::newRow("a dangling link to a name outside") << Planted::DanglingLinkOutside;
    QTest::newRow("a folder") << Planted::Folder;
}

// Whatever stands under the name is left as it is, and the bytes go to a
// new file of the folder, never through a link out of it.
void TestAtomicWrite::newFileNeverGoesThroughWhatIsThere()
{
    QFETCH(Planted, planted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("copias"));
    QVERIFY(QDir().mkdir(folder));
    const QString name = QDir(folder).filePath(QStringLiteral("PY2ABC.ro"));
    // Lies beside the folder, not in it, and is what the first kind of link points to. Its bytes
    // are checked again after the write.
    const QString outside = dir.filePath(QStringLiteral("fora.ro"));
    writeBytes(outside, "de fora");

    switch (planted) {
    case Planted::Nothing:
        break;
    case Planted::File:
        writeBytes(name, "antigo");
        break;
    case Planted::LinkToAFileOutside:
        QVERIFY(QFile::link(outside, name));
        break;
    // The link's target does not exist, so a plain open for writing would follow the link and
    // create it outside the folder.
    case Planted::DanglingLinkOutside:
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nao-existe.ro")), name));
        break;
    case Planted::Folder:
        QVERIFY(QDir().mkdir(name));
        break;
    }
    const QByteArray bytes = buildConfigString(ConfigPlaca{});

    const QString written = writeNewFile(folder, QStringLiteral("PY2ABC.ro"), bytes);

    // A taken name gets "-2" before its extension, so "PY2ABC.ro" becomes "PY2ABC-2.ro". The
    // dangling link counts as taken too, although QFile::exists() answers false for it.
    const QString expected = planted == Planted::Nothing ? name : QDir(folder).filePath(QStringLiteral("PY2ABC-2.ro"));
    QCOMPARE(written, expected);
    QCOMPARE(contentOf(written), bytes);
    QVERIFY(!QFileInfo(written).isSymLink());
    QCOMPARE(contentOf(outside), QByteArray("de fora"));
    // Fails if the bytes went through the dangling link, since that would have created this file.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nao-existe.ro"))));
    QCOMPARE(entriesOf(dir.path()), (QStringList{QStringLiteral("copias"), QStringLiteral("fora.ro")}));
    if (planted == Planted::File)
        QCOMPARE(contentOf(name), QByteArray("antigo"));
    // The link itself must survive; replacing it with a regular file would also leave the outside
    // file intact, but would lose what stood there.
    if (planted == Planted::LinkToAFileOutside || planted == Planted::DanglingLinkOutside)
        QVERIFY(QFileInfo(name).isSymLink());
}

void TestAtomicWrite::newFileOnAFullDiskLeavesNothing()
{
    SmallFilesystem fs(64 * 1024);
    if (!fs.isValid())
        QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here: ") + fs.errorString()));
    // With no free space left before the call, even the 4096 bytes written below have nowhere to
    // go.
    QVERIFY2(fs.fill(), qPrintable(fs.errorString()));
    const QStringList entriesBefore = entriesOf(fs.path());
    try {
        const QString written = writeNewFile(fs.path(), QStringLiteral("PY2ABC.ro"), QByteArray(4096, 'x'));
        QFAIL(qPrintable(QStringLiteral("written without error: ") + written));
    } catch (const FileError &e) {
        // Only the start of the message is fixed here, which leaves open the name and the system's
        // reason that follow it.
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível gravar o arquivo \"")), e.what());
    }
    // Neither an empty "PY2ABC.ro" nor a temporary file may remain, because a later call would
    // find that name taken.
    QCOMPARE(entriesOf(fs.path()), entriesBefore);
}

QTEST_GUILESS_MAIN(TestAtomicWrite)
#include "tst_atomicwrite.moc"
