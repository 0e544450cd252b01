// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configstring.h"
#include "link/boardwrite.h"
#include "tests/support/testdata.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Runs checkWrite() on a table of passwords and configuration strings and compares both halves of
// its answer: the refusal and the list of unsendable characters. Qt Test calls eachCase_data() to
// fill the table, then eachCase() once for each row, where the columns are fetched by name.
// Declaring the enum as a metatype lets it be a column.
Q_DECLARE_METATYPE(WriteCheck::Refusal)

// What stands in the way of a write, the same for the window and
// zunro-cli: a refusal, or a callsign that the CW beacon cannot send.
class TestWriteCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachCase_data();
    void eachCase();
};

void TestWriteCheck::eachCase_data()
{
    // Each row below streams its values in this column order, and the names and types must match
    // the QFETCH lines in eachCase().
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<WriteCheck::Refusal>("refusal");
    QTest::addColumn<QStringList>("unsendable");

    // Goes through buildConfigString(), so a row gives checkWrite() a whole configuration string
    // and not just the callsign.
    const auto callsign = [](const QByteArray &typed) {
        return buildConfigString(with([&](ConfigPlaca &c) { c.indicativo = typed; }));
    };
    using Refusal = WriteCheck::Refusal;
    QTest::newRow("a callsign the beacon sends") << "8351"_ba << callsign("PY2ABC/R") << Refusal::None
                                                 << QStringList{};
    QTest::newRow("typed in lower case, sent in capitals") << "8351"_ba << callsign("py2abc") << Refusal::None
                                                           << QStringList{};
    QTest::newRow("a sign Morse does not have") << "8351"_ba << callsign("PY2#X") << Refusal::None
                                                << QStringList{u"#"_s};
    QTest::newRow("accented letters, each once")
        << "8351"_ba << callsign("PYÇÃÇ") << Refusal::None << QStringList{u"Ç"_s, u"Ã"_s};
    // Bytes a board or a file brought, which no one typed.
    QTest::newRow("a byte that is no text") << "8351"_ba << callsign("PY2\xff") << Refusal::None
                                            << QStringList{u"\\xFF"_s};
    // The same callsign as in the "#" row above, yet the expected list is empty: a refusal comes
    // alone.
    QTest::newRow("three password digits: refused, nothing asked")
        << "835"_ba << callsign("PY2#X") << Refusal::PasswordLength << QStringList{};
    QTest::newRow("five password digits: refused") << "83512"_ba << callsign("PY2ABC") << Refusal::PasswordLength
                                                   << QStringList{};
    // Ç takes two bytes in UTF-8, so these ten characters are 11 bytes.
    QTest::newRow("ten characters with an accent: 33 bytes, refused")
        << "8351"_ba << callsign("PY2ABCDEFÇ") << Refusal::StringLength << QStringList{};
    QTest::newRow("an empty string") << "8351"_ba << QByteArray() << Refusal::StringLength << QStringList{};
}

void TestWriteCheck::eachCase()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, config);
    QFETCH(WriteCheck::Refusal, refusal);
    QFETCH(QStringList, unsendable);

    const WriteCheck check = checkWrite(password, config);
    // QCOMPARE returns on a mismatch, so a wrong refusal ends the row before the list is compared.
    QCOMPARE(check.refusal, refusal);
    QCOMPARE(check.unsendable, unsendable);
}

QTEST_GUILESS_MAIN(TestWriteCheck)
#include "tst_writecheck.moc"
