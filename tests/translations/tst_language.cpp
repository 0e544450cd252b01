// SPDX-License-Identifier: GPL-3.0-or-later
// Which language each front end speaks, from the environment a command line
// reads and from the code the window keeps.
#include "words/language.h"

#include <QTest>

// Checks how a language is chosen from four locale variables and how a language maps to its code
// and back. QTest calls environment_data() first, then environment() once per row, which passes
// the row's strings as arguments, so the inputs come from the table and not from the machine's own
// settings. codes() needs no table: it takes both languages through their codes and then tries
// codes that must give no language.
class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void environment_data();
    void environment();
    void codes();
};

Q_DECLARE_METATYPE(Language)

void TestLanguage::environment_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<Language>("expected");

    const Language pt = Language::Portuguese;
    const Language en = Language::English;
    // The strings stand in column order: LANGUAGE, LC_ALL, LC_MESSAGES, LANG, then the language
    // expected.
    QTest::newRow("nothing set: a cron job") << "" << "" << "" << "" << pt;
    QTest::newRow("C") << "" << "" << "" << "C" << pt;
    QTest::newRow("C.UTF-8") << "" << "C.UTF-8" << "" << "" << pt;
    QTest::newRow("POSIX") << "" << "" << "POSIX" << "" << pt;
    QTest::newRow("pt_BR") << "" << "" << "" << "pt_BR.UTF-8" << pt;
    QTest::newRow("pt_PT with a modifier") << "" << "" << "" << "pt_PT@euro" << pt;
    QTest::newRow("bare pt") << "" << "" << "" << "pt" << pt;
    QTest::newRow("en_US") << "" << "" << "" << "en_US.UTF-8" << en;
    QTest::newRow("German") << "" << "" << "" << "de_DE.UTF-8" << en;
    // The language part counts whole: "ptx" begins with "pt" but is not it, so the answer is
    // English, as for German.
    QTest::newRow("not pt, only starts alike") << "" << "" << "" << "ptx_XX" << en;
    QTest::newRow("LANGUAGE before LANG") << "en" << "" << "" << "pt_BR.UTF-8" << en;
    QTest::newRow("LANGUAGE's first entry") << "pt_BR:en" << "" << "" << "en_US.UTF-8" << pt;
    QTest::newRow("LANGUAGE's first entry, English") << "en_GB:pt_BR" << "" << "" << "pt_BR.UTF-8" << en;
    QTest::newRow("an empty first entry is skipped") << ":en" << "" << "" << "pt_BR.UTF-8" << en;
    QTest::newRow("LANGUAGE of colons only") << "::" << "" << "" << "en_US.UTF-8" << en;
    QTest::newRow("LC_ALL before LC_MESSAGES") << "" << "pt_BR.UTF-8" << "en_US.UTF-8" << "en_US.UTF-8" << pt;
    QTest::newRow("LC_MESSAGES before LANG") << "" << "" << "en_US.UTF-8" << "pt_BR.UTF-8" << en;
    // LC_ALL decides even though LANG names English, and its C means Portuguese, as in the rows
    // above.
    QTest::newRow("LC_ALL=C over an English LANG") << "" << "C" << "" << "en_US.UTF-8" << pt;
}

void TestLanguage::environment()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(Language, expected);
    QCOMPARE(languageOfEnvironment(language, lcAll, lcMessages, lang), expected);
}

void TestLanguage::codes()
{
    for (Language language : {Language::Portuguese, Language::English})
        QCOMPARE(languageFromCode(languageCode(language)), language);
    QCOMPARE(languageFromCode(u""), std::nullopt);
    QCOMPARE(languageFromCode(u"de"), std::nullopt);
    // Codes match by exact case, so a capitalised "EN" is as unknown as "de".
    QCOMPARE(languageFromCode(u"EN"), std::nullopt);
}

QTEST_APPLESS_MAIN(TestLanguage)
#include "tst_language.moc"
