// SPDX-License-Identifier: GPL-3.0-or-later
// The site book's file: what a user wrote by hand survives the program's
// changes byte for byte, and bad lines are refused with their number.
#undef QT_NO_CAST_FROM_ASCII
#include "config/fileerror.h"
#include "config/sitebook.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Stands in for the board link's check: an address with a scheme needs a
// port after its last colon.
std::optional<QString> fakeCheck(const QString &address)
{
    // Takes what follows the last colon as the port. An address with a scheme that ends in a colon
    // leaves an empty section, which converts to 0 and is refused, as a port of 0 is. COM3 or a
    // /dev path has no "://" and passes.
    if (address.contains("://") && !address.section(u':', -1).toUInt())
        return QStringLiteral("falta a porta TCP");
    return std::nullopt;
}

// add() and change() return the reason for a refusal, so an empty optional means success. The
// typed constant gives QCOMPARE the same type on both sides.
const std::optional<QString> kAccepted;

// A book as people write them: a heading, blank lines, a comment after a
// site, CR LF on one line, tabs, and no line break at the end.
const QByteArray kHandWritten = "# repetidoras do clube\n"
                                "\n"
                                "serra-145   /dev/ttyUSB0      # no alto\n"
                                "  pico_439\tsocket://127.0.0.1:4001\r\n"
                                "# desligada no inverno:\n"
                                "Vale.2      COM3";

} // namespace

// Refusals reach these tests in two ways: parse() throws an error that carries the line, while
// add() and change() return a reason as text. A bound out of range is the exception, as add() and
// change() throw for it.
class TestSiteBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsSitesInOrder();
    void keepsTheFileAsWritten();
    void changes_data();
    void changes();
    void refusesBadLines_data();
    void refusesBadLines();
    void openingBounds_data();
    void openingBounds();
    void boundChanges_data();
    void boundChanges();
    void boundOutOfRangeChangesNothing();
    void byteOrderMarkAtTheStart();
    void refusesBadChanges_data();
    void refusesBadChanges();
    void fileOnDisk();
    void newBookForItsOwnerOnly();
};

void TestSiteBook::readsSitesInOrder()
{
    const SiteBook book = SiteBook::parse(kHandWritten, fakeCheck);
    const QList<Site> expected{{"serra-145", "/dev/ttyUSB0", 3}, {"pico_439", "socket://127.0.0.1:4001", 4},
                               {"Vale.2", "COM3", 6}};
    QCOMPARE(book.sites(), expected);
    QCOMPARE(book.find("pico_439")->address, QString("socket://127.0.0.1:4001"));
    // The lookup needs the whole name: "pico" begins "pico_439" but finds nothing.
    QVERIFY(!book.find("pico"));
    QVERIFY(SiteBook::parse("", fakeCheck).sites().isEmpty());
    QVERIFY(SiteBook::parse("# só comentários\n\n", fakeCheck).sites().isEmpty());
}

void TestSiteBook::keepsTheFileAsWritten()
{
    QCOMPARE(SiteBook::parse(kHandWritten, fakeCheck).text(), kHandWritten);
    // A last line with a break and one without must both come back as they were; parsing may not
    // add or drop the final break.
    const QByteArray withBreak = kHandWritten + "\n";
    QCOMPARE(SiteBook::parse(withBreak, fakeCheck).text(), withBreak);
}

