// SPDX-License-Identifier: GPL-3.0-or-later
// The windows through a catalogue made at test time from the English one,
// with every translation "[" + source + "]": every text that a user reads
// (captions, menus, titles, tips, what a screen reader says) comes out
// wrapped. A text that does not was never put through the catalogue.
#include "app/certificatedialog.h"
#include "app/networkaddressdialog.h"
#include "app/programa.h"
#include "app/siteeditdialog.h"
#include "app/sitehistorydialog.h"
#include "app/sitesdialog.h"
#include "link/localidentity.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"
#include "tests/support/ownhome.h"
#include "tests/support/pinnedfonts.h"
#include "tests/translations/tsfile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUrl>

namespace {

bool wrapped(const QString &text)
{
    return text.startsWith(u'[') && text.endsWith(u']');
}

// What is data, not words: numbers, fingerprints, paths, certificates, and
// the maker's and the designer's own names and addresses, which read the
// same in any language.
bool isData(const QString &text)
{
    using namespace Programa;
    static const QRegularExpression number(QStringLiteral("^[\\d.,\\s]*$"));
    static const QRegularExpression fingerprint(QStringLiteral("^([0-9A-F]{2}:)+[0-9A-F]{2}$"));
    return number.match(text).hasMatch() || fingerprint.match(text).hasMatch() || text.startsWith(u'/')
        || text.startsWith(QStringLiteral("-----BEGIN"))
        || QStringList{QUrl(siteFabricante()).host().toUpper(), emailProjetista().toUpper(), telefoneProjetista()}
               .contains(text);
}

// The texts of one window that a user reads or hears, each with where it
// was found. A text of several lines is wrapped whole, or made of lines
// that are each wrapped (or data).
QStringList unwrapped(const QWidget *window)
{
    QStringList found;
    const auto check = [&found](const QObject *where, const QString &what, const QString &text) {
        if (wrapped(text) || isData(text))
            return;
        for (const QString &line : text.split(u'\n')) {
            if (!line.isEmpty() && !wrapped(line) && !isData(line))
                found << QStringLiteral("%1 %2: \"%3\"").arg(where->objectName(), what, line);
        }
    };
    QList<const QWidget *> widgets{window};
    for (const QWidget *w : window->findChildren<const QWidget *>())
        if (w->window() == window && w->isVisibleTo(window))
            widgets << w;
    for (const QWidget *w : std::as_const(widgets)) {
        if (w->isWindow())
            check(w, QStringLiteral("title"), w->windowTitle());
        check(w, QStringLiteral("tip"), w->toolTip());
        check(w, QStringLiteral("accessible name"), w->accessibleName());
        check(w, QStringLiteral("accessible description"), w->accessibleDescription());
        if (const auto *label = qobject_cast<const QLabel *>(w))
            check(w, QStringLiteral("label"), label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            check(w, QStringLiteral("caption"), button->text());
        else if (const auto *group = qobject_cast<const QGroupBox *>(w))
            check(w, QStringLiteral("title"), group->title());
        else if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            check(w, QStringLiteral("placeholder"), edit->placeholderText());
        if (const auto *list = qobject_cast<const QComboBox *>(w); list && !list->isEditable()) {
            for (int i = 0; i < list->count(); ++i)
                check(w, QStringLiteral("item"), list->itemText(i));
        }
        if (const auto *table = qobject_cast<const QTableWidget *>(w)) {
            for (int column = 0; column < table->columnCount(); ++column)
                check(w, QStringLiteral("column"), table->horizontalHeaderItem(column)->text());
        }
    }
    return found;
}

// The menu bar's menus and their entries, but for the languages, which
// each name themselves in their own tongue.
QStringList unwrappedMenus(const QMenuBar *bar)
{
    QStringList found;
    const QStringList ownNames{QStringLiteral("actionLanguagePortuguese"), QStringLiteral("actionLanguageEnglish")};
    const std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (const QAction *action : actions) {
            if (action->isSeparator() || ownNames.contains(action->objectName()))
                continue;
            if (!wrapped(action->text()))
                found << QStringLiteral("menu %1: \"%2\"").arg(action->objectName(), action->text());
            if (action->menu())
                walk(action->menu()->actions());
        }
    };
    walk(bar->actions());
    return found;
}

// Every text found fails, but for those that match `pending`: words that
// another layer still holds, an expected failure named by `why` until they
// come through the catalogue.
void verifyNoneFound(QStringList found, const QRegularExpression &pending, const char *why)
{
    QStringList later;
    for (const QString &what : std::as_const(found))
        if (pending.match(what).hasMatch())
            later << what;
    for (const QString &what : std::as_const(later))
        found.removeOne(what);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    QEXPECT_FAIL("", why, Continue);
    QVERIFY2(later.isEmpty(), qPrintable(later.join(u'\n')));
}

} // namespace

