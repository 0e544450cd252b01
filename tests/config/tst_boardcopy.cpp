// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/boardcopy.h"
#include "config/fileerror.h"
#include "config/configstring.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One fixed moment for all tests, so expected names can be written out in full: 14:30:05 appears
// in them as 143005. Later copies are made by adding seconds to it.
const QDateTime kWhen(QDate(2026, 12, 16), QTime(14, 30, 5));

// Builds a dump with default settings apart from these two values. Changing the cooler gives
// different bytes under the same callsign, and so under the same start of the file name.
QByteArray dumpOf(const QString &callsign, int cooler = 30)
{
    ConfigPlaca c;
    c.indicativo = callsign.toUtf8();
    c.cooler = cooler;
    return buildConfigString(c);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Hidden files are listed as well, so a leftover temporary file with a dot name would show up in
// the counts and lists.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The time can be set only on an open file. ReadWrite without Truncate opens it with its bytes
// intact, which the later comparisons rely on.
void setTime(const QString &path, const QDateTime &time)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

// The tests rest on the three outcomes of saveBoardCopy(): a path when a copy was written, no
// value when the newest copy already holds the same bytes, and a FileError when writing fails.
class TestBoardCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderIsUnderApplicationData();
    void name_data();
    void name();
    void writesTheBytesAsReceived();
    void skipsWhenTheNewestCopyHoldsTheSameBytes();
    void comparesWithTheNewestCopyOnly();
    void twoCopiesInOneSecondKeepApart();
    void folderThatCannotBeMadeThrows();
};

void TestBoardCopy::folderIsUnderApplicationData()
{
    // Both sides are worked out under the test's own application name, so this holds without
    // AppIdentity::apply().
    QCOMPARE(boardCopyFolder(),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/copias"));
}

void TestBoardCopy::name_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QString>("name");

    QTest::newRow("callsign") << dumpOf(QStringLiteral("PY2ABC")) << QStringLiteral("PY2ABC-2026-12-16-143005.ro");
    QTest::newRow("ten bytes") << dumpOf(QStringLiteral("PY2ABCDEFG")) << QStringLiteral("PY2ABCDEFG-2026-12-16-143005.ro");
    // The ten bytes in front replace the callsign field that mid(10) cuts off. Each dot, slash,
    // backslash, colon and star turns into one underscore, so the name cannot lead to another
    // folder.
    QTest::newRow("separators and dots")
        << QByteArray("../P/Y\\2:*" + dumpOf({}).mid(10)) << QStringLiteral("___P_Y_2__-2026-12-16-143005.ro");
    QTest::newRow("blank inside") << dumpOf(QStringLiteral("PY2 ABC")) << QStringLiteral("PY2_ABC-2026-12-16-143005.ro");
    QTest::newRow("blank callsign") << dumpOf(QStringLiteral("")) << QStringLiteral("placa-2026-12-16-143005.ro");
    QTest::newRow("accented letters stay") << dumpOf(QStringLiteral("PYÇÃ")) << QStringLiteral("PYÇÃ-2026-12-16-143005.ro");
    // The literal is split because "\xfe" followed directly by "ABC" would be read as one longer
    // hex number. The two invalid bytes give one underscore each, and the three blanks that fill
    // the field to ten bytes are dropped.
    QTest::newRow("invalid UTF-8") << QByteArray("PY\xff\xfe" "ABC   " + dumpOf({}).mid(10))
                                   << QStringLiteral("PY__ABC-2026-12-16-143005.ro");
    // With fewer than ten bytes, the name is made from what there is.
    QTest::newRow("short dump") << QByteArray("PY2") << QStringLiteral("PY2-2026-12-16-143005.ro");
}

void TestBoardCopy::name()
{
    QFETCH(QByteArray, dump);
    QFETCH(QString, name);
    QCOMPARE(boardCopyName(dump, kWhen), name);
}

void TestBoardCopy::writesTheBytesAsReceived()
{
    QTemporaryDir tmp;
    // Neither "a" nor "copias" exists yet, so saving has to make both levels.
    const QString folder = tmp.filePath(QStringLiteral("a/copias"));
    // Not something the window would build: a copy keeps the board's bytes.
    const QByteArray dump = QByteArray("PY2ABC    2007211999904543211011", 32).replace(20, 4, "x-9 ");
    const std::optional<QString> path = saveBoardCopy(folder, dump, kWhen);
    QVERIFY(path);
    QCOMPARE(*path, QDir(folder).filePath(QStringLiteral("PY2ABC-2026-12-16-143005.ro")));
    // The four bytes put in at offset 20 must come back too, which they would not if the dump were
    // parsed and built again.
    QCOMPARE(contents(*path), dump);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("PY2ABC-2026-12-16-143005.ro")});
}

