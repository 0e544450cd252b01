// SPDX-License-Identifier: GPL-3.0-or-later
// The command table against what is written from it by hand: the bash
// completion and the manual page. A command, an option or a setting added
// to the program and forgotten in either fails here.
#include "cli/commandtable.h"
#include "cli/helptexts.h"
#include "config/configfields.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A file that cannot be opened ends the whole run through qFatal, so the callers never search an
// empty text in its place. The bytes are decoded as UTF-8 because headings with accents are looked
// up in them, and line ends are kept as they are, so the patterns with \n below need plain LF
// files.
QString readText(const char *path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return QString::fromUtf8(file.readAll());
}

// The table's order is kept, because the completion's list of commands is compared with this one
// item by item.
QStringList tableNames()
{
    QStringList names;
    for (const CommandEntry &command : commandTable())
        names << QString::fromLatin1(command.name);
    return names;
}

// In the order of configFields, which both the completion's list and the manual's table of
// settings have to follow.
QStringList fieldNames()
{
    QStringList names;
    for (const ConfigField &field : configFields)
        names << field.name.toString();
    return names;
}

// The words of a shell variable set on one line: local NAME="a b c".
QStringList shellWords(const QString &script, const QString &variable)
{
    // A variable that is not set in this form gives an empty list, which then fails the comparison
    // with the table's names.
    const QRegularExpression line(QStringLiteral("local %1=\"([^\"]*)\"").arg(variable));
    const QRegularExpressionMatch match = line.match(script);
    return match.hasMatch() ? match.captured(1).split(u' ', Qt::SkipEmptyParts) : QStringList();
}

// The branches of the completion's "case $command in": each command's
// lines, up to the next branch.
QHash<QString, QString> completionBranches(const QString &script)
{
    QHash<QString, QString> branches;
    const qsizetype start = script.indexOf(QStringLiteral("case $command in"));
    const qsizetype end = script.indexOf(QStringLiteral("esac"), start);
    // The slice stops at the first "esac" after the start, so a branch cannot hold a case of its
    // own. mid(1) drops the "case" line itself.
    const QStringList lines = script.mid(start, end - start).split(u'\n').mid(1);
    // A head is indented by eight spaces and has only lower-case letters, bars, hyphens and spaces
    // before its parenthesis: "        ler|mostrar)" opens a branch for both ler and mostrar. A
    // line with a quote or a $ before the parenthesis belongs to the body.
    static const QRegularExpression head(QStringLiteral("^ {8}([a-z|\\- ]+)\\)(.*)$"));
    QStringList current;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = head.match(line);
        if (match.hasMatch()) {
            current.clear();
            for (const QString &name : match.captured(1).split(u'|'))
                current << name.trimmed();
        }
        // The head line is added too, so words written after its parenthesis count. A branch
        // shared by several names is stored whole under each one, and lines before the first head
        // are dropped because current is still empty.
        for (const QString &name : std::as_const(current))
            branches[name] += line + u'\n';
    }
    return branches;
}

// The words as a user types them: an option named pasta with the short letter p would give
// "--pasta" and "-p". A zero shortName means that there is no short form.
QStringList optionWords(const CommandEntry &command)
{
    QStringList words;
    for (const OptionEntry &option : command.options) {
        words << QStringLiteral("--") + QString::fromLatin1(option.name);
        if (option.shortName)
            words << QStringLiteral("-") + QChar::fromLatin1(option.shortName);
    }
    return words;
}

// What the completion writes for each kind of argument.
QString completionToken(Completion completion)
{
    switch (completion) {
    case Completion::Boards:
        return QStringLiteral("$ports");
    case Completion::Sites:
        return QStringLiteral("$sites");
    case Completion::Files:
        return QStringLiteral("_filedir");
    case Completion::Fields:
        return QStringLiteral("$fields");
    case Completion::Beeps:
        return QStringLiteral("seq 0 20");
    case Completion::TlsAddresses:
        return QStringLiteral("socket+tls://");
    }
    // A new kind of argument needs its own case above: every branch contains the empty string, so
    // the completion check would pass without looking at anything.
    return {};
}

