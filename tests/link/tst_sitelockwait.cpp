// SPDX-License-Identifier: GPL-3.0-or-later
// A write's wait for a site's lock: taken at once when free, waited for
// while another process holds it, given up once its bound has run out.
#undef QT_NO_CAST_FROM_ASCII
#include "config/sitehistory.h"
#include "link/sitelockwait.h"
#include "tests/support/ownhome.h"

#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

class TestSiteLockWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useOwnTestHome(); }
    void aBoardOfNoSiteHasNothingToLock();
    void heldElsewhere_data();
    void heldElsewhere();
};

void TestSiteLockWait::aBoardOfNoSiteHasNothingToLock()
{
    SiteLockWait wait(QString{});
    QSignalSpy taken(&wait, &SiteLockWait::taken);
    wait.start();
    QVERIFY(taken.wait(10000));
}

void TestSiteLockWait::heldElsewhere_data()
{
    QTest::addColumn<bool>("freed"); // the other process lets it go before the bound
    QTest::newRow("freed while waiting: taken") << true;
    QTest::newRow("held past the bound: busy") << false;
}

void TestSiteLockWait::heldElsewhere()
{
    QFETCH(bool, freed);
    QVERIFY(QDir().mkpath(siteHistoryFolder("serra")));
    QLockFile other(siteHistoryFolder("serra") + "/gravacao.lock");
    QVERIFY(other.tryLock(0));

    SiteLockWait wait("serra");
    QSignalSpy waiting(&wait, &SiteLockWait::waiting);
    QSignalSpy taken(&wait, &SiteLockWait::taken);
    QSignalSpy busy(&wait, &SiteLockWait::busy);
    wait.start(freed ? std::chrono::minutes(5) : std::chrono::milliseconds(300));
    QVERIFY(waiting.wait(10000));
    QCOMPARE(waiting.first().first().toLongLong(), QCoreApplication::applicationPid());
    if (freed) {
        QVERIFY(taken.isEmpty());
        other.unlock();
        QVERIFY(taken.wait(10000));
        // Held now: another writer of the site meets it.
        QCOMPARE(SiteWriteLock(siteHistoryFolder("serra")).tryLock(), SiteWriteLock::Attempt::HeldElsewhere);
        wait.release();
        QCOMPARE(SiteWriteLock(siteHistoryFolder("serra")).tryLock(), SiteWriteLock::Attempt::Taken);
    } else {
        QVERIFY(busy.wait(10000));
        QCOMPARE(busy.first().first().toLongLong(), QCoreApplication::applicationPid());
        QVERIFY(taken.isEmpty());
    }
    QCOMPARE(waiting.size(), 1); // told once, however long the wait
}

QTEST_GUILESS_MAIN(TestSiteLockWait)
#include "tst_sitelockwait.moc"