void TestSiteBook::changes_data()
{
    QTest::addColumn<QString>("operation");
    // For "add" the words are name and address; for "change" they are the present name, the new
    // name and the new address; for "remove" just the name.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new address keeps spacing and comment")
        << "change" << QStringList{"serra-145", "serra-145", "/dev/ttyACM0"} << kHandWritten
        << QByteArray("# repetidoras do clube\n\nserra-145   /dev/ttyACM0      # no alto\n"
                      "  pico_439\tsocket://127.0.0.1:4001\r\n# desligada no inverno:\nVale.2      COM3");
    // The leading blanks, the tab between the words and the CR before the line feed all stay,
    // though both words on the line are replaced.
    QTest::newRow("new name and address on a CR LF line")
        << "change" << QStringList{"pico_439", "pico-440", "rfc2217://10.0.0.9:2217"} << kHandWritten
        << QByteArray("# repetidoras do clube\n\nserra-145   /dev/ttyUSB0      # no alto\n"
                      "  pico-440\trfc2217://10.0.0.9:2217\r\n# desligada no inverno:\nVale.2      COM3");
    QTest::newRow("remove takes its line only")
        << "remove" << QStringList{"serra-145"} << kHandWritten
        << QByteArray("# repetidoras do clube\n\n  pico_439\tsocket://127.0.0.1:4001\r\n"
                      "# desligada no inverno:\nVale.2      COM3");
    // The file ends without a break, so one is put in before the new line. "sede" gets eight
    // blanks to put its address at column 12, where "Vale.2" and its six blanks put theirs.
    QTest::newRow("add after a last line without break, lined up")
        << "add" << QStringList{"sede", "/dev/ttyUSB1"} << kHandWritten
        << kHandWritten + "\nsede        /dev/ttyUSB1\n";
    // The new line goes after the last site, not at the end of the file. The address column there
    // is 3, which the four letters of "sede" already pass, so one blank separates the words.
    QTest::newRow("add after the last site, closing comments stay last")
        << "add" << QStringList{"sede", "COM2"} << QByteArray("# placas\na  COM1\n\n# fim\n")
        << QByteArray("# placas\na  COM1\nsede COM2\n\n# fim\n");
    // The new line ends in CR LF because the file's lines do, and a name longer than the address
    // column falls back to a single blank.
    QTest::newRow("add a long name after CR LF lines")
        << "add" << QStringList{"torre-da-igreja", "COM9"} << QByteArray("a  COM1\r\n")
        << QByteArray("a  COM1\r\ntorre-da-igreja COM9\r\n");
    QTest::newRow("add to an empty book") << "add" << QStringList{"sede", "COM1"} << QByteArray()
                                          << QByteArray("sede COM1\n");
    // With no site to follow, the new one goes after the comments, and with no column to line up
    // with it gets one blank.
    QTest::newRow("add after comments only")
        << "add" << QStringList{"sede", "COM1"} << QByteArray("# minhas placas\n")
        << QByteArray("# minhas placas\nsede COM1\n");
}

void TestSiteBook::changes()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, words);
    QFETCH(QByteArray, before);
    // Each row starts from a freshly parsed book, so the operation under test is the only change
    // between "before" and "after".
    SiteBook book = SiteBook::parse(before, fakeCheck);
    if (operation == "add")
        QCOMPARE(book.add(words.at(0), words.at(1), fakeCheck), kAccepted);
    else if (operation == "change")
        QCOMPARE(book.change(words.at(0), words.at(1), words.at(2), std::chrono::seconds::zero(), fakeCheck),
                 kAccepted);
    else
        QVERIFY(book.remove(words.at(0)));
    QTEST(book.text(), "after");
    // The book's sites follow the text, and the text reads back the same.
    QCOMPARE(book.sites(), SiteBook::parse(book.text(), fakeCheck).sites());
    // The site's name after the operation is the first word for "add" and the second for "change",
    // which may rename. The address is the last word in both.
    if (operation != "remove")
        QCOMPARE(book.find(words.at(operation == "add" ? 0 : 1))->address, words.last());
    else
        QVERIFY(!book.find(words.at(0)));
}

