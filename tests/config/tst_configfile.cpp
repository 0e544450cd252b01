// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfile.h"
#include "config/configstring.h"
#include "config/textrules.h"
#include "tests/support/filemodes.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>

namespace {

// The four digits of the default password stand in the middle of the string.
const QByteArray kDefaultString = testData("padrao.ro");

// Creates the file or replaces its content. The file is closed on return, so the caller can read
// it back at once. A failed check leaves only this helper, while the test is marked as failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened yields the reason as its content, so the caller's comparison fails
// and prints it.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable: " + file.errorString().toUtf8() + '>';
    return file.readAll();
}

// Root, or a process with the capability to bypass them, passes every
// permission check, unless it has given that up (obeyFileModes()); the cases
// that rely on them cannot fail there.
bool permissionsBite(const QString &folder)
{
    // Tries it out: a file is made, stripped of all rights and opened for reading. If that works,
    // permissions do not bind this process.
    const QString probe = folder + QLatin1String("/permission-probe");
    {
        QFile file(probe);
        // Not even allowed to create a file here, so permissions do hold.
        if (!file.open(QIODevice::WriteOnly))
            return true;
    }
    QFile::setPermissions(probe, {});
    const bool opened = QFile(probe).open(QIODevice::ReadOnly);
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(probe);
    return !opened;
}

// Bytes that read() calls of this process have returned so far.
std::optional<qint64> bytesReadByProcess()
{
    // Linux only. Without the file, or without its rchar line, the result is empty and the caller
    // has to do without the count.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Skips the six characters of "rchar:" and the blank before the number.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return std::nullopt;
}

// What open() with mode 0666 gives under the current umask.
QFile::Permissions permissionsForNewFiles()
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644, and the shifts below turn that into 0x6044: read and
    // write for the owner, read for group and others.
    const int mode = 0666 & ~mask;
    // QFile's owner, group and other bits are the Unix ones, spread out.
    return QFile::Permissions::fromInt(((mode & 0700) << 6) | ((mode & 070) << 1) | (mode & 07));
}

// Includes the execute bit because these rights also go to the test's folder, which cannot be
// searched without it.
constexpr QFile::Permissions kOwnerBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// QFileInfo also reports what the current user may do, in bits of its own. Masking with this set
// leaves those out, so the result can be compared with the permissions a test has set.
constexpr QFile::Permissions kUnixBits = kOwnerBits
    | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QFile::Permissions unixPermissions(const QString &path)
{
    return QFileInfo(path).permissions() & kUnixBits;
}

// What decoding makes of the text: the record, built again for comparison,
// or the field that would not convert.
QString decodingOf(QByteArrayView text)
{
    // Two texts that decode to records with the same string give the same result. The prefix in
    // the other branch keeps a failure from ever equalling a success, since hex digits cannot
    // spell it.
    try {
        return QString::fromLatin1(buildConfigString(parseConfigString(text)).toHex());
    } catch (const ConversionError &e) {
        return QStringLiteral("no integer: ") + QString::fromLatin1(e.text().toHex());
    }
}

