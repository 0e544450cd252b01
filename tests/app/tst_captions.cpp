// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the three windows fits its control, and no control
// overlaps another, whatever font size the desktop is set to; the same for
// the dialogs laid out to the desktop's font, which also fit the screen.
#include "app/certificatedialog.h"
#include "link/localidentity.h"
#include "tests/app/windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A caption as drawn: an Alt letter's "&" is not, "&&" is one "&".
QString drawn(QString caption)
{
    return caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// What does not fit in one widget, or "" when it all fits.
QString clipped(const QWidget *w)
{
    const QFontMetrics fm(w->font());
    const QString name = w->objectName();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        const QRect need = fm.boundingRect(QRect(0, 0, 4000, 4000), int(label->alignment()), label->text());
        // One line needs the height of its ink; several need their full line spacing.
        const int needHeight = label->text().contains(QLatin1Char('\n')) ? need.height()
                                                                         : fm.tightBoundingRect(label->text()).height();
        const QRect room = label->contentsRect();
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
        const int need = fm.horizontalAdvance(drawn(button->text())) + 6;
        if (need > button->width() || fm.height() > button->height() - 4)
            return QStringLiteral("%1 \"%2\" needs %3 in %4").arg(name, button->text()).arg(need).arg(button->width());
    } else if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        const int need = fm.horizontalAdvance(group->title()) + 8;
        if (need > group->width())
            return QStringLiteral("%1 \"%2\" needs %3 in %4").arg(name, group->title()).arg(need).arg(group->width());
    } else if (const auto *list = qobject_cast<const QComboBox *>(w)) {
        // The arrow takes about 20 pixels at the right.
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
        if (w && !w->isWindow() && w->isVisible())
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
    void initTestCase() { m_desktopFont = QApplication::font(); }
    void cleanup() { QApplication::setFont(m_desktopFont); }

    void captionsFit_data();
    void captionsFit();
    void laidOutDialogsFit_data();
    void laidOutDialogsFit();

private:
    void setDesktopPoints(int points);

    QFont m_desktopFont;
};

void TestCaptions::captionsFit_data()
{
    QTest::addColumn<int>("points");
    for (int points : {9, 10, 11, 12})
        QTest::addRow("desktop font at %d pt", points) << points;
}

void TestCaptions::setDesktopPoints(int points)
{
    QFont desktop = m_desktopFont;
    desktop.setPointSize(points);
    QApplication::setFont(desktop);
}

void TestCaptions::captionsFit()
{
    QFETCH(int, points);
    setDesktopPoints(points);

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

void TestCaptions::laidOutDialogsFit_data()
{
    QTest::addColumn<int>("points");
    for (int points = 9; points <= 16; ++points)
        QTest::addRow("desktop font at %d pt", points) << points;
}

void TestCaptions::laidOutDialogsFit()
{
    QFETCH(int, points);
    setDesktopPoints(points);

    QTemporaryDir folder;
    WindowFixture f;
    CertificateDialog dialog(&f.frm());
    dialog.setIdentity(loadOrMakeIdentity(folder.path()));
    dialog.show();

    QStringList found = problems(&dialog);
    // The smallest screen the program is tried on.
    const QSize screen(1280, 1024);
    if (dialog.frameGeometry().width() > screen.width() || dialog.frameGeometry().height() > screen.height())
        found << QStringLiteral("%1x%2 does not fit a %3x%4 screen")
                     .arg(dialog.frameGeometry().width()).arg(dialog.frameGeometry().height())
                     .arg(screen.width()).arg(screen.height());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