void TestSiteBook::refusesBadLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    // Just a part of the message is compared, so the wording around it may change without touching
    // these rows.
    QTest::addColumn<QString>("reasonPart");
    // The comment is cut off before the words are counted, so the line holds a name alone and the
    // complaint is about the missing port.
    QTest::newRow("name without port") << QByteArray("a /dev/x\nserra  # só o nome\n") << 2 << "falta a porta";
    QTest::newRow("three words") << QByteArray("serra /dev/x extra\n") << 1 << "texto a mais: \"extra\"";
    QTest::newRow("slash in name") << QByteArray("../etc /dev/x\n") << 1 << "só pode ter";
    QTest::newRow("name begins with dot") << QByteArray(".oculto /dev/x\n") << 1 << "só pode ter";
    QTest::newRow("name begins with dash") << QByteArray("#\n-x /dev/x\n") << 2 << "só pode ter";
    QTest::newRow("accent in name") << QByteArray("são-paulo /dev/x\n") << 1 << "só pode ter";
    QTest::newRow("same name twice") << QByteArray("a /dev/x\n\na /dev/y\n") << 3 << "o nome \"a\" já foi usado";
    // The reason is made of the address, a colon with a blank, and the check's own text. As this
    // address ends in a colon itself, two colons meet in the expected part.
    QTest::newRow("address the check refuses")
        << QByteArray("a COM1\nb socket://host:\n") << 2 << "porta socket://host:: falta a porta TCP";
    // Its history folder could not be made.
    QTest::newRow("a name one too long") << QByteArray("a /dev/x\n" + QByteArray(MaxSiteNameLength + 1, 'n') + " COM1\n")
                                         << 2 << "são no máximo 64";
    // The message also tells the actual length, so the user sees how far over the limit the name
    // is.
    QTest::newRow("a name of 300 characters") << QByteArray(QByteArray(300, 's') + " COM1\n") << 1 << "tem 300 caracteres";
    // On a file system that ignores case the two would share one folder.
    QTest::newRow("names that differ only in case")
        << QByteArray("Serra /dev/x\npico /dev/y\nSERRA /dev/z\n") << 3
        << "\"SERRA\" só difere de \"Serra\" em maiúsculas e minúsculas";
    // Where a port goes, the port would win.
    QTest::newRow("a name that is a port") << QByteArray("COM3 /dev/ttyUSB0\n") << 1 << "é o de uma porta serial";
    // The comparison with serial port names ignores case, and the name is refused whatever address
    // follows it.
    QTest::newRow("a port's name in lower case") << QByteArray("com12 /dev/ttyUSB0\n") << 1 << "porta serial";
    QTest::newRow("a byte-order mark inside the file")
        << QByteArray("a /dev/x\n\xef\xbb\xbf" "b /dev/y\n") << 2 << "só pode ter";
}

void TestSiteBook::refusesBadLines()
{
    QFETCH(QByteArray, text);
    // QFAIL returns from the test when parse() accepts the text, so a row cannot pass without the
    // exception. An exception of an unrelated type is not caught here.
    try {
        SiteBook::parse(text, fakeCheck);
        QFAIL("accepted");
    } catch (const SiteListError &e) {
        QTEST(e.line(), "line");
        QFETCH(QString, reasonPart);
        QVERIFY2(e.reason().contains(reasonPart), qPrintable(e.reason()));
    }
}

