// SPDX-License-Identifier: GPL-3.0-or-later
// This computer's key and certificate: made once, when first needed, with
// the key for its owner's eyes only; a key that others can read, or a pair
// that does not match, is refused with what to do.
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "words/identitywords.h"
#include "link/selfsignedcertificate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSslCertificateExtension>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Follows links and returns the permission bits, or -1 when the path cannot be read. No expected
// mode equals -1, so a missing file fails the comparison instead of passing for mode 0.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask keeps the twelve permission bits and drops the file type: a plain file's 0100600
    // becomes 0600.
    return int(info.st_mode & 07777);
}

// A FIFO or a folder has none, and is never waited on.
QByteArray contents(const QString &path)
{
    // Opening a FIFO for reading would block until something opened it for writing, so the type is
    // looked at first. A missing file and a dangling link end here too, with empty bytes.
    if (!QFileInfo(path).isFile())
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here returns from this helper alone: the test counts as failed, but its caller
// carries on. Truncating writes into the file that is already there, so its inode and mode stay.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What the refusal says, or "" when it was not refused.
QString refusal(const QString &folder)
{
    // Just IdentityError counts as a refusal; another exception would pass through and fail the
    // test.
    try {
        loadOrMakeIdentity(folder);
    } catch (const IdentityError &e) {
        return IdentityWords::error(e);
    }
    return {};
}

} // namespace

// Each test makes its pairs in temporary folders, so the real identity of whoever runs the tests
// is not touched. A slot ending in _data supplies the rows for the slot of the same name.
class TestLocalIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeOnFirstNeedForItsOwnerOnly();
    void keptOnceMade();
    void keyReadableByOthersRefused_data();
    void keyReadableByOthersRefused();
    void halfAPairIsMadeAgain_data();
    void halfAPairIsMadeAgain();
    void keyThatCannotBeUsedIsNeverReplaced_data();
    void keyThatCannotBeUsedIsNeverReplaced();
    void modesWhateverTheUmask_data();
    void modesWhateverTheUmask();
    void pairThatDoesNotMatchRefused();
    void stepsNameTheUsersFolder();
};

void TestLocalIdentity::madeOnFirstNeedForItsOwnerOnly()
{
    QTemporaryDir dir;
    // Neither "config" nor the folder inside it exists yet, so both have to be made on the way.
    const QString folder = dir.filePath(QStringLiteral("config/zunro-programmer"));
    const LocalIdentity identity = loadOrMakeIdentity(folder);

    QCOMPARE(identity.keyPath, identityKeyPath(folder));
    QCOMPARE(identity.certificatePath, identityCertificatePath(folder));
    QCOMPARE(modeOf(identity.keyPath), 0600);
    // What was returned must also be what was written: the file is read back and parsed afresh,
    // and the two files are then matched with each other.
    QCOMPARE(QSslCertificate(contents(identity.certificatePath)), identity.certificate);
    QVERIFY(keyMatchesCertificate(contents(identity.certificatePath), contents(identity.keyPath)));
    QVERIFY(!identity.key.isNull());
    QCOMPARE(identity.key.type(), QSsl::PrivateKey);

    const QSslCertificate &c = identity.certificate;
    // Self-signed, so the owner's login name stands both as subject and as issuer.
    QCOMPARE(c.subjectInfo(QSslCertificate::CommonName), QStringList{loginName()});
    QCOMPARE(c.issuerInfo(QSslCertificate::CommonName), QStringList{loginName()});
    QVERIFY(c.isSelfSigned());
    // Counted in calendar years from the start date, so leap days are allowed for and the two
    // times must agree to the second.
    QCOMPARE(c.expiryDate(), c.effectiveDate().addYears(IdentityValidYears));
    // The start may lie up to a day either side of now, so one set somewhat back still passes.
    QVERIFY(qAbs(c.effectiveDate().secsTo(QDateTime::currentDateTimeUtc())) < 24 * 3600);
    // Gathered by name, so the checks do not depend on the order of the extensions in the
    // certificate.
    QVariantMap extensions;
    for (const QSslCertificateExtension &e : c.extensions())
        extensions.insert(e.name(), e.value());
    // The whole list is compared: a second usage beside client authentication would fail.
    QCOMPARE(extensions.value(QStringLiteral("extendedKeyUsage")).toStringList(),
             QStringList{QStringLiteral("TLS Web Client Authentication")});
    // If the extension or its "ca" entry were missing, the value would be an invalid QVariant,
    // which does not equal false. So the certificate has to say outright that it is no authority.
    QCOMPARE(extensions.value(QStringLiteral("basicConstraints")).toMap().value(QStringLiteral("ca")), QVariant(false));
}