// The manual page as text: roff's escaped hyphens and font changes gone.
QString manText(QString roff)
{
    // For example, "\fB\-\-prazo\fR" becomes "--prazo", the form that optionWords gives.
    roff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    static const QRegularExpression fonts(QStringLiteral("\\\\f[BIRP]"));
    roff.remove(fonts);
    return roff;
}

// The section of the manual page between ".SH NAME" and the next ".SH".
QString manSection(const QString &man, const QString &name)
{
    // The newline after the name makes it fill the rest of the heading line, so a longer heading
    // that starts with the same words is not taken.
    const qsizetype start = man.indexOf(QStringLiteral(".SH ") + name + u'\n');
    if (start < 0)
        return {};
    // The last section has no heading after it; the length -1 then takes everything to the end of
    // the page.
    const qsizetype end = man.indexOf(QStringLiteral("\n.SH "), start + 1);
    return man.mid(start, end < 0 ? -1 : end - start);
}

// The COMANDOS section's entries, by the command that each heading names.
QHash<QString, QString> manEntries(const QString &man)
{
    QHash<QString, QString> entries;
    // Each item starts on the line after its .TP; mid(1) drops the section's heading and whatever
    // comes before the first entry.
    const QStringList items = manSection(man, QStringLiteral("COMANDOS")).split(QStringLiteral("\n.TP\n")).mid(1);
    static const QRegularExpression head(QStringLiteral("^\\.BI? \"?([a-z]+)"));
    for (const QString &item : items) {
        const QRegularExpressionMatch match = head.match(item);
        if (match.hasMatch())
            entries[match.captured(1)] += item;
    }
    return entries;
}

// The SINOPSE section's forms, by command.
QHash<QString, QString> manSynopses(const QString &man)
{
    QHash<QString, QString> forms;
    // Nothing is dropped here: the first item still holds the .SH line above its command, which is
    // why the pattern also accepts a command after a newline.
    const QStringList items = manSection(man, QStringLiteral("SINOPSE")).split(QStringLiteral("\n.br\n"));
    static const QRegularExpression head(QStringLiteral("(^|\\n)\\.B zunro-cli ([a-z]+)\\n"));
    for (const QString &item : items) {
        // The split took away the newline that the pattern wants after the command's name, so it
        // is put back.
        const QRegularExpressionMatch match = head.match(item + u'\n');
        if (match.hasMatch())
            forms[match.captured(2)] += item + u'\n';
    }
    return forms;
}

// The pattern must have a first group, as that is what is collected. Words come in the order of
// the text and repeats are kept, so a comparison with a list also catches a doubled or misplaced
// one.
QStringList wordsLike(const QString &text, const QString &pattern)
{
    QStringList words;
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        words << it.next().captured(1);
    return words;
}

} // namespace

// Each slot reads the files it needs through the ZUNRO_*_PATH macros and no state is kept between
// slots, so any of them can run alone.
class TestCliTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableIsWellFormed();
    void helpListsEveryCommand();
    void completionHasEveryCommandAndSetting();
    void completionOffersWhatTheTableSays();
    void manualHasEveryCommandOptionAndSetting();
    void everyExitCodeIsWrittenDown();
};

void TestCliTable::tableIsWellFormed()
{
    QStringList seen;
    for (const CommandEntry &command : commandTable()) {
        const QString name = QString::fromLatin1(command.name);
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen << name;
        QVERIFY2(command.run, qPrintable(name));
        QVERIFY2(helpText(command).startsWith(QStringLiteral("Uso: zunro-cli ") + name), qPrintable(name));
        QVERIFY2(synopsisText(command).startsWith(name), qPrintable(name));
        // A negative maximum sets no upper bound and passes with any minimum; otherwise a minimum
        // of 2 with a maximum of 1 fails.
        QVERIFY2(command.maxArguments < 0 || command.maxArguments >= command.minArguments, qPrintable(name));
        for (const char *required : command.required) {
            // A required option must be one of the command's own and take a value. Names are
            // compared by their characters, not by their pointers.
            const auto it = std::find_if(command.options.begin(), command.options.end(),
                                         [&](const OptionEntry &o) { return qstrcmp(o.name, required) == 0; });
            QVERIFY2(it != command.options.end() && it->takesValue, qPrintable(name + u' ' + QLatin1String(required)));
        }
        // Addresses are compared, so findCommand has to return the table's own entry and
        // commandTable has to give the same storage on each call.
        QCOMPARE(findCommand(name), &command);
        // Every option is in the command's own help.
        for (const QString &option : optionWords(command))
            QVERIFY2(helpText(command).contains(option), qPrintable(name + u' ' + option));
    }
    QVERIFY(!findCommand(u"nenhum"));
}

