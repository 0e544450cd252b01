// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the three designed windows, and of the dialogs and
// message boxes that the program adds (the site book's among them), fits its control with room to spare,
// and no control overlaps another, whatever font size the desktop is set to,
// in Portuguese and in English.
#include "app/certificatedialog.h"
#include "app/frmsobre.h"
#include "app/messagebox.h"
#include "app/networkaddressdialog.h"
#include "app/siteeditdialog.h"
#include "app/sitehistorydialog.h"
#include "app/sitesdialog.h"
#include "config/configstring.h"
#include "config/sitebook.h"
#include "config/sitehistory.h"
#include "link/localidentity.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"
#include "tests/support/ownhome.h"
#include "tests/support/pinnedfonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QSizeGrip>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <functional>

namespace {

// The same text takes more or less room with each hinting that desktops
// use: full hinting rounds every advance to whole pixels, about a tenth
// more at the smallest sizes. A caption must fit the widest of them...
const QFont::HintingPreference kHintings[] = {QFont::PreferDefaultHinting, QFont::PreferNoHinting,
                                              QFont::PreferVerticalHinting, QFont::PreferFullHinting};
// ...and leave this much besides, for another version of the face.
constexpr int kSpare = 2;

// A design of fixed geometry must hold every rendering of its font; a window
// that lays itself out measures the font as this desktop renders it, and
// takes the room that it needs there.
enum class Sizing { Fixed, Layout };

// The widest that `measure` finds in the renderings that the sizing allows.
int widest(Sizing sizing, const QFont &font, const std::function<int(const QFontMetrics &)> &measure)
{
    if (sizing == Sizing::Layout)
        return measure(QFontMetrics(font));
    int most = 0;
    for (const QFont::HintingPreference hinting : kHintings) {
        QFont hinted = font;
        hinted.setHintingPreference(hinting);
        most = std::max(most, measure(QFontMetrics(hinted)));
    }
    return most;
}

// A caption as drawn: an Alt letter's "&" is not, "&&" is one "&".
QString drawn(QString caption)
{
    return caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// What does not fit in one widget, or "" when it all fits.
QString clipped(const QWidget *w, Sizing sizing)
{
    const QFont font = w->font();
    const QFontMetrics fm(font);
    const QString name = w->objectName();
    const int spare = sizing == Sizing::Fixed ? kSpare : 0;
    const auto widest = [sizing, &font](const QFont &, const std::function<int(const QFontMetrics &)> &measure) {
        return ::widest(sizing, font, measure);
    };
    const auto tooWide = [&](const QString &text, int need, int room) {
        return need + spare > room ? QStringLiteral("%1 \"%2\" needs %3 and %4 spare in %5")
                                         .arg(name, text.left(30)).arg(need).arg(spare).arg(room)
                                   : QString();
    };
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        // A label that names its buddy draws its Alt letter without the "&".
        const QString text = label->buddy() ? drawn(label->text()) : label->text();
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // Wrapped text takes the label's width; its lines must fit its height.
        const int wrapAt = label->wordWrap() ? room.width() - spare : 4000;
        const int needWidth = widest(font, [&](const QFontMetrics &m) {
            return m.boundingRect(QRect(0, 0, wrapAt, 4000), flags, text).width();
        });
        // One line needs the height of its ink; several need their full line spacing.
        const bool lines = text.contains(QLatin1Char('\n')) || label->wordWrap();
        const int needHeight = widest(font, [&](const QFontMetrics &m) {
            return lines ? m.boundingRect(QRect(0, 0, wrapAt, 4000), flags, text).height()
                         : m.tightBoundingRect(text).height();
        });
        // A laid-out label is a pixel short at times: rounding, not a clipped line.
        if (needHeight - (sizing == Sizing::Layout ? 1 : 0) > room.height())
            return QStringLiteral("%1 \"%2\" needs %3 high in %4").arg(name, text.left(30))
                .arg(needHeight).arg(room.height());
        return tooWide(text, needWidth, room.width());
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(w)) {
        const QStyle *style = box->style();
        const int need = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box)
            + widest(font, [&](const QFontMetrics &m) { return m.horizontalAdvance(box->text()); });
        return tooWide(box->text(), need, box->width());
    }
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        if (fm.height() > button->height() - 4)
            return QStringLiteral("%1 \"%2\" needs %3 high in %4").arg(name, button->text())
                .arg(fm.height() + 4).arg(button->height());
        const int need =
            widest(font, [&](const QFontMetrics &m) { return m.horizontalAdvance(drawn(button->text())); }) + 6;
        return tooWide(button->text(), need, button->width());
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        const int need = widest(font, [&](const QFontMetrics &m) { return m.horizontalAdvance(group->title()); }) + 8;
        return tooWide(group->title(), need, group->width());
    }
    if (const auto *list = qobject_cast<const QComboBox *>(w); list && !qobject_cast<const QFileDialog *>(w->window())) {
        // A file dialog's lists show paths, which it shortens to fit.
        if (const QLineEdit *line = list->lineEdit()) {
            const int need =
                widest(font, [&](const QFontMetrics &m) { return m.horizontalAdvance(line->placeholderText()); }) + 8;
            if (const QString what = tooWide(line->placeholderText(), need, line->width()); !what.isEmpty())
                return what;
        }
        // The arrow takes about 20 pixels at the right.
        for (int i = 0; i < list->count(); ++i) {
            const QString item = list->itemText(i);
            const int need = widest(font, [&](const QFontMetrics &m) { return m.horizontalAdvance(item); }) + 24;
            if (const QString what = tooWide(item, need, list->width()); !what.isEmpty())
                return what;
        }
    }
    return {};
}

