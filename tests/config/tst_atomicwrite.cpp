// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/atomicwrite.h"
#include "config/configstring.h"
#include "tests/support/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable: " + file.errorString().toUtf8() + '>';
    return file.readAll();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
}

enum class Disk { RoomEnough, Full, FillsDuringTheWrite };

} // namespace

class TestAtomicWrite : public QObject
{
    Q_OBJECT

public:
    static void initMain() { PrivateMounts::enter(); }

private Q_SLOTS:
    void replaces();
    void smallDisk_data();
    void smallDisk();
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
    if (!fs.isValid())
        QSKIP(qPrintable(QStringLiteral("a small file system cannot be mounted here: ") + fs.errorString()));

    const QString target = fs.filePath(QStringLiteral("bom.ro"));
    const QByteArray oldBytes = buildConfigString(ConfigPlaca{.indicativo = QStringLiteral("GOOD")});
    if (oldFile)
        writeBytes(target, oldBytes);
    if (disk == Disk::Full)
        QVERIFY2(fs.fill(), qPrintable(fs.errorString()));
    const std::optional<qint64> freeBefore = fs.freeBytes();
    QVERIFY(freeBefore);
    if (disk == Disk::FillsDuringTheWrite) // the first bytes fit, the rest cannot
        QVERIFY2(*freeBefore > 0 && *freeBefore < size, qPrintable(QString::number(*freeBefore)));
    const QStringList entriesBefore = entriesOf(fs.path());

    QByteArray newBytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        newBytes[i] = char('0' + i % 10);
    newBytes.replace(0, 32, buildConfigString(ConfigPlaca{}));

    try {
        writeFileAtomically(target, newBytes);
        QVERIFY2(disk == Disk::RoomEnough, "written without error");
        QCOMPARE(contentOf(target), newBytes);
        QCOMPARE(entriesOf(fs.path()), QStringList{QStringLiteral("bom.ro")});
        return;
    } catch (const FileError &e) {
        QVERIFY2(disk != Disk::RoomEnough, e.what());
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("Não foi possível gravar o arquivo \"") + target + QStringLiteral("\": ")
                     + qt_error_string(ENOSPC));
    }
    if (oldFile)
        QCOMPARE(contentOf(target), oldBytes);
    else
        QVERIFY(!QFile::exists(target));
    QCOMPARE(entriesOf(fs.path()), entriesBefore);
    // The temporary file's blocks were given back too.
    QCOMPARE(fs.freeBytes(), freeBefore);
}

QTEST_GUILESS_MAIN(TestAtomicWrite)
#include "tst_atomicwrite.moc"