void TestBoardCopy::skipsWhenTheNewestCopyHoldsTheSameBytes()
{
    QTemporaryDir tmp;
    const QByteArray dump = dumpOf(QStringLiteral("PY2ABC"));
    QVERIFY(saveBoardCopy(tmp.path(), dump, kWhen));
    // A minute later the name would be free, so only the equal bytes can be the reason that
    // nothing is written.
    QVERIFY(!saveBoardCopy(tmp.path(), dump, kWhen.addSecs(60)));
    QCOMPARE(filesIn(tmp.path()).size(), 1);

    // Same callsign, but the cooler goes from 30 to 60; that one changed value is enough for a
    // second copy.
    const QByteArray changed = dumpOf(QStringLiteral("PY2ABC"), 60);
    const std::optional<QString> second = saveBoardCopy(tmp.path(), changed, kWhen.addSecs(120));
    QVERIFY(second);
    QCOMPARE(contents(*second), changed);
    QCOMPARE(filesIn(tmp.path()).size(), 2);
}

void TestBoardCopy::comparesWithTheNewestCopyOnly()
{
    QTemporaryDir tmp;
    const QByteArray a = dumpOf(QStringLiteral("PY2AAA"));
    const QByteArray b = dumpOf(QStringLiteral("PY2BBB"));
    const std::optional<QString> older = saveBoardCopy(tmp.path(), a, kWhen);
    const std::optional<QString> newer = saveBoardCopy(tmp.path(), b, kWhen.addSecs(1));
    QVERIFY(older && newer);
    // The names sort the other way from the times.
    setTime(*older, kWhen.addDays(-2));
    // One day back is later than two days back, so the copy of PY2BBB is the newest by file time.
    setTime(*newer, kWhen.addDays(-1));
    // The oldest copy holds these very bytes, yet a new one is written, because the newest holds
    // others. A board changed back to earlier settings thus gets a copy again.
    const std::optional<QString> again = saveBoardCopy(tmp.path(), a, kWhen.addSecs(2));
    QVERIFY(again);
    QCOMPARE(contents(*again), a);
    // The copy just written is now the newest, so the same bytes are skipped this time.
    QVERIFY(!saveBoardCopy(tmp.path(), a, kWhen.addSecs(3)));
}

void TestBoardCopy::twoCopiesInOneSecondKeepApart()
{
    QTemporaryDir tmp;
    const std::optional<QString> first = saveBoardCopy(tmp.path(), dumpOf(QStringLiteral("PY2ABC")), kWhen);
    // The bytes have to differ from the first copy's, or the call would be skipped before two
    // equal names could meet.
    const std::optional<QString> second = saveBoardCopy(tmp.path(), dumpOf(QStringLiteral("PY2ABC"), 60), kWhen);
    QVERIFY(first && second);
    // The second name gets "-2" after the time and before the extension; the first copy keeps its
    // name and its bytes.
    QCOMPARE(QFileInfo(*second).fileName(), QStringLiteral("PY2ABC-2026-12-16-143005-2.ro"));
    QCOMPARE(contents(*first), dumpOf(QStringLiteral("PY2ABC")));
    QCOMPARE(contents(*second), dumpOf(QStringLiteral("PY2ABC"), 60));
}

void TestBoardCopy::folderThatCannotBeMadeThrows()
{
    QTemporaryDir tmp;
    // A file where the folder should be stops root too.
    QFile blocker(tmp.filePath(QStringLiteral("ficheiro")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a regular file, so the folder cannot be made whatever the permissions
    // are.
    const QString folder = blocker.fileName() + QStringLiteral("/copias");
    try {
        saveBoardCopy(folder, dumpOf(QStringLiteral("PY2ABC")), kWhen);
        QFAIL("no error");
    } catch (const FileError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível gravar o arquivo \"")),
                 e.what());
        // The message has to contain the folder's path, so the user can see where the copy was
        // meant to go.
        QVERIFY2(QString::fromUtf8(e.what()).contains(folder), e.what());
    }
}

QTEST_GUILESS_MAIN(TestBoardCopy)

#include "tst_boardcopy.moc"