// Siblings whose rectangles meet, but for the status label that the design
// lays over the left of "DEBUG SERIAL:".
QStringList overlaps(const QWidget *parent)
{
    QStringList found;
    QList<const QWidget *> shown;
    for (const QObject *child : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        // A size grip lies in its window's corner on purpose.
        if (w && !w->isWindow() && w->isVisible() && !qobject_cast<const QSizeGrip *>(w))
            shown << w;
    }
    for (int i = 0; i < shown.size(); ++i) {
        // A control reaching past its parent's edge is cut off there.
        if (!parent->rect().contains(shown[i]->geometry()))
            found << shown[i]->objectName() + QStringLiteral(" reaches out of ") + parent->objectName();
        for (int j = i + 1; j < shown.size(); ++j) {
            const QSet<QString> pair{shown[i]->objectName(), shown[j]->objectName()};
            if (pair == QSet<QString>{QStringLiteral("Label11"), QStringLiteral("Label12")})
                continue;
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                found << shown[i]->objectName() + QStringLiteral(" / ") + shown[j]->objectName();
        }
    }
    return found;
}

QStringList problems(const QWidget *window, Sizing sizing = Sizing::Fixed)
{
    QStringList found;
    QList<const QWidget *> all{window};
    for (const QWidget *w : window->findChildren<const QWidget *>())
        if (w->window() == window && w->isVisible())
            all << w;
    for (const QWidget *w : std::as_const(all)) {
        if (const QString what = clipped(w, sizing); !what.isEmpty())
            found << what;
        found << overlaps(w);
    }
    return found;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

public:
    // The designs are drawn in "Sans"; this measures them in DejaVu Sans,
    // the face Debian gives that name, on any machine.
    static void initMain() { PinnedFonts::use(); }

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void captionsFit_data() { fontSizes(); }
    void captionsFit();
    void dialogsFit_data() { fontSizes(); }
    void dialogsFit();
    void siteDialogsFit_data() { fontSizes(); }
    void siteDialogsFit();
    void spareRoomIsChecked();
    void altLettersDoNotClash_data();
    void altLettersDoNotClash();

private:
    void fontSizes();
    void setDesktopFont();

    QFont m_desktopFont;
    QTranslator m_english;
};