void TestCliTable::helpListsEveryCommand()
{
    const QString help = programHelp();
    for (const CommandEntry &command : commandTable()) {
        // The newline and two spaces tie the synopsis to the start of a line in the list, so a
        // mention inside a sentence does not count.
        const QString line = QStringLiteral("\n  ") + synopsisText(command);
        QVERIFY2(help.contains(line), qPrintable(line));
        QVERIFY2(help.contains(summaryText(command) + u'\n'), qPrintable(summaryText(command)));
        // Every command that opens a board explains --prazo, once.
        const bool opensBoard = std::any_of(command.options.begin(), command.options.end(),
                                            [](const OptionEntry &o) { return qstrcmp(o.name, "prazo") == 0; });
        // The count must be 0 for a command without the option, so a stray explanation fails just
        // as a missing one does.
        QCOMPARE(commandHelp(QString::fromLatin1(command.name)).count(u"--prazo SEGUNDOS"), opensBoard ? 1 : 0);
    }
    // alterar names every setting that it changes.
    const QString alterar = commandHelp(QStringLiteral("alterar"));
    // Whole words only: a setting is not taken as named because a longer word contains it.
    for (const QString &field : fieldNames())
        QVERIFY2(QRegularExpression(QStringLiteral("\\b%1\\b").arg(field)).match(alterar).hasMatch(), qPrintable(field));
}

void TestCliTable::completionHasEveryCommandAndSetting()
{
    const QString script = readText(ZUNRO_COMPLETION_PATH);
    QCOMPARE(shellWords(script, QStringLiteral("commands")), tableNames());
    QCOMPARE(shellWords(script, QStringLiteral("fields")), fieldNames());
    // Every option that takes a value is completed, or left alone, by what
    // comes before it.
    const qsizetype prevStart = script.indexOf(QStringLiteral("case $prev in"));
    const QString prev = script.mid(prevStart, script.indexOf(QStringLiteral("esac"), prevStart) - prevStart);
    for (const CommandEntry &command : commandTable()) {
        for (const OptionEntry &option : command.options) {
            if (option.takesValue)
                QVERIFY2(prev.contains(QStringLiteral("--") + QLatin1String(option.name)), option.name);
        }
    }
}

// Checked both ways: what the table has must be offered, and what is offered must be in the table.
// The words --help, -o, -W, -S and -d pass in any branch; the last four are also options of bash's
// own compgen.
void TestCliTable::completionOffersWhatTheTableSays()
{
    const QHash<QString, QString> branches = completionBranches(readText(ZUNRO_COMPLETION_PATH));
    for (const CommandEntry &command : commandTable()) {
        const QString name = QString::fromLatin1(command.name);
        QVERIFY2(branches.contains(name), qPrintable(name));
        const QString branch = branches.value(name);
        const QStringList options = optionWords(command);
        for (const QString &option : options) {
            // The option must stand between blanks, quotes or the ends of the branch, so
            // "--sem-copia" does not pass for a "--sem".
            const QRegularExpression word(QStringLiteral("(^|[\\s\"])%1([\\s\"]|$)").arg(QRegularExpression::escape(option)));
            QVERIFY2(word.match(branch).hasMatch(), qPrintable(name + u' ' + option));
        }
        // And no option that the command does not take.
        for (const QString &offered : wordsLike(branch, QStringLiteral("[\\s\"](--?[a-z][a-z-]*)")))
            QVERIFY2(offered == u"--help" || offered == u"-o" || options.contains(offered)
                         || offered == u"-W" || offered == u"-S" || offered == u"-d",
                     qPrintable(name + u' ' + offered));
        for (Completion completion : command.completion)
            QVERIFY2(branch.contains(completionToken(completion)), qPrintable(name + u' ' + completionToken(completion)));
    }
    // The other way round: a branch left behind for a command that is gone from the table fails
    // here.
    for (const QString &name : branches.keys())
        QVERIFY2(findCommand(name), qPrintable(name));
}

