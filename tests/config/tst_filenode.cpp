// SPDX-License-Identifier: GPL-3.0-or-later
// What stands at a path, as the system tells it, with and without following
// links.
#include "config/filenode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Checks how nodeKind classifies what stands at a path, both following links and not, and the
// Portuguese words that nodeKindText gives for a kind. initTestCase() runs first and creates one
// node of each sort in a temporary folder; the classification rows refer to those nodes by name.
// The socket's descriptor stays open until cleanupTestCase(), and the folder goes with the test
// object. The test of the words needs no node, since it passes the kinds directly.
class TestFileNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void tellsTheKind_data();
    void tellsTheKind();
    void wordsForEachRefusedKind_data();
    void wordsForEachRefusedKind();

private:
    QTemporaryDir m_dir;
    // -1 means that no socket was opened, so the cleanup has nothing to close even when the setup
    // stopped early.
    int m_listener = -1;
};

// One of each kind, side by side.
void TestFileNode::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    // Gives the path in the file system's own encoding, for the system calls that take bytes
    // rather than a QString.
    const auto at = [&](const char *n) { return QFile::encodeName(dir.filePath(QString::fromLatin1(n))); };
    QFile file(dir.filePath(QStringLiteral("file")));
    // Opening for writing is enough to create the file; it stays empty, as only its kind matters.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(dir.mkpath(QStringLiteral("folder")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("file")), dir.filePath(QStringLiteral("link-to-file"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("link-to-folder"))));
    // Nothing is ever created under the name missing, so this link has no target. The "nothing"
    // row uses the same name.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("dangling"))));
    QCOMPARE(::mkfifo(at("fifo").constData(), 0600), 0);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(m_listener >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Kept in a variable because its size and its bytes are both needed after this statement.
    const QByteArray socketPath = at("socket");
    // Strictly less, so that at least one byte of the zeroed sun_path remains after the copy and
    // ends the path. A very long temporary folder name fails here instead of overrunning the
    // array.
    QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
    std::copy_n(socketPath.constData(), socketPath.size(), address.sun_path);
    // It is bind that creates the socket's node in the folder; no listen or connection is needed
    // for the kind to be told.
    QCOMPARE(::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
}

void TestFileNode::cleanupTestCase()
{
    if (m_listener >= 0)
        ::close(m_listener);
}

void TestFileNode::tellsTheKind_data()
{
    QTest::addColumn<QString>("name"); // in the fixture below
    QTest::addColumn<NodeKind>("followed");
    QTest::addColumn<NodeKind>("notFollowed");

    QTest::newRow("regular file") << QStringLiteral("file") << NodeKind::Regular << NodeKind::Regular;
    QTest::newRow("folder") << QStringLiteral("folder") << NodeKind::Folder << NodeKind::Folder;
    QTest::newRow("nothing") << QStringLiteral("missing") << NodeKind::Missing << NodeKind::Missing;
    // A path that goes on below a regular file cannot exist, and it counts as Missing rather than
    // as an error of its own.
    QTest::newRow("under a file") << QStringLiteral("file/below") << NodeKind::Missing << NodeKind::Missing;
    QTest::newRow("link to a file") << QStringLiteral("link-to-file") << NodeKind::Regular << NodeKind::Link;
    QTest::newRow("link to a folder") << QStringLiteral("link-to-folder") << NodeKind::Folder << NodeKind::Link;
    // The one link whose target is absent: following it finds nothing, while not following it
    // still finds the link.
    QTest::newRow("link that leads nowhere") << QStringLiteral("dangling") << NodeKind::Missing << NodeKind::Link;
    QTest::newRow("FIFO") << QStringLiteral("fifo") << NodeKind::Fifo << NodeKind::Fifo;
    QTest::newRow("socket") << QStringLiteral("socket") << NodeKind::Socket << NodeKind::Socket;
    // Making a device node normally needs privileges, so the system's own is used.
    QTest::newRow("device") << QStringLiteral("/dev/null") << NodeKind::Device << NodeKind::Device;
}

void TestFileNode::tellsTheKind()
{
    QFETCH(QString, name);
    QFETCH(NodeKind, followed);
    QFETCH(NodeKind, notFollowed);

    const QDir dir(m_dir.path());
    // An absolute name, here /dev/null, is taken as it is; the others are looked up in the
    // temporary folder.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
    QCOMPARE(nodeKind(path, true), followed);
    QCOMPARE(nodeKind(path, false), notFollowed);
}

// Regular and Missing have no row, so this table does not fix any words for them.
void TestFileNode::wordsForEachRefusedKind_data()
{
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<QString>("words");

    QTest::newRow("folder") << NodeKind::Folder << QStringLiteral("é uma pasta");
    QTest::newRow("device") << NodeKind::Device << QStringLiteral("é um dispositivo");
    QTest::newRow("FIFO") << NodeKind::Fifo << QStringLiteral("é um FIFO (pipe com nome)");
    QTest::newRow("socket") << NodeKind::Socket << QStringLiteral("é um socket");
    // In the table above, Link is the result only when links are not followed.
    QTest::newRow("link") << NodeKind::Link << QStringLiteral("é um link");
    // The setup creates no node of this kind, so its words are checked through the enum value
    // alone.
    QTest::newRow("other") << NodeKind::Other << QStringLiteral("não é um arquivo comum");
}

void TestFileNode::wordsForEachRefusedKind()
{
    QFETCH(NodeKind, kind);
    QFETCH(QString, words);
    QCOMPARE(nodeKindText(kind), words);
}

QTEST_GUILESS_MAIN(TestFileNode)
#include "tst_filenode.moc"