void TestCaptions::initTestCase()
{
    if (const QString why = PinnedFonts::unavailableReason(); !why.isEmpty())
        QFAIL(qPrintable(why));
    m_desktopFont = QApplication::font();
    QFont sans(QStringLiteral("Sans"));
    sans.setPixelSize(12);
    QCOMPARE(QFontInfo(sans).family(), QStringLiteral("DejaVu Sans"));
    // The copies' folder, which the copies dialog opens, is the test's own.
    useOwnTestHome();
    QVERIFY(m_english.load(QStringLiteral(":/i18n/zunro_en.qm")));
}

void TestCaptions::cleanup()
{
    QApplication::setFont(m_desktopFont);
    QCoreApplication::removeTranslator(&m_english);
}

void TestCaptions::fontSizes()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("english");
    for (const bool english : {false, true}) {
        for (int points = 9; points <= 16; ++points)
            QTest::addRow("%s, desktop font at %d pt", english ? "English" : "Portuguese", points) << points << english;
    }
}

void TestCaptions::setDesktopFont()
{
    QFETCH(int, points);
    QFETCH(bool, english);
    // Before any window is made: each takes its texts as it is made.
    if (english)
        QCoreApplication::installTranslator(&m_english);
    QFont desktop = m_desktopFont;
    desktop.setPointSize(points);
    QApplication::setFont(desktop);
}

