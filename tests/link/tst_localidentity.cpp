// SPDX-License-Identifier: GPL-3.0-or-later
// This computer's key and certificate: made once, when first needed, with
// the key for its owner's eyes only; a key that others can read, or a pair
// that does not match, is refused with what to do.
#include "link/fingerprint.h"
#include "link/localidentity.h"
#include "link/selfsignedcertificate.h"

#include <QFile>
#include <QSslCertificateExtension>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the refusal says, or "" when it was not refused.
QString refusal(const QString &folder)
{
    try {
        loadOrMakeIdentity(folder);
    } catch (const IdentityError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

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
    void pairThatDoesNotMatchRefused();
    void stepsNameTheUsersFolder();
};

void TestLocalIdentity::madeOnFirstNeedForItsOwnerOnly()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/zunro-programmer"));
    const LocalIdentity identity = loadOrMakeIdentity(folder);

    QCOMPARE(identity.keyPath, identityKeyPath(folder));
    QCOMPARE(identity.certificatePath, identityCertificatePath(folder));
    QCOMPARE(modeOf(identity.keyPath), 0600);
    QCOMPARE(QSslCertificate(contents(identity.certificatePath)), identity.certificate);
    QVERIFY(keyMatchesCertificate(contents(identity.certificatePath), contents(identity.keyPath)));
    QVERIFY(!identity.key.isNull());
    QCOMPARE(identity.key.type(), QSsl::PrivateKey);

    const QSslCertificate &c = identity.certificate;
    QCOMPARE(c.subjectInfo(QSslCertificate::CommonName), QStringList{loginName()});
    QCOMPARE(c.issuerInfo(QSslCertificate::CommonName), QStringList{loginName()});
    QVERIFY(c.isSelfSigned());
    QCOMPARE(c.expiryDate(), c.effectiveDate().addYears(IdentityValidYears));
    QVERIFY(qAbs(c.effectiveDate().secsTo(QDateTime::currentDateTimeUtc())) < 24 * 3600);
    QVariantMap extensions;
    for (const QSslCertificateExtension &e : c.extensions())
        extensions.insert(e.name(), e.value());
    QCOMPARE(extensions.value(QStringLiteral("extendedKeyUsage")).toStringList(),
             QStringList{QStringLiteral("TLS Web Client Authentication")});
    QCOMPARE(extensions.value(QStringLiteral("basicConstraints")).toMap().value(QStringLiteral("ca")), QVariant(false));
}

void TestLocalIdentity::keptOnceMade()
{
    QTemporaryDir dir;
    const LocalIdentity first = loadOrMakeIdentity(dir.path());
    const QByteArray key = contents(first.keyPath);
    const LocalIdentity second = loadOrMakeIdentity(dir.path());
    QCOMPARE(second.certificate, first.certificate);
    QCOMPARE(contents(second.keyPath), key);
}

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
    QVERIFY(::chmod(QFile::encodeName(made.keyPath).constData(), mode_t(mode)) == 0);

    const QString why = refusal(dir.path());
    QVERIFY2(why.contains(QStringLiteral("chmod 600 ") + made.keyPath), qPrintable(why));
    QCOMPARE(contents(made.keyPath), key);
    QCOMPARE(QSslCertificate(contents(made.certificatePath)), made.certificate);

    QVERIFY(::chmod(QFile::encodeName(made.keyPath).constData(), 0600) == 0);
    QCOMPARE(loadOrMakeIdentity(dir.path()).certificate, made.certificate);
}

void TestLocalIdentity::halfAPairIsMadeAgain_data()
{
    QTest::addColumn<bool>("keyLost");
    QTest::newRow("the key lost") << true;
    QTest::newRow("the certificate lost") << false;
}

// A certificate without its key, or a key without its certificate, is of no
// use to anyone: a new pair takes their place.
void TestLocalIdentity::halfAPairIsMadeAgain()
{
    QFETCH(bool, keyLost);
    QTemporaryDir dir;
    const LocalIdentity earlier = loadOrMakeIdentity(dir.path());
    QVERIFY(QFile::remove(keyLost ? earlier.keyPath : earlier.certificatePath));

    const LocalIdentity now = loadOrMakeIdentity(dir.path());
    QVERIFY(now.certificate != earlier.certificate);
    QCOMPARE(modeOf(now.keyPath), 0600);
    QVERIFY(keyMatchesCertificate(contents(now.certificatePath), contents(now.keyPath)));
}

void TestLocalIdentity::pairThatDoesNotMatchRefused()
{
    QTemporaryDir mine;
    QTemporaryDir other;
    const LocalIdentity identity = loadOrMakeIdentity(mine.path());
    const LocalIdentity stranger = loadOrMakeIdentity(other.path());
    QVERIFY(QFile::remove(identity.certificatePath));
    QVERIFY(QFile::copy(stranger.certificatePath, identity.certificatePath));

    const QString why = refusal(mine.path());
    QVERIFY2(why.contains(QStringLiteral("não formam um par")), qPrintable(why));
    QCOMPARE(QSslCertificate(contents(identity.certificatePath)), stranger.certificate);
}

void TestLocalIdentity::stepsNameTheUsersFolder()
{
    QTemporaryDir dir;
    const LocalIdentity identity = loadOrMakeIdentity(dir.path());
    const QString steps = allowingSteps(identity);
    const QString folder = QStringLiteral("/etc/ser2net/auth/%1/allowed_certs").arg(loginName());
    for (const QString &part : {QStringLiteral("1. "), QStringLiteral("2. "), QStringLiteral("3. "),
                                QStringLiteral("mkdir -p ") + folder, folder + QLatin1Char('/') + loginName(),
                                QStringLiteral("openssl rehash ") + folder})
        QVERIFY2(steps.contains(part), qPrintable(part + QStringLiteral(" in ") + steps));
}

QTEST_GUILESS_MAIN(TestLocalIdentity)
#include "tst_localidentity.moc"
