// SPDX-License-Identifier: GPL-3.0-or-later
// Trusting servers as SSH trusts hosts: how a server is judged, how people's
// fingerprints are read, and the file of pins.
// The tables are mostly text: Qt 6 reads the literals as UTF-8.
#undef QT_NO_CAST_FROM_ASCII
#include "link/fingerprint.h"
#include "link/serverpins.h"
#include "tests/support/filebytes.h"
#include "tests/support/filemodes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

// Checks four layers of server pinning from the inside out: judging a presented fingerprint,
// reading a typed one, parsing the pin list, and using the pin file on disk. The first three work
// on values in memory, while the file tests write exact bytes into a temporary folder, run
// ServerPins on them and compare the bytes, the errors or the modes that result. kA usually stands
// for the pin already on file and kB for the one that replaces or contradicts it. Bad content and
// unusable files both go through refusals(), which expects reading, trusting and forgetting to
// fail alike.
Q_DECLARE_METATYPE(ServerTrust)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// 32 bytes is the length of a SHA-256 digest. Both fill bytes have a letter in their hexadecimal
// form, so rows that change the letter case of the written fingerprint really test something.
const QByteArray kA = QByteArray(32, '\xa1');
const QByteArray kB = QByteArray(32, '\xb2');

// Gives -1 when stat fails, which equals no mode, so a file that was not created fails the
// comparison instead of passing by chance.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so a comparison
    // with 0600 or 0700 also fails if one of those is set.
    return int(info.st_mode & 07777);
}

// How each use of the file ends: reading the server's pin, trusting it and
// forgetting it. A use that goes through adds nothing.
QList<PinFileError> refusals(const QString &file, const QString &server)
{
    // One object serves all three uses, so the later ones also show that a failed read does not
    // leave it believing the file is empty.
    ServerPins pins(file);
    QList<PinFileError> errors;
    // The order matters: trust and forget run after the plain read, and a caller that compares the
    // file afterwards sees whatever either of them wrote.
    for (const std::function<void()> &use : std::initializer_list<std::function<void()>>{
             [&] { pins.pinFor(server); },
             [&] { pins.trust(server, kB); },
             [&] { pins.forget(server); }}) {
        // The try sits inside the loop so that one refusal does not hide the next use. Another
        // type of exception is not caught here and fails the test.
        try {
            use();
        } catch (const PinFileError &e) {
            errors.append(e);
        }
    }
    // Three entries mean that every use was refused; a shorter list means that at least one went
    // through.
    return errors;
}

