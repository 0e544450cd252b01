// SPDX-License-Identifier: GPL-3.0-or-later
// link/ and config/ report what happened; the front ends and words/ say it.
// Every string literal in their sources is read here: one that holds a
// Portuguese letter, or three words in a row, is a sentence for a person
// and belongs in words/ or a front end. The few that are data stand below,
// each with why.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A string literal and the line it starts on.
struct Literal
{
    int line;
    QString text;
};

// The literals of a C++ source, outside comments and character literals.
// Escapes stay as written; adjacent literals are not joined, so a sentence
// split over lines shows in each of its pieces.
QList<Literal> literalsOf(const QString &source)
{
    QList<Literal> found;
    int line = 1;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source.at(i);
        if (c == u'\n') {
            ++line;
        } else if (c == u'/' && i + 1 < n && source.at(i + 1) == u'/') {
            while (i < n && source.at(i) != u'\n')
                ++i;
            ++line;
        } else if (c == u'/' && i + 1 < n && source.at(i + 1) == u'*') {
            for (i += 2; i + 1 < n && !(source.at(i) == u'*' && source.at(i + 1) == u'/'); ++i) {
                if (source.at(i) == u'\n')
                    ++line;
            }
            ++i;
        } else if (c == u'\'') {
            for (++i; i < n && source.at(i) != u'\''; ++i) {
                if (source.at(i) == u'\\')
                    ++i;
            }
        } else if (c == u'"') {
            const int start = line;
            QString text;
            for (++i; i < n && source.at(i) != u'"'; ++i) {
                if (source.at(i) == u'\\' && i + 1 < n)
                    text += source.at(i++);
                text += source.at(i);
            }
            found.append({start, text});
        }
    }
    return found;
}

// Three words in a row, a placeholder counting as one, two of them real
// words of two letters or more.
bool hasThreeWords(const QString &text)
{
    static const QRegularExpression run(QStringLiteral("(?:[A-Za-z]+|%\\d)(?: +(?:[A-Za-z]+|%\\d)){2,}"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QRegularExpressionMatchIterator runs = run.globalMatch(text);
    while (runs.hasNext()) {
        const QString found = runs.next().captured();
        qsizetype words = 0;
        for (QRegularExpressionMatchIterator w = word.globalMatch(found); w.hasNext(); w.next())
            ++words;
        if (words >= 2)
            return true;
    }
    return false;
}

bool isSentence(const QString &text)
{
    static const QRegularExpression portugueseLetter(QStringLiteral("[À-ÿ]"));
    return text.contains(portugueseLetter) || hasThreeWords(text);
}

// Literals that are data, not sentences: file, then the literal as written.
struct Allowed
{
    const char *file;
    const char *literal;
    const char *why;
};

const Allowed kAllowed[] = {
    {"config/appidentity.h", "ZUNRO Programmer - Repeater Controller", "the program's name"},
    {"link/serverpins.cpp", "# Servidores em que este computador confia: SERVIDOR:PORTA e a impressão digital\\n",
     "the heading of the trusted servers' file: file contents that users read and keep"},
};

bool isAllowed(const QString &file, const QString &literal)
{
    for (const Allowed &allowed : kAllowed) {
        if (file == QLatin1String(allowed.file) && literal == QString::fromUtf8(allowed.literal))
            return true;
    }
    return false;
}

// Sources still to be moved over: their sentences are known and listed
// here so that the check stays strict for every other file.
const char *const kNotYetFacts[] = {
    "config/atomicwrite.cpp",     "config/atomicwrite_posix.cpp", "config/atomicwrite_win.cpp",
    "config/boardcopy.cpp",       "config/configfields.cpp",
    "config/configfields.h",      "config/configfile.cpp",        "config/filenode.cpp",
    "config/outofrange.cpp",      "config/ownfiles.cpp",          "config/ownfiles_posix.cpp",
    "config/ownfiles_win.cpp",    "config/sitebook.cpp",          "config/sitehistory.cpp",
    "config/sitelist.cpp",        "link/serverpins.cpp",
};

bool isNotYetFacts(const QString &file)
{
    for (const char *pending : kNotYetFacts) {
        if (file == QLatin1String(pending))
            return true;
    }
    return false;
}

QStringList sourcesOf(const QString &folder)
{
    QStringList files;
    const QDir root(QStringLiteral(ZUNRO_SOURCE_DIR));
    QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestFactsOnly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finder_data();
    void finder();
    void noSentence_data();
    void noSentence();
};

// The check itself: what it must find, and what it must let be.
void TestFactsOnly::finder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("sentences");
    QTest::newRow("a Portuguese letter")
        << QStringLiteral("return QStringLiteral(\"porta não abre\");") << QStringList{QStringLiteral("porta não abre")};
    QTest::newRow("three words")
        << QStringLiteral("f(\"the port is gone\");") << QStringList{QStringLiteral("the port is gone")};
    QTest::newRow("each piece of a split sentence")
        << QStringLiteral("f(\"Porta %1: tempo \"\n  \"esgotado em %2 segundos\");")
        << QStringList{QStringLiteral("esgotado em %2 segundos")};
    QTest::newRow("an escaped quote inside") << QStringLiteral("f(\"o \\\"servidor\\\" não respondeu\");")
                                             << QStringList{QStringLiteral("o \\\"servidor\\\" não respondeu")};
    QTest::newRow("comments are not literals")
        << QStringLiteral("// \"a sentence in a comment\"\n/* \"não é\" */ f(\"x\");") << QStringList();
    QTest::newRow("a character literal holds no string") << QStringLiteral("c == '\"' ? \"a\" : \"b\"")
                                                          << QStringList();
    QTest::newRow("data: a key, a format, a path")
        << QStringLiteral("f(\"dd/MM/yyyy HH:mm\", \"/proc/%1/fd\", \"socket+tls://\", \"%1 (%2)\");")
        << QStringList();
}

void TestFactsOnly::finder()
{
    QFETCH(QString, source);
    QFETCH(QStringList, sentences);
    QStringList found;
    for (const Literal &literal : literalsOf(source)) {
        if (isSentence(literal.text))
            found << literal.text;
    }
    QCOMPARE(found, sentences);
}

void TestFactsOnly::noSentence_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = sourcesOf(QStringLiteral("link")) + sourcesOf(QStringLiteral("config"));
    QVERIFY(files.size() > 50);
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestFactsOnly::noSentence()
{
    QFETCH(QString, file);
    QFile source(QDir(QStringLiteral(ZUNRO_SOURCE_DIR)).filePath(file));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QStringList sentences;
    for (const Literal &literal : literalsOf(QString::fromUtf8(source.readAll()))) {
        if (isSentence(literal.text) && !isAllowed(file, literal.text))
            sentences << QStringLiteral("%1:%2: \"%3\"").arg(file).arg(literal.line).arg(literal.text);
    }
    if (isNotYetFacts(file))
        QEXPECT_FAIL("", "its sentences are still to be moved to words/", Continue);
    QVERIFY2(sentences.isEmpty(), qPrintable(sentences.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestFactsOnly)
#include "tst_factsonly.moc"