// Everything in the folder, so that a left-over temporary file shows.
QStringList entriesOf(const QString &folder)
{
    // QDir::System is needed to list FIFOs, sockets and device nodes. The default order is by
    // name, so two listings can be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

// QTest calls initTestCase() once, then init() and cleanup() around every row of every test. Each
// row therefore starts in an empty folder of its own, and m_permissionsBite is the only state that
// lasts from one to the next.
class TestConfigFile : public QObject
{
    Q_OBJECT

public:
    // QTest calls this before it creates the application object, so it takes effect ahead of all
    // tests.
    static void initMain() { obeyFileModes(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void saveDefaults();
    void roundTrip();
    void callsignBytesRoundTrip_data();
    void callsignBytesRoundTrip();
    void read_data();
    void read();
    void readOnlyTheStart();
    void oneConfigurationExactly_data();
    void oneConfigurationExactly();
    void readFailure_data();
    void readFailure();
    void readRefusesWhatIsNoFile_data();
    void readRefusesWhatIsNoFile();
    void write_data();
    void write();
    void writeFailure_data();
    void writeFailure();
    void replacingKeepsOwnerAndGroup();

private:
    // Valid only between init() and cleanup(), while m_dir holds a folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    bool m_permissionsBite = true;
    // Optional so that each row can make a new folder in place; reset() destroys the object, which
    // removes the folder.
    std::optional<QTemporaryDir> m_dir;
};

void TestConfigFile::initTestCase()
{
    // A folder of its own, because m_dir is still empty at this point.
    QTemporaryDir probeDir;
    QVERIFY(probeDir.isValid());
    m_permissionsBite = permissionsBite(probeDir.path());
}

void TestConfigFile::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

// Restores the owner's rights so that QTemporaryDir can remove what a test
// made read-only or unreadable.
void TestConfigFile::cleanup()
{
    // The folder comes first: without its rights the entries could not be reached.
    QFile::setPermissions(m_dir->path(), kOwnerBits);
    const QStringList names = entriesOf(m_dir->path());
    for (const QString &name : names)
        QFile::setPermissions(path(name), kOwnerBits);
    m_dir.reset();
}

void TestConfigFile::saveDefaults()
{
    const QString file = path(QStringLiteral("padrao.ro"));
    gravarArquivoConfig(file, buildConfigString(ConfigPlaca{}));

    const QByteArray written = contentOf(file);
    QCOMPARE(written, kDefaultString);
    QCOMPARE(written.size(), 32);
}

void TestConfigFile::roundTrip()
{
    // Compares strings, not records, because the record need not come back as typed: the string
    // takes "py2xyz" in capitals and "75" as four digits.
    ConfigPlaca config;
    config.indicativo = QByteArrayLiteral("py2xyz");
    config.beacon = false;
    config.beaconIntervalo = 30;
    config.beep = 20;
    config.cosRx = 2;
    config.cosLink = 1;
    config.tempoMaxTx = 9;
    config.tolerancia = QByteArrayLiteral("75");
    config.cooler = 0;
    config.senha = QByteArrayLiteral("0042");
    config.beepRotativo = true;
    const QByteArray string = buildConfigString(config);
    QCOMPARE(string.size(), TamanhoStringConfig);

    const QString file = path(QStringLiteral("repetidora.ro"));
    gravarArquivoConfig(file, string);
    const QByteArray read = lerArquivoConfig(file);
    QCOMPARE(read, string);
    // Decoding and building again must lose nothing, including the leading zeros of password 0042.
    QCOMPARE(buildConfigString(parseConfigString(read)), string);
}

void TestConfigFile::callsignBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("back");

    // The callsign fills the first ten bytes of the string. Each case puts its own bytes there,
    // followed by the other 22 of the default.
    for (const CallsignBytes &c : callsignByteCases())
        QTest::newRow(c.name.constData()) << c.field + kDefaultString.mid(10) << c.back + kDefaultString.mid(10);
}

// File, record, file: the callsign's bytes arrive as they left, but for what
// the string's own rules change.
void TestConfigFile::callsignBytesRoundTrip()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, back);
    const QString from = path(QStringLiteral("placa.ro"));
    const QString to = path(QStringLiteral("copia.ro"));
    writeBytes(from, content);

    const ConfigPlaca record = parseConfigString(lerArquivoConfig(from));
    // The record's callsign is the ten raw bytes with blanks and control characters trimmed from
    // the ends. The copy is then built from the record, so it may differ from the source as the
    // row's second column says.
    QCOMPARE(record.indicativo, TextRules::trimmedBlanksAndControls(QByteArrayView(content).first(10)));
    gravarArquivoConfig(to, buildConfigString(record));
    QCOMPARE(contentOf(to), back);
}

void TestConfigFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("bare string") << kDefaultString << kDefaultString;
    QTest::newRow("string and CR LF") << kDefaultString + "\r\n" << kDefaultString;
    QTest::newRow("40 bytes") << kDefaultString + "11101234" << kDefaultString;
    QTest::newRow("more lines after the string")
        << kDefaultString + "\n" + testData("segundo-exemplo.ro") + "\n" << kDefaultString;
    // A short file is returned as it is, not filled up to 32 bytes.
    const QByteArray shortPassword = buildConfigString(with([](ConfigPlaca &c) { c.senha = QByteArrayLiteral("835"); }));
    QTest::newRow("31 bytes from a 3-digit password") << shortPassword << shortPassword;
    // The mark takes three bytes of the 32, which leaves room for 29 of the string.
    QTest::newRow("byte-order mark is kept and shifts the fields")
        << "\xef\xbb\xbf" + kDefaultString << "\xef\xbb\xbf" + kDefaultString.left(29);
    // Only what follows the string is cut off. A line break within the ten bytes of the callsign
    // belongs to the content, and reading does not trim it.
    const QByteArray lineBreak = buildConfigString(with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("N0CALL\r\n"); }));
    QTest::newRow("line break inside the first 32 bytes is kept") << lineBreak << lineBreak;
    // Bytes no callsign text can encode, so no record builds them.
    QTest::newRow("NUL and invalid UTF-8 are kept raw")
        << QByteArray("\0N0CALL\xff\xfe  10010030500030" "8351" "0001", 32)
        << QByteArray("\0N0CALL\xff\xfe  10010030500030" "8351" "0001", 32);
    // An empty file is no error when read; it gives an empty array.
    QTest::newRow("empty file") << QByteArray() << QByteArray();
}

// Reading stops at 32 bytes; decoding what was read must give what decoding
// the whole content gives, including the same error.
void TestConfigFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    const QString file = path(QStringLiteral("config.ro"));
    writeBytes(file, content);

    const QByteArray read = lerArquivoConfig(file);
    QCOMPARE(read, expected);

    // Here the whole content is decoded too, with its tail, so a row also shows that the tail has
    // no influence on the result.
    QCOMPARE(decodingOf(read), decodingOf(content));
}

// A large file chosen by mistake: only the start is read from the disk.
void TestConfigFile::readOnlyTheStart()
{
    const QString file = path(QStringLiteral("grande.ro"));
    writeBytes(file, kDefaultString + "\r\n");
    constexpr qint64 size = 100 * 1024 * 1024;
    QVERIFY(QFile::resize(file, size)); // sparse: costs no disk space
    QCOMPARE(QFileInfo(file).size(), size);

    // The counter covers the whole process, so only the difference between the two readings says
    // something about the call in between.
    const std::optional<qint64> before = bytesReadByProcess();
    const QByteArray read = lerArquivoConfig(file);
    const std::optional<qint64> after = bytesReadByProcess();

    // Comes before the skip, so the content is checked even where the counter is not available.
    QCOMPARE(read, kDefaultString);
    if (!before || !after)
        QSKIP("/proc/self/io is not available: the amount read cannot be checked");
    // 64 KiB leaves room for buffering and for reading the counter itself, yet is far below the
    // 100 MiB of the file.
    QVERIFY2(*after - *before < 64 * 1024,
             qPrintable(QStringLiteral("%1 bytes were read").arg(*after - *before)));
}

void TestConfigFile::oneConfigurationExactly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("sparseSize"); // 0: the bytes as they are
    QTest::addColumn<bool>("one");

    QTest::newRow("the 32 bytes") << kDefaultString << qint64(0) << true;
    // 31 bytes are rejected here, although the string built from a three-digit password has that
    // length and can be read.
    QTest::newRow("one short") << kDefaultString.chopped(1) << qint64(0) << false;
    QTest::newRow("empty") << QByteArray() << qint64(0) << false;
    QTest::newRow("a line break after") << kDefaultString + "\r\n" << qint64(0) << false;
    QTest::newRow("an escape and text after") << kDefaultString + "\x1b[2J texto" << qint64(0) << false;
    // Growing the file adds zeros after a good string, so only its size gives it away.
    QTest::newRow("10 MB") << kDefaultString << qint64(10 * 1024 * 1024) << false;
}