// Gives 1, 9, 17 and so on up to 31 * 8 + 1 = 249, all different and all within a byte. A parser
// that swaps, repeats or drops bytes is caught, which a constant fill such as kA would not show.
QByteArray sequence()
{
    QByteArray bytes;
    for (int i = 0; i < 32; ++i)
        bytes.append(char(i * 8 + 1));
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data fills a table. Renaming one of such a pair means renaming the other.
class TestServerPins : public QObject
{
    Q_OBJECT

public:
    // So that a file of mode 000 is unreadable for root too.
    static void initMain() { obeyFileModes(); }

private Q_SLOTS:
    void judgement_data();
    void judgement();
    void fingerprintsAsPeopleWriteThem_data();
    void fingerprintsAsPeopleWriteThem();
    void pinLines_data();
    void pinLines();
    void badLineNamed_data();
    void badLineNamed();
    void rewriteKeepsEveryOtherLine_data();
    void rewriteKeepsEveryOtherLine();
    void fileThatCannotBeReadFailsClosed_data();
    void fileThatCannotBeReadFailsClosed();
    void trustForgetAndReadBack();
    void madeForItsOwnerOnly();
};

// With a pin, the comparison of fingerprints settles the result and the vouched flag changes
// nothing; without one, the flag decides between Unknown and Trusted.
void TestServerPins::judgement_data()
{
    QTest::addColumn<std::optional<QByteArray>>("pin");
    QTest::addColumn<QByteArray>("presented");
    QTest::addColumn<bool>("vouched");
    QTest::addColumn<ServerTrust>("trust");

    QTest::newRow("first contact, nobody vouches") << std::optional<QByteArray>() << kA << false << ServerTrust::Unknown;
    QTest::newRow("first contact, vouched for") << std::optional<QByteArray>() << kA << true << ServerTrust::Trusted;
    // std::optional(kA) deduces std::optional<QByteArray>, the exact type of the column. Qt Test
    // checks the type of each value streamed into a row, so a bare kA would not do.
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
    // 32 pairs and 31 colons make 95 characters. The rows below vary this one text, so each
    // refused variant differs from a valid fingerprint in a single respect.
    const QString colons = fingerprintText(seq);
    QTest::newRow("as printed") << colons << std::optional(seq);
    QTest::newRow("lower case") << colons.toLower() << std::optional(seq);
    // remove() and replace() edit in place, hence the copy of colons here and in the row that puts
    // in a G.
    QTest::newRow("without colons") << QString(colons).remove(u':') << std::optional(seq);
    QTest::newRow("openssl's own line") << QStringLiteral("sha256 Fingerprint=") + colons << std::optional(seq);
    QTest::newRow("SHA256: prefix") << QStringLiteral("SHA256:") + colons << std::optional(seq);
    QTest::newRow("blanks around") << QStringLiteral("  ") + colons + QStringLiteral("\n") << std::optional(seq);
    // Cutting three characters takes a colon and its pair, leaving 31 well-formed pairs: the
    // length alone must refuse it.
    QTest::newRow("one pair short") << colons.left(colons.size() - 3) << std::optional<QByteArray>();
    QTest::newRow("one pair more") << colons + QStringLiteral(":00") << std::optional<QByteArray>();
    // 65 digits leave half a byte over, which must be refused rather than dropped or padded.
    QTest::newRow("odd digit") << colons + QStringLiteral("0") << std::optional<QByteArray>();
    // Replaces one digit by one letter, so the length stays right and the refusal must come from
    // the check of the digits.
    QTest::newRow("not hexadecimal") << QString(colons).replace(0, 1, u'G') << std::optional<QByteArray>();
    // 20 well-formed pairs: a valid SHA-1 fingerprint must not pass for a short SHA-256 one.
    QTest::newRow("SHA-1 length") << fingerprintText(QByteArray(20, '\x01')) << std::optional<QByteArray>();
    QTest::newRow("empty") << QString() << std::optional<QByteArray>();
}

void TestServerPins::fingerprintsAsPeopleWriteThem()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QByteArray>, sha256);
    QCOMPARE(parseFingerprint(text), sha256);
}

void TestServerPins::pinLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<QList<QByteArray>>("fingerprints");

    const QByteArray a = fingerprintText(kA).toLatin1();
    const QByteArray b = fingerprintText(kB).toLatin1();
    // The expected lists follow the sorted server names, not the file: '[' (0x5b) sorts before 's'
    // (0x73), so the second line of the text comes first, and kB before kA.
    QTest::newRow("two servers") << QByteArray("serra:2217 " + a + "\n[::1]:3000 " + b + "\n")
                                 << QStringList{"[::1]:3000", "serra:2217"} << QList<QByteArray>{kB, kA};
    QTest::newRow("comments and blank lines")
        << QByteArray("# servidores\n\n  serra:2217\t" + a + "  \n   # pico:2000 " + b + "\n")
        << QStringList{"serra:2217"} << QList<QByteArray>{kA};
    QTest::newRow("a comment after the pin")
        << QByteArray("127.0.0.1:42217 " + a + "   # serra\n") << QStringList{"127.0.0.1:42217"}
        << QList<QByteArray>{kA};
    QTest::newRow("a comment right after the fingerprint")
        << QByteArray("pico:2000 " + a + "#pico\n") << QStringList{"pico:2000"} << QList<QByteArray>{kA};
    // Server names are folded to lower case, so both lines mean one server. A repeat that agrees
    // is accepted as one pin; a repeat with another fingerprint is an error, tested in
    // badLineNamed.
    QTest::newRow("the same pin twice, whatever the case")
        << QByteArray("Serra:2217 " + a + "\nserra:2217 " + a.toLower() + "\n") << QStringList{"serra:2217"}
        << QList<QByteArray>{kA};
    QTest::newRow("CR LF line ends") << QByteArray("pico:2000 " + a + "\r\nserra:2217 " + b + "\r\n")
                                     << QStringList{"pico:2000", "serra:2217"} << QList<QByteArray>{kA, kB};
    // The mark must not become part of the first server's name, or looking up pico:2000 would miss
    // its pin.
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfpico:2000 " + a + "\n") << QStringList{"pico:2000"}
                                     << QList<QByteArray>{kA};
    QTest::newRow("no line break at the end") << QByteArray("pico:2000 " + a) << QStringList{"pico:2000"}
                                              << QList<QByteArray>{kA};
    QTest::newRow("empty") << QByteArray() << QStringList() << QList<QByteArray>();
}

