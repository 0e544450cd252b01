// SPDX-License-Identifier: GPL-3.0-or-later
// Which bound an opening takes: the one given for the run, a site's own, or
// the program's standard.
#include "config/openingbound.h"

#include <QTest>

using std::chrono::milliseconds;
using std::chrono::seconds;

// Runs chosenOpeningBound() over a table of cases and compares the bound it returns with the
// expected one. precedence_data() fills the table before precedence() runs once for each row, and
// the standard is passed in there as 5000 ms, so the result depends on the arguments alone.
class TestOpeningBound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void precedence_data();
    void precedence();
};

void TestOpeningBound::precedence_data()
{
    QTest::addColumn<std::optional<seconds>>("forTheRun");
    QTest::addColumn<seconds>("ofTheSite");
    QTest::addColumn<milliseconds>("expected");
    // An empty optional stands for no bound given for the run, while a site without its own passes
    // zero seconds. With both absent the first row expects the 5000 ms passed as standard.
    const std::optional<seconds> none;
    QTest::newRow("nothing given: the standard") << none << seconds(0) << milliseconds(5000);
    QTest::newRow("the site's own") << none << seconds(30) << milliseconds(30000);
    QTest::newRow("the site's, shorter than the standard") << none << seconds(1) << milliseconds(1000);
    QTest::newRow("the run's, without a site bound") << std::optional(seconds(12)) << seconds(0) << milliseconds(12000);
    QTest::newRow("the run's wins over a longer site bound")
        << std::optional(seconds(12)) << seconds(30) << milliseconds(12000);
    QTest::newRow("the run's wins over a shorter site bound")
        << std::optional(seconds(40)) << seconds(30) << milliseconds(40000);
}

void TestOpeningBound::precedence()
{
    QFETCH(std::optional<seconds>, forTheRun);
    QFETCH(seconds, ofTheSite);
    QTEST(chosenOpeningBound(forTheRun, ofTheSite, milliseconds(5000)), "expected");
}

QTEST_APPLESS_MAIN(TestOpeningBound)
#include "tst_openingbound.moc"
