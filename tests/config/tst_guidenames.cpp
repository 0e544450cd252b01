// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfields.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>

// The guides name the thirteen settings: the user's guide by the window's
// labels, the command line's guide by the names that alterar takes. Both
// must follow the field table, so that a renamed setting shows up here.
class TestGuideNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userGuideLabels();
    void commandLineNames();
};

namespace {

QStringList guideLines(const char *name)
{
    QFile file(QStringLiteral(ZUNRO_DOCS_DIR "/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", name);
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// The first cell of each row of the first table after the line that
// starts with heading, without the header row and its rule.
QStringList firstCells(const QStringList &lines, const QString &heading)
{
    qsizetype i = 0;
    while (i < lines.size() && !lines.at(i).startsWith(heading))
        ++i;
    while (i < lines.size() && !lines.at(i).startsWith(u'|'))
        ++i;
    i += 2;
    QStringList cells;
    for (; i < lines.size() && lines.at(i).startsWith(u'|'); ++i)
        cells << lines.at(i).section(u'|', 1, 1).trimmed();
    return cells;
}

} // namespace

// Each row names one setting by its label, and each setting has its row.
void TestGuideNames::userGuideLabels()
{
    const QStringList rows = firstCells(guideLines("guia.md"), QStringLiteral("## 4. As treze configurações"));
    QCOMPARE(rows.size(), qsizetype(configFields.size()));
    for (const ConfigField &field : configFields) {
        const auto named = std::count_if(rows.begin(), rows.end(),
                                         [&](const QString &row) { return row.contains(field.label); });
        QVERIFY2(named == 1, qPrintable(field.label.toString()));
    }
    for (const QString &row : rows) {
        const auto settings = std::count_if(configFields.begin(), configFields.end(),
                                            [&](const ConfigField &field) { return row.contains(field.label); });
        QVERIFY2(settings == 1, qPrintable(row));
    }
}

// The names that alterar takes, in the string's order.
void TestGuideNames::commandLineNames()
{
    QStringList names;
    for (const QString &cell : firstCells(guideLines("linha-de-comando.md"), QStringLiteral("| campo | valores |")))
        for (const QString &name : cell.split(u','))
            names << name.trimmed().remove(u'`');
    QStringList expected;
    for (const ConfigField &field : configFields)
        expected << field.name.toString();
    QCOMPARE(names, expected);
}

QTEST_GUILESS_MAIN(TestGuideNames)
#include "tst_guidenames.moc"