void TestLocalIdentity::keptOnceMade()
{
    QTemporaryDir dir;
    const LocalIdentity first = loadOrMakeIdentity(dir.path());
    // Read before the second call, which works on the same path: afterwards a replaced key could
    // no longer be told from the first.
    const QByteArray key = contents(first.keyPath);
    const LocalIdentity second = loadOrMakeIdentity(dir.path());
    QCOMPARE(second.certificate, first.certificate);
    QCOMPARE(contents(second.keyPath), key);
}

// Modes that add one thing to the owner's 0600. Writing by the group is refused as reading is, and
// 0604 shows that others are looked at even when the group has no access.
void TestLocalIdentity::keyReadableByOthersRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("readable by all") << 0644;
    QTest::newRow("readable by the group") << 0640;
    QTest::newRow("writable by the group") << 0620;
    QTest::newRow("readable by others only") << 0604;
}

// Refused, saying how to put it right, and nothing is made again over it.
void TestLocalIdentity::keyReadableByOthersRefused()
{
    QFETCH(int, mode);
    QTemporaryDir dir;
    const LocalIdentity made = loadOrMakeIdentity(dir.path());
    const QByteArray key = contents(made.keyPath);
    // The pair is good and was just made, so the mode is the one thing left to refuse.
    QVERIFY(::chmod(QFile::encodeName(made.keyPath).constData(), mode_t(mode)) == 0);

    const QString why = refusal(dir.path());
    // The complete command with the key's real path must be in the message, ready to be copied.
    QVERIFY2(why.contains(QStringLiteral("chmod 600 ") + made.keyPath), qPrintable(why));
    QCOMPARE(contents(made.keyPath), key);
    QCOMPARE(QSslCertificate(contents(made.certificatePath)), made.certificate);

    // Doing what the message says must be enough: the same identity loads again.
    QVERIFY(::chmod(QFile::encodeName(made.keyPath).constData(), 0600) == 0);
    QCOMPARE(loadOrMakeIdentity(dir.path()).certificate, made.certificate);
}

void TestLocalIdentity::halfAPairIsMadeAgain_data()
{
    QTest::addColumn<bool>("keyLost");
    QTest::newRow("the key lost") << true;
    QTest::newRow("the certificate lost") << false;
}

// A certificate without its key is of no use to anyone: a new pair takes its
// place. A key without its certificate is the identity that servers allow:
// it stays, and gets its certificate again.
void TestLocalIdentity::halfAPairIsMadeAgain()
{
    QFETCH(bool, keyLost);
    QTemporaryDir dir;
    const LocalIdentity earlier = loadOrMakeIdentity(dir.path());
    // Taken before either file is removed, to tell later whether the key was kept.
    const QByteArray earlierKey = contents(earlier.keyPath);
    QVERIFY(QFile::remove(keyLost ? earlier.keyPath : earlier.certificatePath));

    const LocalIdentity now = loadOrMakeIdentity(dir.path());
    // The certificate is new in both rows, also when it is made again for the key that stayed.
    QVERIFY(now.certificate != earlier.certificate);
    QCOMPARE(modeOf(now.keyPath), 0600);
    QVERIFY(keyMatchesCertificate(contents(now.certificatePath), contents(now.keyPath)));
    // With the key lost, the bytes must differ (false equals false); with the certificate lost,
    // they must be the same (true equals true). The public keys on the next line follow the same
    // rule.
    QCOMPARE(contents(now.keyPath) == earlierKey, !keyLost);
    QCOMPARE(now.certificate.publicKey() == earlier.certificate.publicKey(), !keyLost);
    QCOMPARE(now.certificate.subjectInfo(QSslCertificate::CommonName), QStringList{loginName()});
}

