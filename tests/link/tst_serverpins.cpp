// SPDX-License-Identifier: GPL-3.0-or-later
// Trusting servers as SSH trusts hosts: how a server is judged, how people's
// fingerprints are read, and the file of pins.
// The tables are mostly text: Qt 6 reads the literals as UTF-8.
#undef QT_NO_CAST_FROM_ASCII
#include "link/fingerprint.h"
#include "link/serverpins.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(ServerTrust)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

const QByteArray kA = QByteArray(32, '\xa1');
const QByteArray kB = QByteArray(32, '\xb2');

QByteArray sequence()
{
    QByteArray bytes;
    for (int i = 0; i < 32; ++i)
        bytes.append(char(i * 8 + 1));
    return bytes;
}

} // namespace

class TestServerPins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void judgement_data();
    void judgement();
    void fingerprintsAsPeopleWriteThem_data();
    void fingerprintsAsPeopleWriteThem();
    void pinsFileText_data();
    void pinsFileText();
    void trustForgetAndReadBack();
};

void TestServerPins::judgement_data()
{
    QTest::addColumn<std::optional<QByteArray>>("pin");
    QTest::addColumn<QByteArray>("presented");
    QTest::addColumn<bool>("vouched");
    QTest::addColumn<ServerTrust>("trust");

    QTest::newRow("first contact, nobody vouches") << std::optional<QByteArray>() << kA << false << ServerTrust::Unknown;
    QTest::newRow("first contact, vouched for") << std::optional<QByteArray>() << kA << true << ServerTrust::Trusted;
    QTest::newRow("pinned, the same") << std::optional(kA) << kA << false << ServerTrust::Trusted;
    QTest::newRow("pinned, changed") << std::optional(kA) << kB << false << ServerTrust::Changed;
    // Someone with a certificate from a public authority is still not the
    // server that was pinned.
    QTest::newRow("pinned, changed, vouched for") << std::optional(kA) << kB << true << ServerTrust::Changed;
    QTest::newRow("pinned, the same, vouched for") << std::optional(kA) << kA << true << ServerTrust::Trusted;
}

void TestServerPins::judgement()
{
    QFETCH(std::optional<QByteArray>, pin);
    QFETCH(QByteArray, presented);
    QFETCH(bool, vouched);
    QFETCH(ServerTrust, trust);
    QCOMPARE(judgeServer(pin, presented, vouched), trust);
}

void TestServerPins::fingerprintsAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QByteArray>>("sha256");

    const QByteArray seq = sequence();
    const QString colons = fingerprintText(seq);
    QTest::newRow("as printed") << colons << std::optional(seq);
    QTest::newRow("lower case") << colons.toLower() << std::optional(seq);
    QTest::newRow("without colons") << QString(colons).remove(u':') << std::optional(seq);
    QTest::newRow("openssl's own line") << QStringLiteral("sha256 Fingerprint=") + colons << std::optional(seq);
    QTest::newRow("SHA256: prefix") << QStringLiteral("SHA256:") + colons << std::optional(seq);
    QTest::newRow("blanks around") << QStringLiteral("  ") + colons + QStringLiteral("\n") << std::optional(seq);
    QTest::newRow("one pair short") << colons.left(colons.size() - 3) << std::optional<QByteArray>();
    QTest::newRow("one pair more") << colons + QStringLiteral(":00") << std::optional<QByteArray>();
    QTest::newRow("odd digit") << colons + QStringLiteral("0") << std::optional<QByteArray>();
    QTest::newRow("not hexadecimal") << QString(colons).replace(0, 1, u'G') << std::optional<QByteArray>();
    QTest::newRow("SHA-1 length") << fingerprintText(QByteArray(20, '\x01')) << std::optional<QByteArray>();
    QTest::newRow("empty") << QString() << std::optional<QByteArray>();
}

void TestServerPins::fingerprintsAsPeopleWriteThem()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QByteArray>, sha256);
    QCOMPARE(parseFingerprint(text), sha256);
}

void TestServerPins::pinsFileText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<QList<QByteArray>>("fingerprints");

    const QByteArray a = fingerprintText(kA).toLatin1();
    const QByteArray b = fingerprintText(kB).toLatin1();
    QTest::newRow("two servers") << QByteArray("serra:2217 " + a + "\n[::1]:3000 " + b + "\n")
                                 << QStringList{"[::1]:3000", "serra:2217"} << QList<QByteArray>{kB, kA};
    QTest::newRow("comments, blanks and a broken line")
        << QByteArray("# servidores\n\n  serra:2217\t" + a + "  \npico:2000 12:34\npico:2001\n")
        << QStringList{"serra:2217"} << QList<QByteArray>{kA};
    QTest::newRow("the last pin of a server counts, whatever its case")
        << QByteArray("Serra:2217 " + a + "\nserra:2217 " + b + "\n") << QStringList{"serra:2217"}
        << QList<QByteArray>{kB};
    QTest::newRow("no line break at the end") << QByteArray("pico:2000 " + a) << QStringList{"pico:2000"}
                                              << QList<QByteArray>{kA};
    QTest::newRow("empty") << QByteArray() << QStringList() << QList<QByteArray>();
}

void TestServerPins::pinsFileText()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, servers);
    QFETCH(QList<QByteArray>, fingerprints);
    const QMap<QString, QByteArray> pins = parsePins(text);
    QCOMPARE(pins.keys(), servers);
    QCOMPARE(pins.values(), fingerprints);
    // What is written reads back the same.
    QCOMPARE(parsePins(pinsText(pins)), pins);
}

void TestServerPins::trustForgetAndReadBack()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/servidores-confiaveis"));
    ServerPins pins(file);
    QVERIFY(!pins.pinFor(QStringLiteral("serra:2217")));

    pins.trust(QStringLiteral("serra:2217"), kA);
    pins.trust(QStringLiteral("[::1]:3000"), kB);
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("SERRA:2217")), std::optional(kA));
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("[::1]:3000")), std::optional(kB));
    QVERIFY(!ServerPins(file).pinFor(QStringLiteral("serra:2218")));

    pins.trust(QStringLiteral("serra:2217"), kB); // replaced
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("serra:2217")), std::optional(kB));

    QVERIFY(pins.forget(QStringLiteral("Serra:2217")));
    QVERIFY(!pins.forget(QStringLiteral("serra:2217")));
    QVERIFY(!ServerPins(file).pinFor(QStringLiteral("serra:2217")));
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("[::1]:3000")), std::optional(kB));

    // A person reads the file: one server a line, the fingerprint as
    // openssl prints it.
    QFile text(file);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readAll().contains("[::1]:3000 " + fingerprintText(kB).toLatin1() + "\n"));
}

QTEST_APPLESS_MAIN(TestServerPins)
#include "tst_serverpins.moc"