void TestServerPins::pinLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, servers);
    QFETCH(QList<QByteArray>, fingerprints);
    const PinList list = PinList::parse(text);
    // keys() and values() come in the same order, so comparing the two lists also checks which
    // fingerprint belongs to which server.
    QCOMPARE(list.pins().keys(), servers);
    QCOMPARE(list.pins().values(), fingerprints);
    // The text comes back byte for byte, with its comments, blanks, line ends and byte-order mark,
    // though none of these show in pins().
    QCOMPARE(list.text(), text);
}

void TestServerPins::badLineNamed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("why");

    const QByteArray a = fingerprintText(kA).toLatin1();
    const QByteArray b = fingerprintText(kB).toLatin1();
    QTest::newRow("a fingerprint cut short") << QByteArray("# ok\npico:2000 12:34\n") << 2
                                            << "\"12:34\" não é uma impressão digital";
    QTest::newRow("a server without its fingerprint") << QByteArray("pico:2001\n") << 1 << "esperados SERVIDOR:PORTA";
    QTest::newRow("a word too many") << QByteArray("pico:2001 " + a + " serra\n") << 1 << "esperados SERVIDOR:PORTA";
    QTest::newRow("no port") << QByteArray("serra " + a + "\n") << 1 << "\"serra\" não é SERVIDOR:PORTA";
    QTest::newRow("port out of range") << QByteArray("serra:70000 " + a + "\n") << 1 << "não é SERVIDOR:PORTA";
    // The byte 0xff cannot occur in UTF-8, so this name has no valid reading as text and must not
    // be matched to a server by a replacement character.
    QTest::newRow("bytes that are no text") << QByteArray("ser\xffra:2217 " + a + "\n") << 1
                                            << "não é SERVIDOR:PORTA";
    // Which one is the server's? Neither is taken.
    QTest::newRow("two pins for one server")
        << QByteArray("# meus servidores\nSERRA:2217 " + a + "\npico:2000 " + a + "\nserra:2217 " + b + "\n") << 4
        << "o servidor serra:2217 já tem outra impressão digital na linha 2";
}

void TestServerPins::badLineNamed()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, why);
    try {
        PinList::parse(text);
        // Reached when parse() returns normally, so a bad line that is accepted fails the row.
        QFAIL("taken");
    } catch (const PinLineError &e) {
        QCOMPARE(e.line(), line);
        QVERIFY2(e.reason().contains(why), qPrintable(e.reason()));
    }

    // Through the file, the file is named with the line, and nothing is
    // trusted or forgotten in it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("servidores-confiaveis"));
    writeBytes(file, text);
    const QList<PinFileError> errors = refusals(file, QStringLiteral("pico:2000"));
    QCOMPARE(errors.size(), 3);
    for (const PinFileError &e : errors) {
        QCOMPARE(e.line(), line);
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.contains(file) && message.contains(QStringLiteral("linha %1").arg(line)), qPrintable(message));
    }
    // The refused trust and forget must leave the person's file as it was, bad line included, so
    // that it can be corrected by hand.
    QCOMPARE(fileBytes(file), text);
}