// "key" names what is done to the key, "certificateLost" whether the certificate goes too, and
// "why" a piece of the message expected. Most kinds of damage that appear twice do so because a
// missing certificate leads to making one, and that path must not replace the key either.
void TestLocalIdentity::keyThatCannotBeUsedIsNeverReplaced_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("certificateLost");
    QTest::addColumn<QString>("why");

    QTest::newRow("a link to an unmounted place") << "dangling" << false << "que não existe";
    QTest::newRow("a link to an unmounted place, no certificate") << "dangling" << true << "que não existe";
    QTest::newRow("a FIFO, no certificate") << "fifo" << true << "é um FIFO";
    QTest::newRow("a FIFO") << "fifo" << false << "é um FIFO";
    QTest::newRow("a folder") << "folder" << false << "é uma pasta";
    QTest::newRow("not a key, no certificate") << "garbage" << true << "não pode ser feito de novo";
    QTest::newRow("far too big") << "oversize" << true << "grande demais";
    QTest::newRow("writable by the group only") << "mode 620" << false << "chmod 600";
    QTest::newRow("its folder writable by others") << "folder 777" << false << "chmod go-w";
    QTest::newRow("its folder writable by others, no certificate") << "folder 777" << true << "chmod go-w";
}

// Refused, saying why, and the key stays exactly what it was: the identity
// that servers allow is never lost to a new one.
void TestLocalIdentity::keyThatCannotBeUsedIsNeverReplaced()
{
    QFETCH(QString, key);
    QFETCH(bool, certificateLost);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("zunro-programmer"));
    const LocalIdentity made = loadOrMakeIdentity(folder);
    // The system calls take the path as bytes in the file system's encoding, not as a QString.
    const QByteArray keyPath = QFile::encodeName(made.keyPath);
    if (certificateLost)
        QVERIFY(QFile::remove(made.certificatePath));
    // Making a link, a FIFO or a folder fails where something already exists, so the key goes
    // first. The other rows change the existing file or its folder.
    if (key == u"dangling" || key == u"fifo" || key == u"folder")
        QVERIFY(QFile::remove(made.keyPath));
    // The target is not there, so a check that follows the link finds nothing, although the link
    // itself exists. Taking that for a lost key would put a new identity in its place.
    if (key == u"dangling")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("media/pendrive/chave.pem")), made.keyPath));
    else if (key == u"fifo")
        QCOMPARE(::mkfifo(keyPath.constData(), 0600), 0);
    else if (key == u"folder")
        QVERIFY(QDir().mkdir(made.keyPath));
    else if (key == u"garbage" || key == u"oversize")
        writeFile(made.keyPath, key == u"garbage" ? QByteArray("isto não é uma chave\n") : QByteArray(100000, 'k'));
    else if (key == u"mode 620")
        QCOMPARE(::chmod(keyPath.constData(), 0620), 0);
    else if (key == u"folder 777")
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // lstat looks at the entry itself; stat would follow the dangling link and fail.
    struct stat before {};
    QCOMPARE(::lstat(keyPath.constData(), &before), 0);
    // Empty for the link, the FIFO and the folder, so for those the inode and the mode below carry
    // the check.
    const QByteArray keyBytes = contents(made.keyPath);

    const QString refused = refusal(folder);
    QVERIFY2(refused.contains(why), qPrintable(refused));
    struct stat after {};
    QCOMPARE(::lstat(keyPath.constData(), &after), 0);
    // The same inode shows that no new file was put in its place, even one with equal bytes; the
    // mode also holds the file type.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(contents(made.keyPath), keyBytes);
    if (key == u"dangling")
        QCOMPARE(QFile::symLinkTarget(made.keyPath), dir.filePath(QStringLiteral("media/pendrive/chave.pem")));
    // A refusal must not leave a new certificate beside a key it would not use.
    if (certificateLost)
        QVERIFY(!QFileInfo::exists(made.certificatePath));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// Whatever the umask: the folder for its owner only, the key for its owner's