void TestCliTable::manualHasEveryCommandOptionAndSetting()
{
    const QString roff = readText(ZUNRO_MAN_PATH);
    const QHash<QString, QString> synopses = manSynopses(roff);
    const QHash<QString, QString> entries = manEntries(roff);
    for (const CommandEntry &command : commandTable()) {
        const QString name = QString::fromLatin1(command.name);
        QVERIFY2(synopses.contains(name), qPrintable(name));
        QVERIFY2(entries.contains(name), qPrintable(name));
        // Each option in the command's synopsis or in its description.
        const QString entry = manText(synopses.value(name) + entries.value(name));
        for (const QString &option : optionWords(command)) {
            // Looser than in the completion, since the manual puts brackets and commas around
            // options: "[--prazo" counts, while a longer option with the same beginning does not.
            const QRegularExpression word(QStringLiteral("(^|[^a-z-])%1([^a-z-]|$)").arg(QRegularExpression::escape(option)));
            QVERIFY2(word.match(entry).hasMatch(), qPrintable(name + u' ' + option));
        }
    }
    for (const QString &name : entries.keys() + synopses.keys())
        QVERIFY2(findCommand(name), qPrintable(name));
    // The settings' table: one row per setting, in the string's order.
    const QString fields = manSection(roff, QStringLiteral("CAMPOS"));
    // This is the last line of the tbl format, two left-aligned columns; the rows start right
    // after it.
    const qsizetype tableStart = fields.indexOf(QStringLiteral("l l.\n"));
    QVERIFY(tableStart >= 0);
    // The 5 is the length of that format line with its newline. With it at 100 and .TE at 400, 295
    // characters are taken from 105, ending just before .TE.
    const QString table = fields.mid(tableStart + 5, fields.indexOf(QStringLiteral(".TE")) - tableStart - 5);
    QStringList rows;
    for (const QString &row : table.split(u'\n', Qt::SkipEmptyParts))
        rows << row.section(u'\t', 0, 0);
    // Every line that is not empty counts as a row and its text before the first tab as the name,
    // so each setting has to stay on a single line.
    QCOMPARE(rows, fieldNames());
}

// The same codes, each once and in order, in the manual page, the guide and
// the program's help: a script's author finds every status the program ends
// with.
void TestCliTable::everyExitCodeIsWrittenDown()
{
    // A new exit status needs this bound raised, and from 10 on also the help's pattern below,
    // which reads a single digit.
    QStringList codes;
    for (int code = 0; code <= 7; ++code)
        codes << QString::number(code);
    const QString manual = manSection(readText(ZUNRO_MAN_PATH), QStringLiteral("CÓDIGOS DE SAÍDA"));
    QCOMPARE(wordsLike(manual, QStringLiteral("\\.TP\\n\\.B (\\d+)\\n")), codes);
    const QString guide = readText(ZUNRO_GUIDE_PATH);
    const QString guideCodes = guide.mid(guide.indexOf(QStringLiteral("\n## Códigos de saída\n")));
    // The search for the next heading starts at 1 because the section's own heading, at 0, begins
    // with the same characters.
    QCOMPARE(wordsLike(guideCodes.left(guideCodes.indexOf(QStringLiteral("\n## "), 1)),
                      QStringLiteral("\\n\\| (\\d+) \\|")),
             codes);
    const QString help = programHelp();
    const QString helpCodes = help.mid(help.indexOf(QStringLiteral("Códigos de saída:\n")));
    // The help's list ends at its first blank line, so the codes must stay together without one
    // between them.
    QCOMPARE(wordsLike(helpCodes.left(helpCodes.indexOf(QStringLiteral("\n\n"))), QStringLiteral("\\n  (\\d)  ")),
             codes);
}

// No application object is created, so nothing called from these tests may depend on one or on its
// event loop.
QTEST_APPLESS_MAIN(TestCliTable)
#include "tst_clitable.moc"