void TestServerPins::rewriteKeepsEveryOtherLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("trust"); // else forget
    QTest::addColumn<QByteArray>("after");

    const QByteArray a = fingerprintText(kA).toLatin1();
    const QByteArray b = fingerprintText(kB).toLatin1();
    // Holds what a rewrite could damage: a comment, a commented-out pin, a blank line, a run of
    // three spaces and a comment after a pin.
    const QByteArray mine = "# meus servidores\n#pico:2000 " + b + "\n\nserra:2217   " + a + "  # serra\n";
    QTest::newRow("a new server after the others") << mine << "novo:1" << true << mine + "novo:1 " + b + "\n";
    // The name is given in capitals, yet the line keeps its own spelling; the fingerprint is the
    // one part replaced.
    QTest::newRow("a server's own line, its spacing and comment kept")
        << mine << "SERRA:2217" << true
        << QByteArray("# meus servidores\n#pico:2000 " + b + "\n\nserra:2217   " + b + "  # serra\n");
    // The comment on the server's own line goes with it, while the lines that are purely comments
    // or blank stay.
    QTest::newRow("forgotten, the comments stay") << mine << "serra:2217" << false
                                                  << QByteArray("# meus servidores\n#pico:2000 " + b + "\n\n");
    QTest::newRow("a commented pin is not a pin") << mine << "pico:2000" << false << mine;
    // The unfinished last line must be ended first, or the new server would be glued to the old
    // fingerprint and spoil both.
    QTest::newRow("no line break at the end") << QByteArray("serra:2217 " + a) << "novo:1" << true
                                              << QByteArray("serra:2217 " + a + "\nnovo:1 " + b + "\n");
    QTest::newRow("CR LF and a byte-order mark")
        << QByteArray("\xef\xbb\xbf# x\r\nserra:2217 " + a + "\r\n") << "serra:2217" << false
        << QByteArray("\xef\xbb\xbf# x\r\n");
}

void TestServerPins::rewriteKeepsEveryOtherLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, server);
    QFETCH(bool, trust);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("servidores-confiaveis"));
    writeBytes(file, before);
    ServerPins pins(file);
    if (trust)
        pins.trust(server, kB);
    else
        pins.forget(server);
    QCOMPARE(fileBytes(file), after);
}

void TestServerPins::fileThatCannotBeReadFailsClosed_data()
{
    // The kind selects the branch that prepares the file in the test, so a new row needs its own
    // branch there.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");

    QTest::newRow("unreadable") << "mode 000" << "Permission denied";
    QTest::newRow("a folder") << "folder" << "é uma pasta";
    // Opening a FIFO for reading normally blocks until a writer comes, so code that opened it
    // plainly would hang here instead of failing.
    QTest::newRow("a FIFO") << "fifo" << "é um FIFO";
    // The pin sits behind 1100 * 1024 = 1126400 bytes of filler. Reading up to a limit and
    // stopping would miss it and make a pinned server look like a first contact.
    QTest::newRow("a pin after a line of 1.1 MB") << "oversize" << "grande demais";
    // Opening such a link reports a missing file, and a missing file simply means no pins, so this
    // case has to be told apart from it.
    QTest::newRow("a link that leads nowhere") << "dangling" << "que não existe";
    QTest::newRow("writable by others") << "mode 666" << "chmod go-w";
    QTest::newRow("its folder writable by others") << "folder 777" << "chmod go-w";
}