class TestPseudoTranslation : public QObject
{
    Q_OBJECT

public:
    // The picture is drawn in the same face on every machine.
    static void initMain() { PinnedFonts::use(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void mainWindows();
    void addedDialogs();
    void unwrappedTextIsFound();

private:
    QTemporaryDir m_dir;
    QTranslator m_pseudo;
};

void TestPseudoTranslation::initTestCase()
{
    if (const QString why = PinnedFonts::unavailableReason(); !why.isEmpty())
        QFAIL(qPrintable(why));
    QVERIFY(m_dir.isValid());
    QString error;
    const QString ts = m_dir.filePath(QStringLiteral("pseudo.ts"));
    const QString qm = m_dir.filePath(QStringLiteral("pseudo.qm"));
    QVERIFY2(writePseudoTranslation(QStringLiteral(ZUNRO_ENGLISH_TS), ts, &error), qPrintable(error));
    QString output;
    QVERIFY2(runTool(QStringLiteral(ZUNRO_LRELEASE), {ts, QStringLiteral("-qm"), qm}, &output) == 0, qPrintable(output));
    QVERIFY(m_pseudo.load(qm));
    QVERIFY(QCoreApplication::installTranslator(&m_pseudo));
    useOwnTestHome();
}

void TestPseudoTranslation::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_pseudo);
}

// The three designed windows as they open, and a picture of the main one
// for a person to look at (build/tests/app/pseudo-translation.png).
void TestPseudoTranslation::mainWindows()
{
    WindowFixture f;
    f.frm().show();
    f.windows->Form1.show();
    f.windows->frmSobre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.frm()));

    QStringList found = unwrappedMenus(f.find<QMenuBar>("MainMenu1"));
    for (const QWidget *window : {static_cast<QWidget *>(&f.frm()), static_cast<QWidget *>(&f.windows->Form1),
                                  static_cast<QWidget *>(&f.windows->frmSobre)})
        found << unwrapped(window);

    const QPixmap picture = f.frm().grab();
    QVERIFY(!picture.isNull());
    const QString path = QStringLiteral(ZUNRO_ARTEFACT_DIR "/pseudo-translation.png");
    QVERIFY2(picture.save(path), qPrintable(path));

    // The settings' lists are named by config/'s field table, whose texts
    // are on their way into words/.
    verifyNoneFound(found, QRegularExpression(QStringLiteral("^\\w+ item: ")),
                    "the lists' items come from config/ until their texts move into words/");
}

// The dialogs that the program adds, each as it opens.
void TestPseudoTranslation::addedDialogs()
{
    WindowFixture f;
    f.frm().show();
    QStringList found;

    NetworkAddressDialog address(&f.frm());
    address.show();
    found << unwrapped(&address);

    QTemporaryDir identityFolder;
    CertificateDialog certificate(&f.frm());
    certificate.setIdentity(loadOrMakeIdentity(identityFolder.path()));
    certificate.show();
    found << unwrapped(&certificate);

    SitesDialog sites(&f.frm());
    sites.prepare(true, QString(), {});
    sites.reload();
    sites.show();
    found << unwrapped(&sites);

    ModalCatcher catcher([&found](QWidget *modal) {
        found << unwrapped(modal);
        ModalCatcher::answer(modal);
    });
    const auto nothing = [](const QString &, const QString &, std::chrono::seconds) { return QString(); };
    sites.editDialog()->edit(SitesDialog::tr("Adicionar repetidora"), QString(), QString(), std::chrono::seconds::zero(),
                             {}, nothing);
    sites.historyDialog()->browse(QStringLiteral("serra-145"));
    QCOMPARE(catcher.windows(), (QStringList{QStringLiteral("SiteEditDialog"), QStringLiteral("SiteHistoryDialog")}));

    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

// A caption set without the catalogue is reported, with where it is.
void TestPseudoTranslation::unwrappedTextIsFound()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("[Janela]"));
    auto *label = new QLabel(QStringLiteral("[Certo]\nErrado"), &window);
    label->setObjectName(QStringLiteral("rotulo"));
    auto *number = new QLabel(QStringLiteral("10"), &window);
    number->move(0, 30);
    QCOMPARE(unwrapped(&window), QStringList{QStringLiteral("rotulo label: \"Errado\"")});
}

QTEST_MAIN(TestPseudoTranslation)
#include "tst_pseudotranslation.moc"