// These rows run against kHandWritten, so the names in use are serra-145, pico_439 and Vale.2.
void TestSiteBook::refusesBadChanges_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("add a name in use") << "add" << QStringList{"Vale.2", "COM4"} << "já foi usado";
    QTest::newRow("add a bad name") << "add" << QStringList{"serra/145", "COM4"} << "só pode ter";
    QTest::newRow("add an empty name") << "add" << QStringList{"", "COM4"} << "só pode ter";
    QTest::newRow("add without address") << "add" << QStringList{"sede", ""} << "falta a porta";
    QTest::newRow("address with a blank") << "add" << QStringList{"sede", "/dev/my port"} << "não pode ter espaços";
    QTest::newRow("address with #") << "add" << QStringList{"sede", "COM#1"} << "não pode ter espaços";
    // The escape character is a control character, and the reason names that instead of blanks.
    // Written to the file, it would reach a terminal that lists the book.
    QTest::newRow("address with an escape") << "add" << QStringList{"sede", "COM\x1b[2J"} << "controle";
    QTest::newRow("address the check refuses") << "add" << QStringList{"sede", "rfc2217://x:"} << "falta a porta TCP";
    // A rename checks the new name against the other sites as well; the address given here is a
    // valid one, so the name alone causes the refusal.
    QTest::newRow("rename onto another site")
        << "change" << QStringList{"serra-145", "Vale.2", "COM3"} << "já foi usado";
    QTest::newRow("add a name that differs only in case") << "add" << QStringList{"SERRA-145", "COM4"}
                                                          << "só difere de \"serra-145\"";
    QTest::newRow("rename onto another site's name in another case")
        << "change" << QStringList{"serra-145", "vale.2", "COM3"} << "só difere de \"Vale.2\"";
    QTest::newRow("add a port's name") << "add" << QStringList{"COM4", "/dev/ttyUSB1"} << "porta serial";
    // One character over the limit of 64, through add() and not through the parser.
    QTest::newRow("add a name too long") << "add" << QStringList{QString(65, u'x'), "COM4"} << "no máximo 64";
    QTest::newRow("change a site not there") << "change" << QStringList{"nada", "nada", "COM3"} << "não está na lista";
    QTest::newRow("change to a bad address")
        << "change" << QStringList{"serra-145", "serra-145", "a b"} << "não pode ter espaços";
}

void TestSiteBook::openingBounds_data()
{
    QTest::addColumn<QByteArray>("text");
    // A row with -1 takes the refusal path in openingBounds(); zero means accepted without a bound
    // of its own.
    QTest::addColumn<int>("bound");      // of the site on the last line; -1: refused
    QTest::addColumn<QString>("refused"); // the value a refused bound is told with, or a reason's part

    QTest::newRow("without") << QByteArray("serra COM1\n") << 0 << QString();
    QTest::newRow("with") << QByteArray("serra COM1 prazo=20\n") << 20 << QString();
    QTest::newRow("with tabs, a comment and CR LF")
        << QByteArray("a COM2\nserra\tsocket://10.0.0.7:4001\tprazo=600  # enlace de rádio\r\n") << 600 << QString();
    QTest::newRow("the least") << QByteArray("serra COM1 prazo=1") << 1 << QString();
    // The digits are read as decimal despite the leading zero: 015 is 15, not the 13 it would be
    // in octal.
    QTest::newRow("leading zeros") << QByteArray("serra COM1 prazo=015\n") << 15 << QString();
    QTest::newRow("a comment right after it") << QByteArray("serra COM1 prazo=9#lento\n") << 9 << QString();

    QTest::newRow("zero") << QByteArray("serra COM1 prazo=0\n") << -1 << "0";
    QTest::newRow("one past the most") << QByteArray("serra COM1 prazo=601\n") << -1 << "601";
    QTest::newRow("empty") << QByteArray("a COM2\nserra COM1 prazo=\n") << -1 << "";
    QTest::newRow("negative") << QByteArray("serra COM1 prazo=-5\n") << -1 << "-5";
    QTest::newRow("with a sign") << QByteArray("serra COM1 prazo=+5\n") << -1 << "+5";
    QTest::newRow("with a unit") << QByteArray("serra COM1 prazo=5s\n") << -1 << "5s";
    QTest::newRow("a fraction") << QByteArray("serra COM1 prazo=2.5\n") << -1 << "2.5";
    // The value is past what an int holds, so it must be refused with its full text and not wrap
    // round to some number within range.
    QTest::newRow("past an int") << QByteArray("serra COM1 prazo=99999999999\n") << -1 << "99999999999";
    // The two bytes are the UTF-8 form of U+0665, a digit five outside ASCII. Just the digits 0 to
    // 9 are taken, and the refused value comes back decoded.
    QTest::newRow("arabic-indic digits") << QByteArray("serra COM1 prazo=\xd9\xa5\n") << -1 << "\u0665";
    // Anything else after the address is still too much.
    QTest::newRow("a word after the bound") << QByteArray("serra COM1 prazo=5 lento\n") << -1
                                            << "texto a mais: \"prazo=5 lento\"";
    QTest::newRow("two bounds") << QByteArray("serra COM1 prazo=5 prazo=6\n") << -1 << "texto a mais";
    QTest::newRow("another word") << QByteArray("serra COM1 lento\n") << -1 << "texto a mais: \"lento\"";
    // The keyword is matched with its case, so this word counts as extra text and not as a bad
    // bound.
    QTest::newRow("in capitals") << QByteArray("serra COM1 PRAZO=5\n") << -1 << "texto a mais";
}