// What goes to a board is the whole file: the first 32 bytes of a longer one
// are not a configuration, however well they decode.
void TestConfigFile::oneConfigurationExactly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, sparseSize);
    QFETCH(bool, one);
    const QString file = path(QStringLiteral("registro.ro"));
    writeBytes(file, bytes);
    if (sparseSize > 0)
        QVERIFY(QFile::resize(file, sparseSize));

    // The result carries at most 32 bytes but the size of the whole file. That is how 34 bytes, a
    // string and a line break, can be told from exactly 32.
    const ConfigFileContent content = readWholeConfigFile(file);
    QCOMPARE(content.bytes, bytes.left(TamanhoStringConfig));
    QCOMPARE(content.size, QFileInfo(file).size());
    QCOMPARE(content.holdsOneConfiguration(), one);
    // Both ways of reading must return the same bytes; they differ in what else they tell.
    QCOMPARE(lerArquivoConfig(file), content.bytes);
}

// Obstacles that readFailure() sets up. The first three stop the opening, the last one only the
// reading, and the messages differ accordingly.
enum class ReadFault { Missing, Folder, NoPermission, FailsAfterOpening };

void TestConfigFile::readFailure_data()
{
    QTest::addColumn<ReadFault>("fault");
    QTest::addColumn<QString>("expectedStart");

    const QString notOpened = QStringLiteral("Não foi possível abrir o arquivo \"");
    QTest::newRow("missing file") << ReadFault::Missing << notOpened;
    QTest::newRow("a folder") << ReadFault::Folder << notOpened;
    QTest::newRow("no read permission") << ReadFault::NoPermission << notOpened;
    QTest::newRow("read fails after opening")
        << ReadFault::FailsAfterOpening << QStringLiteral("Não foi possível ler o arquivo \"");
}

void TestConfigFile::readFailure()
{
    QFETCH(ReadFault, fault);
    QFETCH(QString, expectedStart);

    QString file = path(QStringLiteral("config.ro"));
    switch (fault) {
    case ReadFault::Missing:
        // Nothing to set up: the folder is new, so the file does not exist.
        break;
    case ReadFault::Folder:
        QVERIFY(QDir().mkdir(file));
        break;
    case ReadFault::NoPermission:
        if (!m_permissionsBite)
            QSKIP("this process bypasses file permissions (root): an unreadable file cannot be made");
        writeBytes(file, kDefaultString);
        // Rights are removed after writing, as writeBytes() could not open the file otherwise.
        // cleanup() gives them back.
        QVERIFY(QFile::setPermissions(file, {}));
        break;
    case ReadFault::FailsAfterOpening:
        // Opens for everyone, root included; reading at offset 0 fails because
        // that address is never mapped.
        file = QStringLiteral("/proc/self/mem");
        if (!QFileInfo::exists(file))
            QSKIP("no /proc/self/mem here");
        break;
    }

    try {
        const QByteArray read = lerArquivoConfig(file);
        // Reached only when nothing was thrown.
        QFAIL(qPrintable(QStringLiteral("read %1 bytes without error").arg(read.size())));
    } catch (const FileError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.startsWith(expectedStart + QDir::toNativeSeparators(file) + QLatin1String("\": ")),
                 qPrintable(message));
        // The system's reason follows the path.
        QVERIFY2(message.size() > expectedStart.size() + file.size() + 3, qPrintable(message));
    }
}

// Things that have a name in the file system but are not regular files. For each, the reader must
// say which kind it met.
enum class Node { Fifo, Device, Folder };

