// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the three designed windows, and of the dialogs and
// message boxes that the program adds, fits its control, and no control
// overlaps another, whatever font size the desktop is set to.
#include "app/mensagem.h"
#include "app/networkaddressdialog.h"
#include "tests/app/modalcatcher.h"
#include "tests/app/windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

namespace {

// What does not fit in one widget, or "" when it all fits.
QString clipped(const QWidget *w)
{
    const QFontMetrics fm(w->font());
    const QString name = w->objectName();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        const QRect room = label->contentsRect();
        // A wrapping label may take all the height it needs at its width.
        const int width = label->wordWrap() ? room.width() : 4000;
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = fm.boundingRect(QRect(0, 0, width, 4000), flags, label->text());
        // One line needs the height of its ink; several need their full line
        // spacing. A pixel more is rounding, not a clipped line.
        const bool severalLines = label->text().contains(QLatin1Char('\n'))
            || need.width() < fm.horizontalAdvance(label->text());
        const int needHeight = (severalLines ? need.height() : fm.tightBoundingRect(label->text()).height()) - 1;
        if (need.width() > room.width() || needHeight > room.height())
            return QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
                .arg(name, label->text().left(30)).arg(need.width()).arg(need.height())
                .arg(room.width()).arg(room.height());
    } else if (const auto *box = qobject_cast<const QCheckBox *>(w)) {
        const QStyle *style = box->style();
        const int need = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) + fm.horizontalAdvance(box->text());
        if (need > box->width())
            return QStringLiteral("%1 \"%2\" needs %3 in %4").arg(name, box->text()).arg(need).arg(box->width());
    } else if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        const int need = fm.horizontalAdvance(button->text()) + 6;
        if (need > button->width() || fm.height() > button->height() - 4)
            return QStringLiteral("%1 \"%2\" needs %3 in %4").arg(name, button->text()).arg(need).arg(button->width());
    } else if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        const int need = fm.horizontalAdvance(group->title()) + 8;
        if (need > group->width())
            return QStringLiteral("%1 \"%2\" needs %3 in %4").arg(name, group->title()).arg(need).arg(group->width());
    } else if (const auto *list = qobject_cast<const QComboBox *>(w); list && !qobject_cast<const QFileDialog *>(w->window())) {
        // A file dialog's lists show paths, which it shortens to fit.
        // The arrow takes about 20 pixels at the right.
        if (const QLineEdit *line = list->lineEdit()) {
            const int need = fm.horizontalAdvance(line->placeholderText()) + 8;
            if (need > line->width())
                return QStringLiteral("%1 \"%2\" needs %3 in %4")
                    .arg(name, line->placeholderText()).arg(need).arg(line->width());
        }
        for (int i = 0; i < list->count(); ++i) {
            const int need = fm.horizontalAdvance(list->itemText(i)) + 24;
            if (need > list->width())
                return QStringLiteral("%1 \"%2\" needs %3 in %4").arg(name, list->itemText(i)).arg(need).arg(list->width());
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
                found << shown[i]->objectName() + QStringLiteral(" / ") + shown[j]->objectName() ;
        }
    }
    return found;
}

QStringList problems(const QWidget *window)
{
    QStringList found;
    QList<const QWidget *> all{window};
    for (const QWidget *w : window->findChildren<const QWidget *>())
        if (!w->isWindow() && w->isVisible())
            all << w;
    for (const QWidget *w : std::as_const(all)) {
        if (const QString what = clipped(w); !what.isEmpty())
            found << what;
        found << overlaps(w);
    }
    return found;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { QApplication::setFont(m_desktopFont); }

    void captionsFit_data() { fontSizes(); }
    void captionsFit();
    void dialogsFit_data() { fontSizes(); }
    void dialogsFit();

private:
    void fontSizes();

    QFont m_desktopFont;
};

void TestCaptions::initTestCase()
{
    m_desktopFont = QApplication::font();
    // The copies' folder, which the copies dialog opens, is the test's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestCaptions::fontSizes()
{
    QTest::addColumn<int>("points");
    for (int points = 9; points <= 16; ++points)
        QTest::addRow("desktop font at %d pt", points) << points;
}

void TestCaptions::init()
{
    QFETCH(int, points);
    QFont desktop = m_desktopFont;
    desktop.setPointSize(points);
    QApplication::setFont(desktop);
}

// The designs keep their own pixel font, whatever the desktop's.
void TestCaptions::captionsFit()
{
    WindowFixture f;
    f.frm().show();
    f.janelas->Form1.show();
    f.janelas->frmSobre.show();
    f.janelas->frmSobre.findChild<QLabel *>(QStringLiteral("Label3"))->setText(QStringLiteral("Versão 10.10.10"));

    QStringList found;
    for (const QWidget *window : {static_cast<QWidget *>(&f.frm()), static_cast<QWidget *>(&f.janelas->Form1),
                                  static_cast<QWidget *>(&f.janelas->frmSobre)})
        found << problems(window);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

// The windows that the program adds lay out in the desktop's font: the
// network address dialog, the copies' file dialog, and message boxes with
// the longest texts the program shows.
void TestCaptions::dialogsFit()
{
    WindowFixture f;
    f.frm().show();
    QStringList found;

    NetworkAddressDialog address(&f.frm());
    address.show();
    QVERIFY(QTest::qWaitForWindowExposed(&address));
    found << problems(&address);

    ModalCatcher catcher([&found](QWidget *modal) {
        found << problems(modal);
        ModalCatcher::answer(modal);
    });
    f.frm().openBoardCopies();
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

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