// A site's own bound after its address: read, kept byte for byte, and a bad
// one refused with its line and its value.
void TestSiteBook::openingBounds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, bound);
    QFETCH(QString, refused);
    // The site under test is on the last line. Its number is the count of line feeds, plus one
    // when the text does not end in one: "serra COM1 prazo=1" has none and gives 1.
    const int line = int(text.count('\n') + (text.endsWith('\n') ? 0 : 1));
    if (bound >= 0) {
        const SiteBook book = SiteBook::parse(text, fakeCheck);
        QCOMPARE(book.sites().last().openingBound, std::chrono::seconds(bound));
        QCOMPARE(book.sites().last().line, line);
        QCOMPARE(book.text(), text);
        return;
    }
    // A bad value is reported as SiteBoundError and compared exactly; other extra text comes as
    // SiteListError and is compared by part of its reason. The handlers are tried in this order.
    try {
        SiteBook::parse(text, fakeCheck);
        QFAIL("accepted");
    } catch (const SiteBoundError &e) {
        QCOMPARE(e.line(), line);
        QCOMPARE(e.value(), refused);
    } catch (const SiteListError &e) {
        QCOMPARE(e.line(), line);
        QVERIFY2(e.reason().contains(refused), qPrintable(e.reason()));
    }
}

void TestSiteBook::boundChanges_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("words");
    // Zero stands for no bound, so on "change" it takes away one that is there.
    QTest::addColumn<int>("bound");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("add with a bound")
        << "add" << QStringList{"sede", "COM2"} << 20 << QByteArray("a  COM1\n") << QByteArray("a  COM1\nsede COM2 prazo=20\n");
    QTest::newRow("add without one") << "add" << QStringList{"sede", "COM2"} << 0 << QByteArray("a  COM1\n")
                                     << QByteArray("a  COM1\nsede COM2\n");
    // The new word goes right after the address with one blank before it, and the six blanks ahead
    // of the comment stay behind it.
    QTest::newRow("a bound given, before the comment")
        << "change" << QStringList{"serra", "serra", "/dev/ttyUSB0"} << 30
        << QByteArray("serra   /dev/ttyUSB0      # no alto\n") << QByteArray("serra   /dev/ttyUSB0 prazo=30      # no alto\n");
    // Just the number is replaced: the two blanks before the word, the comment and the CR LF are
    // the same as before.
    QTest::newRow("a bound changed in its place")
        << "change" << QStringList{"serra", "serra", "/dev/x"} << 45 << QByteArray("serra /dev/x  prazo=20 # c\r\n")
        << QByteArray("serra /dev/x  prazo=45 # c\r\n");
    // The blank or tab in front of the bound goes with it, while the two blanks before the comment
    // stay.
    QTest::newRow("a bound taken away")
        << "change" << QStringList{"serra", "serra", "/dev/x"} << 0 << QByteArray("serra /dev/x\tprazo=20  # c\n")
        << QByteArray("serra /dev/x  # c\n");
    // The bounds are compared as numbers: 015 equals 15, so the user's spelling is not rewritten
    // as 15.
    QTest::newRow("the same bound keeps its word")
        << "change" << QStringList{"serra", "serra", "/dev/x"} << 15 << QByteArray("serra /dev/x prazo=015\n")
        << QByteArray("serra /dev/x prazo=015\n");
    // change() sets the bound it is handed, so a caller that wants to keep the old one must pass
    // it again, here 20.
    QTest::newRow("a new name and address keep the bound")
        << "change" << QStringList{"serra", "serra-145", "rfc2217://10.0.0.9:2217"} << 20
        << QByteArray("# sítios\nserra /dev/x prazo=20\r\npico COM1\r\n")
        << QByteArray("# sítios\nserra-145 rfc2217://10.0.0.9:2217 prazo=20\r\npico COM1\r\n");
    // The last line ends in a CR with no line feed after it. The bound goes in before that CR,
    // which would otherwise end up in the middle of the line.
    QTest::newRow("a bound given on a CR LF line at the end of the file")
        << "change" << QStringList{"pico", "pico", "COM1"} << 600 << QByteArray("serra /dev/x\r\npico COM1\r")
        << QByteArray("serra /dev/x\r\npico COM1 prazo=600\r");
}