void TestConfigFile::readRefusesWhatIsNoFile_data()
{
    QTest::addColumn<Node>("node");
    QTest::addColumn<QString>("reason");

    QTest::newRow("FIFO") << Node::Fifo << QStringLiteral("é um FIFO (pipe com nome)");
    QTest::newRow("device") << Node::Device << QStringLiteral("é um dispositivo");
    QTest::newRow("folder") << Node::Folder << QStringLiteral("é uma pasta");
}

// Refused at once, not waited on and not read: a FIFO that holds a whole
// configuration and a writer that keeps it open would otherwise be read.
void TestConfigFile::readRefusesWhatIsNoFile()
{
    QFETCH(Node, node);
    QFETCH(QString, reason);

    QString file = path(QStringLiteral("config.ro"));
    int writer = -1;
    switch (node) {
    case Node::Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        // Opening for both reading and writing does not wait for another process at the other end,
        // and keeps a writer present for whoever opens the FIFO next.
        writer = ::open(QFile::encodeName(file).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        // The 32 bytes stay in the pipe's buffer, ready to be read, so a reader that failed to
        // refuse would succeed and reach QFAIL.
        QCOMPARE(::write(writer, kDefaultString.constData(), size_t(kDefaultString.size())), kDefaultString.size());
        break;
    case Node::Device:
        file = QStringLiteral("/dev/null"); // reads as an empty file, whatever reads it
        break;
    case Node::Folder:
        QVERIFY(QDir().mkdir(file));
        break;
    }
    // Created after the switch because it copies writer as it is now. It closes the descriptor on
    // every way out from here, and the -1 of the other cases is left alone.
    const auto closeWriter = qScopeGuard([writer] {
        if (writer >= 0)
            ::close(writer);
    });

    try {
        const QByteArray read = lerArquivoConfig(file);
        QFAIL(qPrintable(QStringLiteral("read %1 bytes without error").arg(read.size())));
    } catch (const FileError &e) {
        // Compares the entire message, as the reason is the program's own text and not the
        // system's.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Não foi possível abrir o arquivo \"") + file
                     + QStringLiteral("\": ") + reason + QStringLiteral(", não um arquivo de configuração"));
    }
}

void TestConfigFile::write_data()
{
    QTest::addColumn<std::optional<QByteArray>>("oldContent");
    QTest::addColumn<QFile::Permissions>("oldPermissions");
    QTest::addColumn<QByteArray>("bytes");

    const QFile::Permissions ownerGroup = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // No old content means that no file exists beforehand, which is different from an existing
    // empty one. The permissions in such a row are not used.
    const std::optional<QByteArray> none;
    QTest::newRow("new file") << none << QFile::Permissions{} << kDefaultString;
    // Nothing of the old tail may remain after the 32 new bytes.
    QTest::newRow("replaces a longer file") << std::optional(kDefaultString + "\r\nmais uma linha\r\n")
                                            << ownerGroup << kDefaultString;
    QTest::newRow("replaces a shorter file") << std::optional(QByteArray("N0CALL")) << ownerGroup << kDefaultString;
    QTest::newRow("replaces a file of mode 600") << std::optional(kDefaultString)
                                                 << (QFile::ReadOwner | QFile::WriteOwner) << QByteArray("N0CALL");
    // Ten characters, but Ç takes two bytes in UTF-8: 11 bytes of callsign and 22 of other fields
    // make 33. Writing neither cuts nor refuses them.
    QTest::newRow("33 bytes of an accented callsign are written as they are")
        << none << QFile::Permissions{}
        << buildConfigString(with([](ConfigPlaca &c) { c.indicativo = QByteArrayLiteral("PY2ÇABCDEF"); }));
    QTest::newRow("empty content empties the file") << std::optional(kDefaultString) << ownerGroup << QByteArray();
}