void TestCaptions::captionsFit()
{
    setDesktopFont();

    WindowFixture f;
    QFETCH(bool, english);
    // The row measures the language it names.
    QCOMPARE(f.find<QPushButton>("Button1")->text(), english ? QStringLiteral("1. Connect") : QStringLiteral("1. Conectar"));
    f.frm().show();
    f.windows->Form1.show();
    f.windows->frmSobre.show();
    f.windows->frmSobre.findChild<QLabel *>(QStringLiteral("Label3"))->setText(TfrmSobre::tr("Versão %1").arg(QStringLiteral("10.10.10")));

    QStringList found;
    for (const QWidget *window : {static_cast<QWidget *>(&f.frm()), static_cast<QWidget *>(&f.windows->Form1),
                                  static_cast<QWidget *>(&f.windows->frmSobre)})
        found << problems(window);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

// The windows that the program adds lay out in the desktop's font: the
// network address dialog, this computer's certificate, the copies' file
// dialog, and message boxes with the longest texts the program shows.
void TestCaptions::dialogsFit()
{
    setDesktopFont();
    WindowFixture f;
    f.frm().show();
    QStringList found;

    NetworkAddressDialog address(&f.frm());
    address.show();
    QVERIFY(QTest::qWaitForWindowExposed(&address));
    found << problems(&address, Sizing::Layout);

    QTemporaryDir identityFolder;
    CertificateDialog certificate(&f.frm());
    certificate.setIdentity(loadOrMakeIdentity(identityFolder.path()));
    certificate.show();
    QVERIFY(QTest::qWaitForWindowExposed(&certificate));
    found << problems(&certificate, Sizing::Layout);
    // The smallest screen the program is tried on.
    const QSize screen(1280, 1024);
    if (certificate.frameGeometry().width() > screen.width() || certificate.frameGeometry().height() > screen.height())
        found << QStringLiteral("certificate %1x%2 does not fit a %3x%4 screen")
                     .arg(certificate.frameGeometry().width()).arg(certificate.frameGeometry().height())
                     .arg(screen.width()).arg(screen.height());

    ModalCatcher catcher([&found](QWidget *modal) {
        found << problems(modal, Sizing::Layout);
        ModalCatcher::answer(modal);
    });
    press(f.frm(), "actionOpenBoardCopies");
    Perguntar(QStringLiteral("O indicativo \"Pç2ãB é\" tem caracteres que o beacon CW não transmite: ç, ã, é. "
                             "Gravar assim mesmo?"));
    ShowMessage(QStringLiteral("Valores fora dos limites da janela:\n"
                               "Intervalo mins: 45 está fora de 3 a 30; será gravado 30\n"
                               "COR do Rádio RX da Repetidora: 3 não existe; continua VOX - Detecção de Áudio\n"
                               "Tolerância p/ Beep (ms): \"-50\" não é um número de até 4 algarismos; será "
                               "gravado \"-50\""));
    ShowMessage(QStringLiteral("Sem comunicação com a controladora nesta porta serial!\n"
                               "Verifique as conexões usb/serial, verifique se ela está ligada e verifique se a "
                               "porta de conexão é a correta.\n"
                               "Porta: rfc2217://repetidora.exemplo:2217\n"
                               "A configuração da placa chegou como linha 6. Um servidor serial pode estar "
                               "enviando um banner antes dela: veja Placas remotas."));
    QCOMPARE(catcher.windows(),
             (QStringList{QStringLiteral("copiesDialog"), QStringLiteral("QMessageBox"), QStringLiteral("QMessageBox"),
                          QStringLiteral("QMessageBox")}));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

// The site book's dialogs: the book with its states and a long address,
// the editor in both of its forms, and a site's history with what changed.
void TestCaptions::siteDialogsFit()
{
    setDesktopFont();
    WindowFixture f;
    f.frm().show();
    QStringList found;

    SiteBook book;
    const auto anyAddress = [](const QString &) -> std::optional<QString> { return std::nullopt; };
    QCOMPARE(book.add(QStringLiteral("serra-145"), QStringLiteral("/dev/ttyUSB0"), anyAddress), std::optional<QString>());
    QCOMPARE(book.add(QStringLiteral("clube-da-cidade"), QStringLiteral("rfc2217+tls://repetidora.exemplo:2217"), anyAddress),
             std::optional<QString>());
    writeSiteBook(siteBookPath(), book);
    const QString folder = siteHistoryFolder(QStringLiteral("serra-145"));
    const auto guard = qScopeGuard([&] {
        QFile::remove(siteBookPath());
        QDir(siteHistoryRoot()).removeRecursively();
    });
    ConfigPlaca config;
    config.indicativo = "PY2ABC";
    const QDateTime when = QDateTime::currentDateTime();
    recordWrite(folder, buildConfigString(config), when.addDays(-2));
    config.beep = 7;
    config.beacon = false;
    QVERIFY(recordRead(folder, buildConfigString(config), when.addDays(-1)));

    SitesDialog sites(&f.frm());
    sites.setObjectName(QStringLiteral("SitesDialog"));
    sites.prepare(true, QString(), {});
    // Smaller than its table at any size: the dialog grows to show it.
    sites.resize(400, 300);
    sites.reload();
    sites.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sites));
    found << problems(&sites, Sizing::Layout);
    // Every column whole, the state's included, without scrolling sideways,
    // unless the dialog already takes the screen's whole width.
    const auto wholeColumns = [&found](const QWidget *dialog, const QTableWidget *table) {
        if (table->horizontalScrollBar()->maximum() > 0
            && dialog->width() < dialog->screen()->availableGeometry().width())
            found << dialog->objectName() + QStringLiteral(": the table scrolls sideways in a dialog of %1 pixels")
                                                .arg(dialog->width());
    };
    wholeColumns(&sites, sites.tabela());

    ModalCatcher catcher([&found, &wholeColumns](QWidget *modal) {
        found << problems(modal, Sizing::Layout);
        if (const auto *history = qobject_cast<SiteHistoryDialog *>(modal))
            wholeColumns(history, history->registros());
        ModalCatcher::answer(modal);
    });
    const auto nothing = [](const QString &, const QString &, std::chrono::seconds) { return QString(); };
    SiteEditDialog *edit = sites.editDialog();
    // The bound in words ("padrão (5 s)"), then its longest number.
    edit->edit(QStringLiteral("Adicionar repetidora"), QString(), QString(), std::chrono::seconds::zero(),
               {QStringLiteral("/dev/ttyUSB0")}, nothing);
    edit->edit(QStringLiteral("Editar repetidora"), QStringLiteral("clube-da-cidade"),
               QStringLiteral("rfc2217+tls://repetidora.exemplo:2217"), std::chrono::seconds(600), {}, nothing);
    sites.historyDialog()->browse(QStringLiteral("serra-145"));
    QCOMPARE(catcher.windows(), (QStringList{QStringLiteral("SiteEditDialog"), QStringLiteral("SiteEditDialog"),
                                             QStringLiteral("SiteHistoryDialog")}));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

// A caption that fits at the pixel in one rendering is reported: the check
// asks for the widest rendering and the spare room.
void TestCaptions::spareRoomIsChecked()
{
    QWidget window;
    window.resize(300, 40);
    auto *label = new QLabel(QStringLiteral("segundos (0 = ligado direto)"), &window);
    label->setObjectName(QStringLiteral("Label10"));
    QFont small(QStringLiteral("Sans"));
    small.setPixelSize(9);
    small.setHintingPreference(QFont::PreferNoHinting);
    label->setFont(small);
    const int unhinted = QFontMetrics(small).horizontalAdvance(label->text());
    label->resize(unhinted + 1, 15);
    window.show();
    QVERIFY2(problems(&window).join(QString()).contains(QStringLiteral("Label10")), "fits at the pixel, unnoticed");
    label->resize(unhinted + unhinted / 5, 15);
    QCOMPARE(problems(&window).join(QLatin1Char('\n')), QString());
}

void TestCaptions::altLettersDoNotClash_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Portuguese") << false;
    QTest::newRow("English") << true;
}

