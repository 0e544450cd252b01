// SPDX-License-Identifier: GPL-3.0-or-later
// zunro-cli speaks the language of its environment, as every command line:
// English where the environment asks for another language, and the
// Portuguese of its sources, byte for byte, for Portuguese, C or nothing.
#include "clirun.h"

#include "cli/helptexts.h"

#include <QTemporaryDir>
#include <QTest>

class TestCliLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void help_data();
    void help();
};

void TestCliLanguage::help_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("english");

    const QStringList program{QStringLiteral("--help")};
    const QStringList ler{QStringLiteral("ler"), QStringLiteral("--help")};
    QTest::newRow("LANGUAGE=en") << QStringList{QStringLiteral("LANGUAGE=en")} << program << true;
    QTest::newRow("LANG=en_US.UTF-8") << QStringList{QStringLiteral("LANG=en_US.UTF-8")} << program << true;
    QTest::newRow("LANG=de_DE.UTF-8") << QStringList{QStringLiteral("LANG=de_DE.UTF-8")} << program << true;
    QTest::newRow("LANGUAGE=en_GB:pt_BR over LANG=pt_BR")
        << QStringList{QStringLiteral("LANGUAGE=en_GB:pt_BR"), QStringLiteral("LANG=pt_BR.UTF-8")} << program << true;
    QTest::newRow("command help, English") << QStringList{QStringLiteral("LANGUAGE=en")} << ler << true;
    QTest::newRow("LANGUAGE=pt_BR") << QStringList{QStringLiteral("LANGUAGE=pt_BR")} << program << false;
    QTest::newRow("LANGUAGE=pt_BR over LANG=en_US")
        << QStringList{QStringLiteral("LANGUAGE=pt_BR"), QStringLiteral("LANG=en_US.UTF-8")} << program << false;
    QTest::newRow("LC_ALL=C over LANG=en_US") << QStringList{QStringLiteral("LC_ALL=C"), QStringLiteral("LANG=en_US.UTF-8")} << program << false;
    QTest::newRow("nothing set") << QStringList{} << program << false;
    QTest::newRow("command help, nothing set") << QStringList{} << ler << false;
}

void TestCliLanguage::help()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, english);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    for (const QString &pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    const Run run = runCliWithEnvironment(arguments, env, home.path());
    QCOMPARE(run.code, 0);

    // This process installs no catalogue: its help is the sources' own.
    const QString portuguese = arguments.first() == u"ler" ? commandHelp(QStringLiteral("ler")) : programHelp();
    const QString shown = QString::fromUtf8(run.out);
    if (english) {
        QVERIFY2(shown.startsWith(QStringLiteral("Usage: zunro-cli ")), qPrintable(shown.left(80)));
        QVERIFY(!shown.contains(QStringLiteral("Uso:")));
        // The command's own help keeps the lines that every opening adds.
        if (arguments.first() == u"ler")
            QVERIFY(shown.contains(QStringLiteral("  --prazo SECONDS ")));
        // Names that scripts type stay as they are.
        QVERIFY(shown.contains(arguments.first() == u"ler" ? QStringLiteral("--saida") : QStringLiteral("\n  ler PORT")));
    } else {
        QCOMPARE(shown, portuguese);
    }
}

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "tst_clilanguage.moc"