// eyes only, the certificate for anyone to read and its owner to change.
void TestLocalIdentity::modesWhateverTheUmask_data()
{
    // 000 takes nothing away, so modes left to the umask would come out too open. 077 takes too
    // much: 0644 would become 0600, and the certificate could not be read by others.
    QTest::addColumn<int>("umask");
    QTest::newRow("000") << 0;
    QTest::newRow("022") << 022;
    QTest::newRow("077") << 077;
}

void TestLocalIdentity::modesWhateverTheUmask()
{
    QFETCH(int, umask);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/zunro-programmer"));
    // The local variable hides the function, hence the leading colons. The umask belongs to the
    // whole process, so it is put back before the checks: a failing one returns at once and would
    // leave it changed for later rows.
    const mode_t before = ::umask(mode_t(umask));
    const LocalIdentity identity = loadOrMakeIdentity(folder);
    ::umask(before);
    QCOMPARE(modeOf(folder), 0700);
    // The parent folder made on the way is as closed as the folder itself.
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("config"))), 0700);
    QCOMPARE(modeOf(identity.keyPath), 0600);
    QCOMPARE(modeOf(identity.certificatePath), 0644);
}

// Both halves are sound on their own; they just come from two different pairs.
void TestLocalIdentity::pairThatDoesNotMatchRefused()
{
    QTemporaryDir mine;
    QTemporaryDir other;
    const LocalIdentity identity = loadOrMakeIdentity(mine.path());
    const LocalIdentity stranger = loadOrMakeIdentity(other.path());
    // QFile::copy does not overwrite, so the certificate has to be removed before the other one
    // takes its place.
    QVERIFY(QFile::remove(identity.certificatePath));
    QVERIFY(QFile::copy(stranger.certificatePath, identity.certificatePath));

    const QString why = refusal(mine.path());
    QVERIFY2(why.contains(QStringLiteral("não formam um par")), qPrintable(why));
    // The odd certificate stays where it was: nothing is made over it.
    QCOMPARE(QSslCertificate(contents(identity.certificatePath)), stranger.certificate);
}

void TestLocalIdentity::stepsNameTheUsersFolder()
{
    QTemporaryDir dir;
    const LocalIdentity identity = loadOrMakeIdentity(dir.path());
    // The steps come from this identity's own certificate place, while the folder below is spelled
    // out by hand, so the two are worked out separately.
    const QString steps = IdentityWords::allowingSteps(allowedCertificatePlace(identity));
    const QString folder = QStringLiteral("/etc/ser2net/auth/%1/allowed_certs").arg(loginName());
    // Each part is looked for on its own, so their order in the text is not checked, and a failure
    // names the part that is missing.
    for (const QString &part : {QStringLiteral("1. "), QStringLiteral("2. "), QStringLiteral("3. "),
                                QStringLiteral("mkdir -p ") + folder, folder + QLatin1Char('/') + loginName(),
                                QStringLiteral("openssl rehash ") + folder})
        QVERIFY2(steps.contains(part), qPrintable(part + QStringLiteral(" in ") + steps));
}

// Runs without a display. The moc file is included below because the class with Q_OBJECT is
// declared in this source file.
QTEST_GUILESS_MAIN(TestLocalIdentity)
#include "tst_localidentity.moc"