// Within one window, or one menu, no two captions take the same Alt letter,
// in either language.
void TestCaptions::altLettersDoNotClash()
{
    QFETCH(bool, english);
    if (english)
        QCoreApplication::installTranslator(&m_english);
    const auto clashes = [](const QString &where, const QStringList &captions) {
        QStringList found;
        QHash<QKeySequence, QString> taken;
        for (const QString &caption : captions) {
            const QKeySequence letter = QKeySequence::mnemonic(caption);
            if (letter.isEmpty())
                continue;
            if (taken.contains(letter))
                found << where + QStringLiteral(": ") + taken.value(letter) + QStringLiteral(" / ") + caption;
            taken.insert(letter, caption);
        }
        return found;
    };
    const auto windowClashes = [&clashes](const QWidget *window) {
        QStringList captions;
        for (const QAbstractButton *button : window->findChildren<const QAbstractButton *>())
            if (button->window() == window)
                captions << button->text();
        for (const QLabel *label : window->findChildren<const QLabel *>())
            if (label->buddy() && label->window() == window)
                captions << label->text();
        return clashes(window->objectName(), captions);
    };

    WindowFixture f;
    QStringList found = windowClashes(&f.frm());
    const std::function<void(const QString &, const QList<QAction *> &)> menus = [&](const QString &where,
                                                                                   const QList<QAction *> &actions) {
        QStringList captions;
        for (const QAction *action : actions) {
            captions << action->text();
            if (action->menu())
                menus(action->text(), action->menu()->actions());
        }
        found << clashes(where, captions);
    };
    menus(QStringLiteral("menu bar"), f.frm().menuBar()->actions());
    QTemporaryDir identityFolder;
    CertificateDialog certificate;
    certificate.setObjectName(QStringLiteral("CertificateDialog"));
    certificate.setIdentity(loadOrMakeIdentity(identityFolder.path()));
    SitesDialog sites;
    sites.setObjectName(QStringLiteral("SitesDialog"));
    NetworkAddressDialog address;
    address.setObjectName(QStringLiteral("NetworkAddressDialog"));
    for (const QWidget *dialog : std::initializer_list<const QWidget *>{
             &certificate, &sites, sites.editDialog(), sites.historyDialog(), &address})
        found << windowClashes(dialog);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