void TestConfigFile::write()
{
    QFETCH(std::optional<QByteArray>, oldContent);
    QFETCH(QFile::Permissions, oldPermissions);
    QFETCH(QByteArray, bytes);

    const QString file = path(QStringLiteral("config.ro"));
    if (oldContent) {
        writeBytes(file, *oldContent);
        // Set after the content is written, so that the umask has no say in the permissions
        // compared below.
        QVERIFY(QFile::setPermissions(file, oldPermissions));
    }

    gravarArquivoConfig(file, bytes);

    QCOMPARE(contentOf(file), bytes);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    QCOMPARE(unixPermissions(file), oldContent ? oldPermissions : permissionsForNewFiles());
    // Nothing is left behind next to it.
    QCOMPARE(entriesOf(m_dir->path()),
             QStringList{QStringLiteral("config.ro")});
}

// Obstacles that writeFailure() sets up: missing rights, paths that lead nowhere, and names
// already taken by something other than a regular file.
enum class WriteFault {
    ReadOnlyFile,
    MissingFolder,
    ParentIsAFile,
    UnwritableFolder,
    TargetIsAFolder,
    TargetIsAFifo,
    TargetIsADevice,
    TargetIsASocket,
    LinkToADevice,
    EmptyName,
    NameTooLong,
};

void TestConfigFile::writeFailure_data()
{
    QTest::addColumn<WriteFault>("fault");

    QTest::newRow("read-only file") << WriteFault::ReadOnlyFile;
    QTest::newRow("missing folder") << WriteFault::MissingFolder;
    QTest::newRow("the folder in the path is a file") << WriteFault::ParentIsAFile;
    QTest::newRow("folder without write permission") << WriteFault::UnwritableFolder;
    QTest::newRow("the name is a folder") << WriteFault::TargetIsAFolder;
    QTest::newRow("the name is a FIFO") << WriteFault::TargetIsAFifo;
    QTest::newRow("the name is a device") << WriteFault::TargetIsADevice;
    QTest::newRow("the name is a socket") << WriteFault::TargetIsASocket;
    QTest::newRow("the name is a link to a device") << WriteFault::LinkToADevice;
    QTest::newRow("empty name") << WriteFault::EmptyName;
    QTest::newRow("name too long") << WriteFault::NameTooLong;
}

