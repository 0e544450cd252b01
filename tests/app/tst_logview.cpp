// SPDX-License-Identifier: GPL-3.0-or-later
// The serial log's view on its own, as a user drives it: wrapping, following
// the newest text, selecting with mouse and keys, its menu, what a screen
// reader reads.
#include "app/logview.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// The cells' face for the pixel checks: from fonts-dejavu-core, which
// scripts/setup.sh installs, so that what is measured is the same on every
// machine.
const QString kCellFamily = QStringLiteral("DejaVu Sans Mono");

QByteArray numberedLines(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "linha " + QByteArray::number(i) + "\r\n";
    return bytes;
}

} // namespace

class TestLogView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void longLinesWrapAtTheWidthAndStayOneLine();
    void selectionAcrossWrappedRows();
    void keyboardSelectAllAndCopy();
    void followsTheNewestTextUnlessScrolledBack();
    void scrollBarOnlyWhenNeeded();
    void menuClearEmptiesTheView();
    void screenReaderReadsTheRowsInView();
    void controlBytesAreShownAndHideNothing();
    void cellsAreMonospacedWhateverTheFamily_data();
    void cellsAreMonospacedWhateverTheFamily();

private:
    QPoint cellCentre(qint64 rowInView, qint64 column) const;

    std::unique_ptr<LogView> m_view;
};

void TestLogView::init()
{
    m_view = std::make_unique<LogView>();
    m_view->setStyleSheet(QStringLiteral("LogView { font-family: \"%1\"; font-size: 13px; }").arg(kCellFamily));
    m_view->resize(456, 487);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QVERIFY2(QFontInfo(m_view->cellFont()).family() == kCellFamily,
             qPrintable(kCellFamily + QStringLiteral(" is missing: scripts/setup.sh installs it (fonts-dejavu-core)")));
}

void TestLogView::cleanup()
{
    m_view.reset();
}

QPoint TestLogView::cellCentre(qint64 rowInView, qint64 column) const
{
    // The first cell's left edge, then whole cells; the margin is found from
    // where a click lands rather than assumed.
    const int lineHeight = QFontMetrics(m_view->cellFont()).height();
    const qreal cell = QFontMetricsF(m_view->cellFont()).horizontalAdvance(QLatin1Char('M'));
    return QPoint(int(4 + (column + 0.2) * cell), int(4 + (rowInView + 0.5) * lineHeight));
}

void TestLogView::longLinesWrapAtTheWidthAndStayOneLine()
{
    const int columns = m_view->wrap().columns();
    QVERIFY(columns > 20);
    m_view->append(QByteArray(2 * columns + 5, 'x') + "\r\nfim");
    QCOMPARE(m_view->store().lineCount(), 2);
    QCOMPARE(m_view->wrap().rowCount(), 4);
    QCOMPARE(m_view->toPlainText(), QString(2 * columns + 5, QLatin1Char('x')) + QStringLiteral("\nfim"));
    // Wrapping changes the rows, never the lines.
    m_view->resize(300, 487);
    QVERIFY(m_view->wrap().columns() < columns);
    QCOMPARE(m_view->store().lineCount(), 2);
    QCOMPARE(m_view->toPlainText().count(QLatin1Char('\n')), 1);
}

void TestLogView::selectionAcrossWrappedRows()
{
    const int columns = m_view->wrap().columns();
    QByteArray line;
    for (int i = 0; i < 3 * columns; ++i)
        line.append(char('a' + i % 26));
    m_view->append("topo\r\n" + line + "\r\nfim\r\n");

    // From the sixth cell of the long line's first row to the third cell of
    // its third row, across the wrap.
    QWidget *viewport = m_view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(1, 5));
    QTest::mouseMove(viewport, cellCentre(2, 9));
    QTest::mouseMove(viewport, cellCentre(3, 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(3, 2));
    const QString expected = QString::fromLatin1(line.sliced(5, 2 * columns + 2 - 5));
    QCOMPARE(m_view->selectedText(), expected);
    QVERIFY(!m_view->selectedText().contains(QLatin1Char('\n')));

    // On into the next line: one break, where the line ends.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, cellCentre(4, 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, cellCentre(4, 2));
    QCOMPARE(m_view->selectedText(), QString::fromLatin1(line.sliced(5)) + QStringLiteral("\nfi"));

    QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString::fromLatin1(line.sliced(5)) + QStringLiteral("\nfi"));
}

void TestLogView::keyboardSelectAllAndCopy()
{
    m_view->append("um\r\ndois\rtres\n");
    QVERIFY(!m_view->hasSelection());
    QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("um\ndois\ntres\n"));
}

void TestLogView::followsTheNewestTextUnlessScrolledBack()
{
    QScrollBar *bar = m_view->verticalScrollBar();
    m_view->append(numberedLines(200));
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(m_view->visibleText().endsWith(QStringLiteral("linha 199\n")));

    // A piece that ends mid-line, then its end: still following.
    m_view->append("meia ");
    m_view->append(QByteArray(3 * m_view->wrap().columns(), '-'));
    QCOMPARE(bar->value(), bar->maximum());

    // Scrolled back, the view stays where the user put it.
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    m_view->append(numberedLines(50));
    QCOMPARE(bar->value(), 0);
    QVERIFY(m_view->visibleText().startsWith(QStringLiteral("linha 0\n")));

    // Back at the end, it follows again.
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    m_view->append("ultima\r\n");
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(m_view->visibleText().endsWith(QStringLiteral("ultima\n")));
}

