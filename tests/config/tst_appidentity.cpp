// SPDX-License-Identifier: GPL-3.0-or-later
// The program's identity, and the copies that an earlier version kept in a
// folder named after the window's title.
#include "config/appidentity.h"
#include "config/boardcopy.h"
#include "tests/support/ownhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the missing parent folders first, so a test can name a nested path at once, and replaces
// whatever the file held. A failed check in here returns from this helper only; the calling test
// runs on with the failure recorded.
void put(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison can
// tell a missing file from an empty one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestAppIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this once, ahead of the test functions, so the call in it comes before any of
    // them asks for a standard path.
    void initTestCase();
    void dataFolderIsNamedByTheId();
    void earlierCopiesMoveOnce();
    void aNameTakenInTheNewFolderStaysBehind();
    void portableWhenTheMarkerIsAFile_data();
    void portableWhenTheMarkerIsAFile();
};

void TestAppIdentity::initTestCase()
{
    useOwnTestHome();
}

void TestAppIdentity::dataFolderIsNamedByTheId()
{
    // The name has to be set before the folder is asked for, because the application data path is
    // built from it.
    AppIdentity::apply();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("zunro-programmer"));
    QVERIFY2(boardCopyFolder().endsWith(QStringLiteral("/zunro-programmer/copias")), qPrintable(boardCopyFolder()));
    QVERIFY(!boardCopyFolder().contains(AppIdentity::title()));
}

void TestAppIdentity::earlierCopiesMoveOnce()
{
    const QString earlier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1Char('/') + AppIdentity::title();
    // Starts with no destination folder, so copies left there can neither hold back a move by
    // their names nor upset the count of two below.
    QDir(boardCopyFolder()).removeRecursively();
    put(earlier + QStringLiteral("/copias/PY2ABC-2026-01-02-030405.ro"), "primeira");
    put(earlier + QStringLiteral("/copias/PY2ABC-2026-02-03-040506.ro"), "segunda");

    AppIdentity::apply();
    QCOMPARE(contents(boardCopyFolder() + QStringLiteral("/PY2ABC-2026-01-02-030405.ro")), QByteArray("primeira"));
    QCOMPARE(contents(boardCopyFolder() + QStringLiteral("/PY2ABC-2026-02-03-040506.ro")), QByteArray("segunda"));
    // The whole folder named after the title must go, not just the "copias" folder inside it.
    QVERIFY(!QFileInfo::exists(earlier));

    // Once moved, a later start finds nothing to move and changes nothing.
    AppIdentity::apply();
    QCOMPARE(QDir(boardCopyFolder()).entryList(QDir::Files).size(), 2);
}

void TestAppIdentity::aNameTakenInTheNewFolderStaysBehind()
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("antes"));
    const QString to = dir.filePath(QStringLiteral("agora"));
    // "a.ro" exists on the old side only and "b.ro" on both with different bytes, so the contents
    // show afterwards which "b.ro" stands where.
    put(from + QStringLiteral("/a.ro"), "velha a");
    put(from + QStringLiteral("/b.ro"), "velha b");
    put(to + QStringLiteral("/b.ro"), "nova b");

    AppIdentity::moveFolderContents(from, to);
    QCOMPARE(contents(to + QStringLiteral("/a.ro")), QByteArray("velha a"));
    QCOMPARE(contents(to + QStringLiteral("/b.ro")), QByteArray("nova b"));
    // A clash loses neither version: the new folder keeps "nova b" and the old one still holds
    // "velha b".
    QCOMPARE(contents(from + QStringLiteral("/b.ro")), QByteArray("velha b"));
    QVERIFY(!QFileInfo::exists(from + QStringLiteral("/a.ro")));
}

void TestAppIdentity::portableWhenTheMarkerIsAFile_data()
{
    QTest::addColumn<QString>("marker"); // "file", "folder" or "none"
    QTest::addColumn<bool>("portable");
    QTest::newRow("marker file") << QStringLiteral("file") << true;
    QTest::newRow("no marker") << QStringLiteral("none") << false;
    // The name merely existing is not enough; a folder there gives the same result as no marker.
    QTest::newRow("a folder of the marker's name") << QStringLiteral("folder") << false;
}

// The copy on a USB stick keeps its data beside itself only while the
// marker file is there; the folders of an installed copy never move.
void TestAppIdentity::portableWhenTheMarkerIsAFile()
{
    QFETCH(QString, marker);
    QFETCH(bool, portable);
    QTemporaryDir program;
    const QString markerPath = QDir(program.path()).filePath(AppIdentity::portableMarker());
    if (marker == QLatin1String("file"))
        put(markerPath, "portátil");
    else if (marker == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(markerPath));

    const QString folder = AppIdentity::portableFolder(program.path());
    // With a marker file the result is "dados" inside the program folder. In the other two rows
    // the expected QString() equals any empty string, null or not.
    QCOMPARE(folder, portable ? QDir(program.path()).filePath(QStringLiteral("dados")) : QString());
    // The running test carries no marker: its folders are the user's.
    QVERIFY(!AppIdentity::dataFolder().startsWith(QCoreApplication::applicationDirPath() + QLatin1Char('/')));
    // The slash added to the prefix limits the match to paths inside the program's folder; a
    // neighbour whose name merely begins the same way does not count.
    QVERIFY(!AppIdentity::configFolder().startsWith(QCoreApplication::applicationDirPath() + QLatin1Char('/')));
}

QTEST_GUILESS_MAIN(TestAppIdentity)
#include "tst_appidentity.moc"