// Every failure throws and leaves what stood there exactly as it was.
void TestConfigFile::writeFailure()
{
    QFETCH(WriteFault, fault);

    const QByteArray oldContent = testData("segundo-exemplo.ro");
    const QString oldFile = path(QStringLiteral("config.ro"));
    // This file exists in every case, also where the target is another path, so each row can check
    // that a failed write left it alone.
    writeBytes(oldFile, oldContent);
    QString file = oldFile;

    switch (fault) {
    case WriteFault::ReadOnlyFile:
        QVERIFY(QFile::setPermissions(oldFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case WriteFault::MissingFolder:
        file = path(QStringLiteral("falta/config.ro"));
        break;
    case WriteFault::ParentIsAFile:
        // Uses the existing file as if it were a folder.
        file = oldFile + QLatin1String("/config.ro");
        break;
    case WriteFault::UnwritableFolder:
        if (!m_permissionsBite)
            QSKIP("this process bypasses file permissions (root): an unwritable folder cannot be made");
        // Read and execute still allow listing and lookup, so the checks below work, but nothing
        // can be created or renamed in the folder.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        break;
    case WriteFault::TargetIsAFolder:
        file = path(QStringLiteral("pasta.ro"));
        QVERIFY(QDir().mkdir(file));
        break;
    case WriteFault::TargetIsAFifo:
        file = path(QStringLiteral("fifo.ro"));
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        break;
    case WriteFault::TargetIsADevice:
    case WriteFault::LinkToADevice:
        // A node of /dev/null's own device, in the test's folder: were it
        // replaced, nothing outside the test would be.
        file = path(QStringLiteral("null.ro"));
        // Making a device node takes privileges that the process may not have, even as root in a
        // container. The row is then skipped.
        if (::mknod(QFile::encodeName(file).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable(QStringLiteral("a device node cannot be made here: ") + qt_error_string(errno)));
        if (fault == WriteFault::LinkToADevice) {
            // QFile::link() takes the existing node first and the name of the new link second. The
            // write then goes to the link.
            QVERIFY(QFile::link(file, path(QStringLiteral("link.ro"))));
            file = path(QStringLiteral("link.ro"));
        }
        break;
    case WriteFault::TargetIsASocket: {
        file = path(QStringLiteral("socket.ro"));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(file);
        // Strictly less, so that the zeroed address keeps a terminating NUL after the copied path.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        // bind() creates the socket's node in the folder, and closing the descriptor does not
        // remove it. The result is verified after the close, so a failure leaves no descriptor
        // open.
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        QVERIFY(bound);
        break;
    }
    case WriteFault::EmptyName:
        file.clear();
        break;
    case WriteFault::NameTooLong:
        // 303 characters, over the 255 bytes that common Linux file systems allow for one name.
        file = path(QString(300, QLatin1Char('x')) + QLatin1String(".ro"));
        break;
    }
    // Taken after the setup, which may itself change permissions or add entries.
    const QFile::Permissions permissionsBefore = unixPermissions(oldFile);
    const QStringList entriesBefore = entriesOf(m_dir->path());
    struct stat nodeBefore {};
    // lstat() does not follow links, so for a link the link itself is recorded, not the device. It
    // fails where the target does not exist, and the final check is then left out.
    const bool nodeExisted = ::lstat(QFile::encodeName(file).constData(), &nodeBefore) == 0;

    try {
        gravarArquivoConfig(file, kDefaultString);
        QFAIL("written without error");
    } catch (const FileError &e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"")
                                    + QDir::toNativeSeparators(file) + QLatin1String("\": ")),
                 qPrintable(message));
    }

    // Gives back the folder's rights only. Those of the old file are still to be compared.
    QFile::setPermissions(m_dir->path(), kOwnerBits);
    QCOMPARE(contentOf(oldFile), oldContent);
    QCOMPARE(unixPermissions(oldFile), permissionsBefore);
    // Would show a temporary file left behind as well as a target created despite the error.
    QCOMPARE(entriesOf(m_dir->path()),
             entriesBefore);
    // Whatever had the name is still there, the same node of the same kind.
    if (nodeExisted) {
        struct stat nodeAfter {};
        QCOMPARE(::lstat(QFile::encodeName(file).constData(), &nodeAfter), 0);
        // The same inode number means the node was not replaced by a new file under its name;
        // st_mode covers both kind and permissions.
        QCOMPARE(nodeAfter.st_ino, nodeBefore.st_ino);
        QCOMPARE(nodeAfter.st_mode, nodeBefore.st_mode);
    }
}

// Root replacing someone else's file leaves it theirs.
void TestConfigFile::replacingKeepsOwnerAndGroup()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QString file = path(QStringLiteral("config.ro"));
    writeBytes(file, kDefaultString);
    // Plain numbers are enough for chown(); no account with these ids has to exist.
    constexpr uid_t owner = 4321;
    constexpr gid_t group = 4322;
    QCOMPARE(::chown(QFile::encodeName(file).constData(), owner, group), 0);
    // Readable by others: the test runs without root's power over file modes.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    // The new content is shorter than the old, so the comparison below also shows that nothing of
    // the old text remains.
    gravarArquivoConfig(file, QByteArray("N0CALL"));

    QCOMPARE(contentOf(file), QByteArray("N0CALL"));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
    QCOMPARE(info.st_uid, owner);
    QCOMPARE(info.st_gid, group);
    // The mask drops the file type and keeps the permission bits: 0600 for the owner plus 04 for
    // others is 0604.
    QCOMPARE(info.st_mode & 07777, mode_t(0604));
}

// Creates a QCoreApplication, without a GUI. As the class is defined in a .cpp file, moc's output
// is included after it.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