void TestLogView::scrollBarOnlyWhenNeeded()
{
    QScrollBar *bar = m_view->verticalScrollBar();
    m_view->append(numberedLines(5));
    QTRY_VERIFY(!bar->isVisible());
    m_view->append(numberedLines(100));
    QTRY_VERIFY(bar->isVisible());
    m_view->clear();
    QTRY_VERIFY(!bar->isVisible());
}

void TestLogView::menuClearEmptiesTheView()
{
    m_view->append(numberedLines(100));
    std::unique_ptr<QMenu> menu(m_view->createContextMenu(nullptr));
    QStringList captions;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            captions << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    QCOMPARE(captions.size(), 4);
    QCOMPARE(captions.mid(2), (QStringList{QStringLiteral("&Limpar"), QStringLiteral("&Salvar como...")}));
    auto *copiar = menu->findChild<QAction *>(QStringLiteral("copiar"));
    QVERIFY(copiar);
    QVERIFY(!copiar->isEnabled()); // nothing selected

    QSignalSpy saveSpy(m_view.get(), &LogView::saveRequested);
    menu->findChild<QAction *>(QStringLiteral("salvarComo"))->trigger();
    QCOMPARE(saveSpy.size(), 1);

    menu->findChild<QAction *>(QStringLiteral("limpar"))->trigger();
    QCOMPARE(m_view->toPlainText(), QString());
    QCOMPARE(m_view->store().byteCount(), 0);
    QCOMPARE(m_view->verticalScrollBar()->maximum(), 0);
    // Bytes keep arriving as before.
    m_view->append("depois\r\n");
    QCOMPARE(m_view->toPlainText(), QStringLiteral("depois\n"));
    QCOMPARE(m_view->savedText(), QByteArray("depois\r\n"));
}

void TestLogView::screenReaderReadsTheRowsInView()
{
    m_view->append(numberedLines(300));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_view.get());
    QVERIFY(accessible);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    const QString read = text->text(0, text->characterCount());
    QCOMPARE(read, m_view->visibleText());
    QVERIFY(read.endsWith(QStringLiteral("linha 299\n")));
    QVERIFY(!read.contains(QStringLiteral("linha 0\n")));
    QCOMPARE(read.count(QLatin1Char('\n')), m_view->visibleRows() - 1);
    QCOMPARE(accessible->text(QAccessible::Value), read);
    QVERIFY(accessible->state().readOnly);

    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(text->text(0, text->characterCount()).startsWith(QStringLiteral("linha 0\nlinha 1\n")));
}

void TestLogView::controlBytesAreShownAndHideNothing()
{
    m_view->append(QByteArray("a\0b\x01\x1b\x7f\tc\r\n", 10));
    QCOMPARE(m_view->toPlainText(), QStringLiteral("a\u2400b\u2401\u241b\u2421\tc\n"));
    // Drawn in cells of their own: the text after them keeps its columns.
    QImage image(m_view->viewport()->size(), QImage::Format_RGB32);
    m_view->viewport()->render(&image);
    const QColor ink = m_view->palette().color(QPalette::Text);
    const QColor paper = m_view->palette().color(QPalette::Base);
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const qreal cell = QFontMetricsF(m_view->cellFont()).horizontalAdvance(QLatin1Char('M'));
    const int lineHeight = QFontMetrics(m_view->cellFont()).height();
    // The NUL's cell (the second) is filled with the text colour and its "@"
    // cut out of it in the background colour; the same cell three rows down
    // is blank. Pixels are told by the nearer colour, so that smoothing at
    // the letter's edges does not count.
    int inkInNul = 0, paperInNul = 0, inkInBlankRow = 0, pixels = 0;
    for (int y = 4; y < 4 + lineHeight; ++y) {
        for (int x = int(std::ceil(4 + cell)) + 1; x < int(4 + 2 * cell) - 1; ++x) {
            const QColor nul = image.pixelColor(x, y);
            inkInNul += distance(nul, ink) < distance(nul, paper);
            paperInNul += distance(nul, paper) < distance(nul, ink);
            const QColor blank = image.pixelColor(x, y + 3 * lineHeight);
            inkInBlankRow += distance(blank, ink) < distance(blank, paper);
            ++pixels;
        }
    }
    QVERIFY2(inkInNul > pixels / 2, qPrintable(QStringLiteral("%1 of %2").arg(inkInNul).arg(pixels)));
    QVERIFY2(paperInNul > 0, "no letter in the NUL's cell");
    QCOMPARE(inkInBlankRow, 0);
}

void TestLogView::cellsAreMonospacedWhateverTheFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("the design's Courier") << QStringLiteral("Courier");
    QTest::newRow("a proportional family") << QStringLiteral("DejaVu Sans");
    QTest::newRow("a family no machine has") << QStringLiteral("Zunro Sem Fonte");
}

// The grid needs every character one cell wide: whichever face a machine
// gives for the family asked, the cells are drawn in a monospaced one of the
// size asked, and the columns follow from its width.
void TestLogView::cellsAreMonospacedWhateverTheFamily()
{
    QFETCH(QString, family);
    m_view->setStyleSheet(QStringLiteral("LogView { font-family: \"%1\"; font-size: 17px; }").arg(family));
    const QFont cells = m_view->cellFont();
    QVERIFY2(QFontInfo(cells).fixedPitch(), qPrintable(QFontInfo(cells).family()));
    const QFontMetricsF metrics(cells);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('M'));
    for (const QChar c : QStringLiteral("il.W@_ "))
        QCOMPARE(metrics.horizontalAdvance(c), width);
    QCOMPARE(QFontInfo(cells).pixelSize(), 17);
    QCOMPARE(m_view->wrap().columns(), int((m_view->viewport()->width() - 8) / width));
}

QTEST_MAIN(TestLogView)
#include "tst_logview.moc"