void TestSiteBook::boundChanges()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, words);
    QFETCH(int, bound);
    QFETCH(QByteArray, before);
    SiteBook book = SiteBook::parse(before, fakeCheck);
    if (operation == "add")
        QCOMPARE(book.add(words.at(0), words.at(1), fakeCheck, std::chrono::seconds(bound)), kAccepted);
    else
        QCOMPARE(book.change(words.at(0), words.at(1), words.at(2), std::chrono::seconds(bound), fakeCheck), kAccepted);
    QTEST(book.text(), "after");
    // Sites are compared with those of a second parse, so a bound held in memory but missing from
    // the text, or the reverse, shows up here.
    QCOMPARE(book.sites(), SiteBook::parse(book.text(), fakeCheck).sites());
    const std::optional<Site> site = book.find(words.at(operation == "add" ? 0 : 1));
    QVERIFY(site);
    QCOMPARE(site->address, words.last());
    QCOMPARE(site->openingBound, std::chrono::seconds(bound));
}

// The front ends' controls give no such bound: it is refused before the
// book changes, never written as a line that would not read back.
void TestSiteBook::boundOutOfRangeChangesNothing()
{
    SiteBook book = SiteBook::parse(kHandWritten, fakeCheck);
    // The two calls try one second past each end: the maximum plus one, and -1. Zero lies between
    // them and is valid, as it means no bound.
    QVERIFY_THROWS_EXCEPTION(SiteBoundError, book.add("sede", "COM4", fakeCheck, MaxOpeningBound + std::chrono::seconds(1)));
    QVERIFY_THROWS_EXCEPTION(SiteBoundError,
                             book.change("serra-145", "serra-145", "COM4", std::chrono::seconds(-1), fakeCheck));
    QCOMPARE(book.text(), kHandWritten);
}

// Editors on some systems begin a file with a byte-order mark: the book
// takes it, and keeps it where it was.
void TestSiteBook::byteOrderMarkAtTheStart()
{
    const QByteArray text = "\xef\xbb\xbfserra /dev/ttyUSB0  # no alto\npico COM1\n";
    SiteBook book = SiteBook::parse(text, fakeCheck);
    const QList<Site> expected{{"serra", "/dev/ttyUSB0", 1}, {"pico", "COM1", 2}};
    QCOMPARE(book.sites(), expected);
    QCOMPARE(book.text(), text);
    // A change on the first line is the case that could lose the mark, as that line is rewritten
    // right behind it.
    QCOMPARE(book.change("serra", "serra-145", "/dev/ttyUSB1", std::chrono::seconds::zero(), fakeCheck), kAccepted);
    QCOMPARE(book.text(), QByteArray("\xef\xbb\xbfserra-145 /dev/ttyUSB1  # no alto\npico COM1\n"));
    // A name may differ from itself in case when it is renamed.
    QCOMPARE(book.change("pico", "Pico", "COM1", std::chrono::seconds::zero(), fakeCheck), kAccepted);
    // The new spelling is stored and can be looked up, and the site keeps its line.
    QCOMPARE(book.find("Pico")->line, 2);
}

