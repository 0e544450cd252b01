// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues against the sources: every sentence that the sources mark
// is in each .ts file, translated, and nothing is there that the sources no
// longer have. A sentence added to the program without its translation, or
// a translation that lost a placeholder, fails here.
#include "tsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList tsFiles()
{
    return QStringLiteral(ZUNRO_TS_FILES).split(u'|');
}

// The placeholders of a text, in order of number: "%1", "%2"...
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%(\\d+)"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// How many Alt letters a caption marks: a lone "&"; "&&" is an "&" drawn.
int altLetters(const QString &text)
{
    return int(QString(text).remove(QStringLiteral("&&")).count(u'&'));
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyEntryFinished_data();
    void everyEntryFinished();
    void upToDateWithTheSources_data();
    void upToDateWithTheSources();
    void compiles_data();
    void compiles();
};

// The build's list of the sources that the refresh reads.
void TestCatalogue::initTestCase()
{
    QFile list(QStringLiteral(ZUNRO_TRANSLATED_SOURCES_LIST));
    QVERIFY2(list.open(QIODevice::ReadOnly), qPrintable(list.fileName()));
    QVERIFY(list.readAll().contains("app/frmprincipal.ui"));
}

void TestCatalogue::everyEntryFinished_data()
{
    QTest::addColumn<QString>("ts");
    for (const QString &ts : tsFiles())
        QTest::newRow(qPrintable(QFileInfo(ts).fileName())) << ts;
}

// No entry waits for a translator, nor stays behind for a sentence gone;
// a translation keeps its source's placeholders and its line ends.
void TestCatalogue::everyEntryFinished()
{
    QFETCH(QString, ts);
    QString error;
    const QList<TsMessage> messages = readTs(ts, &error);
    QVERIFY2(!messages.isEmpty(), qPrintable(error));
    for (const TsMessage &m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        QVERIFY2(m.type.isEmpty(), qPrintable(m.type + QStringLiteral(" ") + where));
        QVERIFY2(!m.translation.isEmpty(), qPrintable(where));
        QCOMPARE(placeholders(m.translation), placeholders(m.source));
        // An Alt letter where the source has one, and nowhere else: a lone
        // "&" in "Beep & CW" would underline the C instead.
        QVERIFY2(altLetters(m.translation) == altLetters(m.source), qPrintable(where + QStringLiteral(" -> ") + m.translation));
        QVERIFY2(m.translation.endsWith(u'\n') == m.source.endsWith(u'\n'), qPrintable(where));
        QVERIFY2(m.translation.startsWith(u'\n') == m.source.startsWith(u'\n'), qPrintable(where));
    }
}

void TestCatalogue::upToDateWithTheSources_data()
{
    everyEntryFinished_data();
}

// The refresh of the build (update_translations), run on a copy: it finds
// nothing new to translate and drops nothing.
void TestCatalogue::upToDateWithTheSources()
{
    QFETCH(QString, ts);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QFileInfo(ts).fileName());
    QVERIFY(QFile::copy(ts, copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QString output;
    const QStringList arguments = QStringLiteral(ZUNRO_LUPDATE_OPTIONS).split(u'|')
        + QStringList{QStringLiteral("-I"), QStringLiteral(ZUNRO_SOURCE_DIR),
                      QStringLiteral("@" ZUNRO_TRANSLATED_SOURCES_LIST), QStringLiteral("-ts"), copy};
    QVERIFY2(runTool(QStringLiteral(ZUNRO_LUPDATE), arguments, &output) == 0, qPrintable(output));

    QString error;
    const QList<TsMessage> committed = readTs(ts, &error);
    const QList<TsMessage> refreshed = readTs(copy, &error);
    QVERIFY2(!refreshed.isEmpty(), qPrintable(error));
    for (const TsMessage &m : refreshed)
        QVERIFY2(committed.contains(m), qPrintable(QStringLiteral("not in the catalogue, or changed: ") + m.context + QStringLiteral(": ") + m.source));
    for (const TsMessage &m : committed)
        QVERIFY2(refreshed.contains(m), qPrintable(QStringLiteral("no longer in the sources: ") + m.context + QStringLiteral(": ") + m.source));
}

void TestCatalogue::compiles_data()
{
    everyEntryFinished_data();
}

// lrelease's own count agrees: nothing untranslated goes into the program.
void TestCatalogue::compiles()
{
    QFETCH(QString, ts);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString output;
    QCOMPARE(runTool(QStringLiteral(ZUNRO_LRELEASE), {ts, QStringLiteral("-qm"), dir.filePath(QStringLiteral("out.qm"))},
                     &output),
             0);
    // "Generated 326 translation(s) (326 finished and 0 unfinished)", and a
    // line "Ignored N untranslated source text(s)" when some have none.
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("Generated (\\d+) translation\\(s\\) \\((\\d+) finished and (\\d+) unfinished\\)"))
            .match(output);
    QVERIFY2(counts.hasMatch(), qPrintable(output));
    QVERIFY2(counts.captured(1).toInt() > 0, qPrintable(output));
    QCOMPARE(counts.captured(3), QStringLiteral("0"));
    QVERIFY2(!output.contains(QStringLiteral("untranslated")), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