// Each is an error naming the file, never a file without the pin: the
// server stays refused as a changed one would be.
void TestServerPins::fileThatCannotBeReadFailsClosed()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config"));
    const QString file = QDir(folder).filePath(QStringLiteral("servidores-confiaveis"));
    const QByteArray pin = "serra:2217 " + fingerprintText(kA).toLatin1() + "\n";
    writeBytes(file, pin);
    const QByteArray name = QFile::encodeName(file);
    if (kind == u"mode 000")
        QCOMPARE(::chmod(name.constData(), 0), 0);
    else if (kind == u"mode 666")
        QCOMPARE(::chmod(name.constData(), 0666), 0);
    else if (kind == u"folder 777")
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    else if (kind == u"oversize")
        writeBytes(file, QByteArray(1100 * 1024, 'x') + "\n" + pin);
    // These kinds need something else at the same path, so the regular file is removed first; the
    // other kinds keep it and change its mode or content.
    if (kind == u"folder" || kind == u"fifo" || kind == u"dangling") {
        QVERIFY(QFile::remove(file));
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(file));
        else if (kind == u"fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("desmontado/servidores")), file));
    }

    const QList<PinFileError> errors = refusals(file, QStringLiteral("serra:2217"));
    QCOMPARE(errors.size(), 3);
    for (const PinFileError &e : errors) {
        const QString message = QString::fromUtf8(e.what());
        // For the open folder the message must name the folder, since that is what the suggested
        // chmod has to be applied to.
        QVERIFY2(message.contains(kind == u"folder 777" ? folder : file) && message.contains(why), qPrintable(message));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

void TestServerPins::trustForgetAndReadBack()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/servidores-confiaveis"));
    ServerPins pins(file);
    // Neither the file nor its folder exists yet: that is an ordinary empty list, not an error,
    // and the first trust creates both.
    QVERIFY(!pins.pinFor(QStringLiteral("serra:2217")));

    pins.trust(QStringLiteral("serra:2217"), kA);
    pins.trust(QStringLiteral("[::1]:3000"), kB);
    // A new ServerPins for each check reads from the disk, so what is tested is the stored pin and
    // not something remembered by pins.
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("SERRA:2217")), std::optional(kA));
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("[::1]:3000")), std::optional(kB));
    // The port is part of the identity: a pin for 2217 says nothing about 2218 on the same host.
    QVERIFY(!ServerPins(file).pinFor(QStringLiteral("serra:2218")));

    pins.trust(QStringLiteral("serra:2217"), kB); // replaced
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("serra:2217")), std::optional(kB));

    QVERIFY(pins.forget(QStringLiteral("Serra:2217")));
    // forget() returns whether there was a pin to remove, so the second call gives false without
    // being an error.
    QVERIFY(!pins.forget(QStringLiteral("serra:2217")));
    QVERIFY(!ServerPins(file).pinFor(QStringLiteral("serra:2217")));
    QCOMPARE(ServerPins(file).pinFor(QStringLiteral("[::1]:3000")), std::optional(kB));

    // A person reads the file: one server a line, the fingerprint as
    // openssl prints it.
    QVERIFY(fileBytes(file).contains("[::1]:3000 " + fingerprintText(kB).toLatin1() + "\n"));
}

// Whatever the umask, nobody else can read or change the pins, nor the
// folder that holds them.
void TestServerPins::madeForItsOwnerOnly()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/zunro-programmer"));
    const QString file = QDir(folder).filePath(QStringLiteral("servidores-confiaveis"));
    // With a umask of 0 nothing is masked away, so the modes found are those the code asks for; a
    // usual 022 could hide too wide a request. The umask belongs to the whole process and is put
    // back before the comparisons, because a failed QCOMPARE leaves the function at once.
    const mode_t umaskBefore = ::umask(0);
    ServerPins(file).trust(QStringLiteral("serra:2217"), kA);
    ::umask(umaskBefore);
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(folder), 0700);
    // Both folder levels were missing, and the outer one must be just as closed as the one that
    // holds the file.
    QCOMPARE(modeOf(QFileInfo(folder).path()), 0700);
}

QTEST_APPLESS_MAIN(TestServerPins)
#include "tst_serverpins.moc"