void TestSiteBook::refusesBadChanges()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, words);
    SiteBook book = SiteBook::parse(kHandWritten, fakeCheck);
    // An accepted change yields an empty string, which contains none of the expected parts, so a
    // refusal that fails to happen fails the next check.
    const QString why = (operation == "add" ? book.add(words.at(0), words.at(1), fakeCheck)
                                            : book.change(words.at(0), words.at(1), words.at(2),
                                                          std::chrono::seconds::zero(), fakeCheck))
                            .value_or(QString());
    QFETCH(QString, reasonPart);
    QVERIFY2(why.contains(reasonPart), qPrintable(why));
    // A refused change must leave no trace, not even a partly edited line.
    QCOMPARE(book.text(), kHandWritten);
    QVERIFY(!book.remove("nada"));
}

void TestSiteBook::fileOnDisk()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The variable is set just around siteBookPath(), which reads it at the call. It is removed
    // right after, so later tests in this process do not point at a temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    const QString path = siteBookPath();
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(path, home.filePath("zunro-programmer/repetidoras.txt"));

    // No file yet: an empty book; writing makes the folder.
    SiteBook book = readSiteBook(path, fakeCheck);
    QVERIFY(book.sites().isEmpty());
    QCOMPARE(book.add("sede", "/dev/ttyUSB0", fakeCheck), kAccepted);
    writeSiteBook(path, book);
    // Site values include the line number, so this also shows that the book in memory numbers its
    // lines as the file does.
    QCOMPARE(readSiteBook(path, fakeCheck).sites(), book.sites());

    // A bad line written by hand is refused with its number.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("sede COM2\n");
    file.close();
    try {
        readSiteBook(path, fakeCheck);
        QFAIL("accepted");
    } catch (const SiteListError &e) {
        QCOMPARE(e.line(), 2);
    }

    // Something that is not a book at all is not read whole.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One byte over 1 MiB. The expected error is FileError, not SiteListError, so the size is
    // refused before the content is parsed.
    QVERIFY(file.resize((1 << 20) + 1));
    file.close();
    QVERIFY_THROWS_EXCEPTION(FileError, readSiteBook(path, fakeCheck));

    // Nor is a FIFO waited on, nor a folder taken for an empty book.
    QVERIFY(QFile::remove(path));
    // The regular file had to go first, as mkfifo() fails on a name that exists. Opening a FIFO to
    // read blocks until a writer comes, so a reader without a check for it would hang this test.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    try {
        readSiteBook(path, fakeCheck);
        QFAIL("a FIFO was read");
    } catch (const FileError &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("é um FIFO"), e.what());
    }
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    QVERIFY_THROWS_EXCEPTION(FileError, readSiteBook(path, fakeCheck));
}

// A new book is its owner's only, in a folder of its owner's only: another
// user who changed an address would lead the next write elsewhere.
void TestSiteBook::newBookForItsOwnerOnly()
{
    QTemporaryDir home;
    // Neither "config" nor the folder below it exists yet, so writeSiteBook() has to make both.
    const QString path = home.filePath("config/zunro-programmer/repetidoras.txt");
    SiteBook book;
    QCOMPARE(book.add("sede", "/dev/ttyUSB0", fakeCheck), kAccepted);
    // With a zero mask the modes found afterwards are the ones the program asked for, not ones
    // narrowed by the environment. The old mask is put back right after the write, as it belongs
    // to the whole process.
    const mode_t before = ::umask(0);
    writeSiteBook(path, book);
    ::umask(before);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask 07777 drops the file type and keeps the permissions with the set-user, set-group
    // and sticky bits, so an unexpected one of those fails too.
    QCOMPARE(int(info.st_mode & 07777), 0600);
    QCOMPARE(::stat(QFile::encodeName(home.filePath("config/zunro-programmer")).constData(), &info), 0);
    // The folder needs the execute bit for its owner to enter it, hence 0700 where the file has
    // 0600.
    QCOMPARE(int(info.st_mode & 07777), 0700);
}

QTEST_GUILESS_MAIN(TestSiteBook)
#include "tst_sitebook.moc"
