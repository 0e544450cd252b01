// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/logview.h"

#include "app/accessibletext.h"
#include "config/textrules.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Room between the frame and the text, as a text edit leaves.
constexpr int kMargin = 4;
// About one frame of a 60 Hz screen.
constexpr int kFrameMs = 16;

// Control bytes other than the tab as Unicode control pictures: text that
// reads as what the view draws, and that hides nothing after a NUL. Lines
// hold no LF, so every LF is a line break put between them.
QString shown(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || !TextRules::isControl(u))
            continue;
        c = TextRules::controlPicture(u);
    }
    return text;
}

// The text interface reads the rows in view: a screen reader and the tests
// read what the user sees, whatever the size of the log.
class LogViewAccessible : public QAccessibleWidget, public ShownTextInterface
{
public:
    explicit LogViewAccessible(LogView *view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {
    }

    LogView *view() const { return static_cast<LogView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return view()->visibleText();
        return QAccessibleWidget::text(t);
    }

    QString shownText() const override { return view()->visibleText(); }
    // The screen reader reads the line of the caret as it moves.
    int cursorPosition() const override { return std::max(0, view()->caretOffset()); }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("LogView") && object && object->isWidgetType())
        return new LogViewAccessible(static_cast<LogView *>(object));
    return nullptr;
}

// The grid gives every character one cell, so the face must be monospaced
// whatever the family asked for. The style hint and the pitch ask the font
// rules for one; where those rules are missing, every family may resolve to
// the same proportional face, so an installed monospaced family is taken by
// name, at the same size.
QFont monospaced(QFont font)
{
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (QFontInfo(font).fixedPitch())
        return font;
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family))
            continue;
        QFont candidate = font;
        candidate.setFamilies({family});
        // A generic name such as "Monospace" is listed as fixed pitch but
        // resolves through the same missing rules.
        if (QFontInfo(candidate).fixedPitch())
            return candidate;
    }
    return font;
}

QString withShortcut(const QString &text, QKeySequence::StandardKey key)
{
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    return keys.isEmpty() ? text : text + QLatin1Char('\t') + keys;
}

} // namespace

LogView::LogView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    m_paintLater.setSingleShot(true);
    connect(&m_paintLater, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    // Courier where there is one, else any monospaced face (cellFont()).
    QFont courier = font();
    courier.setFamilies({QStringLiteral("Courier")});
    setFont(courier);
    takeFontMetrics();
    relayout();
}

LogView::~LogView() = default;

void LogView::takeFontMetrics()
{
    m_cellFont = monospaced(font());
    const QFontMetricsF metrics(m_cellFont);
    m_cellWidth = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_lineHeight = std::max(1, int(std::ceil(metrics.height())));
    m_ascent = int(std::ceil(metrics.ascent()));
}

int LogView::visibleRows() const
{
    return std::max(1, (viewport()->height() - 2 * kMargin) / m_lineHeight);
}

qint64 LogView::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

void LogView::relayout()
{
    const int columns = std::max(1, int((viewport()->width() - 2 * kMargin) / m_cellWidth));
    if (columns != m_wrap.columns()) {
        // Keep the line at the top in view across the new width.
        const LogRow top = m_wrap.rowAt(firstVisibleRow());
        const bool atEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
        m_wrap.setColumns(columns);
        updateScrollRange();
        verticalScrollBar()->setValue(atEnd ? verticalScrollBar()->maximum() : int(m_wrap.firstRowOf(top.line)));
    } else {
        updateScrollRange();
    }
}

void LogView::updateScrollRange()
{
    const qint64 rows = m_wrap.rowCount();
    const int rowsInView = visibleRows();
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, int(std::clamp<qint64>(rows - rowsInView, 0, INT_MAX)));
    bar->setPageStep(rowsInView);
    bar->setSingleStep(1);
}

void LogView::append(QByteArrayView received)
{
    if (received.isEmpty())
        return;
    grow([&] { m_store.append(received); });
}

void LogView::appendMark(const QString &text)
{
    grow([&] { m_store.appendMark(text); });
}

void LogView::setMarkColor(const QColor &color)
{
    m_markColor = color;
    viewport()->update();
}

void LogView::grow(const std::function<void()> &add)
{
    QScrollBar *bar = verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    add();
    m_wrap.sync();
    m_appending = true;
    updateScrollRange();
    if (following)
        bar->setValue(bar->maximum());
    m_appending = false;
    repaintSoon();
    textChanged();
}

void LogView::repaintSoon()
{
    if (m_paintLater.isActive())
        return;
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : kFrameMs;
    if (since >= kFrameMs)
        viewport()->update();
    else
        m_paintLater.start(int(kFrameMs - since));
}

void LogView::clear()
{
    m_store.clear();
    m_wrap.reset();
    m_anchor = m_cursor = m_caret = LogPosition();
    m_selecting = false;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    textChanged();
}

void LogView::textChanged()
{
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, visibleText());
        QAccessible::updateAccessibility(&event);
    }
}

QString LogView::toPlainText() const
{
    return shown(m_store.text({0, 0}, m_store.end(), u"\n"));
}

QString LogView::visibleText() const
{
    const qint64 first = firstVisibleRow();
    return textOfRows(first, std::min(m_wrap.rowCount(), first + visibleRows()), false);
}

QString LogView::textOfRows(qint64 from, qint64 to, bool breakAfterLast) const
{
    const int columns = m_wrap.columns();
    QString text;
    if (from >= to)
        return text;
    LogRow row = m_wrap.rowAt(from);
    for (qint64 r = from; r < to; ++r) {
        const qint64 start = row.wrap * columns;
        text += m_store.lineText(row.line, start, start + columns);
        if (row.wrap + 1 < m_wrap.rowsOf(row.line)) {
            ++row.wrap;
        } else {
            row = {row.line + 1, 0};
            if (r + 1 < to || breakAfterLast)
                text += QLatin1Char('\n');
        }
    }
    // Control pictures take one unit each, as the bytes they stand for.
    return shown(text);
}

qint64 LogView::caretRow() const
{
    if (m_wrap.rowCount() == 0)
        return 0;
    const qint64 wraps = std::min(m_caret.column / std::max(1, m_wrap.columns()), m_wrap.rowsOf(m_caret.line) - 1);
    return std::min(m_wrap.firstRowOf(m_caret.line) + wraps, m_wrap.rowCount() - 1);
}

int LogView::caretOffset() const
{
    const qint64 first = firstVisibleRow();
    const qint64 caret = caretRow();
    if (caret < first || caret >= first + visibleRows())
        return -1;
    return int(textOfRows(first, caret, true).size());
}

void LogView::moveCaretBy(qint64 rows)
{
    const qint64 first = firstVisibleRow();
    const qint64 last = std::min(m_wrap.rowCount(), first + visibleRows()) - 1;
    const qint64 caret = caretRow();
    // A caret left out of view (the view followed the newest text, or was
    // scrolled) comes back at the edge it would enter from.
    if (caret < first || caret > last)
        moveCaretTo(rows < 0 ? last : first);
    else
        moveCaretTo(caret + rows);
}

void LogView::moveCaretTo(qint64 row)
{
    row = std::clamp<qint64>(row, 0, std::max<qint64>(0, m_wrap.rowCount() - 1));
    const LogRow at = m_wrap.rowAt(row);
    m_caret = {at.line, at.wrap * m_wrap.columns()};
    // Out of view, the caret's row comes to the middle: the next rows are
    // in sight, and the caret's place in the text read differs from before.
    const qint64 first = firstVisibleRow();
    const int rowsInView = visibleRows();
    if (row < first || row >= first + rowsInView)
        verticalScrollBar()->setValue(int(std::clamp<qint64>(row - rowsInView / 2, 0, INT_MAX)));
    viewport()->update();
    QAccessibleTextCursorEvent event(this, std::max(0, caretOffset()));
    QAccessible::updateAccessibility(&event);
}

QByteArray LogView::savedText() const
{
    return m_store.utf8Text("\r\n");
}

QString LogView::selectedText() const
{
    return shown(m_store.text(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor), u"\n"));
}

void LogView::selectAll()
{
    m_anchor = LogPosition();
    m_cursor = m_store.end();
    selectionChanged();
}

void LogView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void LogView::selectionChanged()
{
    viewport()->update();
}

LogPosition LogView::positionAt(QPoint point) const
{
    const qint64 row = firstVisibleRow() + qint64(std::floor(double(point.y() - kMargin) / m_lineHeight));
    if (row < 0)
        return {0, 0};
    if (row >= m_wrap.rowCount())
        return m_store.end();
    const LogRow at = m_wrap.rowAt(row);
    const int columns = m_wrap.columns();
    const qint64 cell = std::clamp<qint64>(qRound((point.x() - kMargin) / m_cellWidth), 0, columns);
    return {at.line, std::min(at.wrap * columns + cell, m_store.lineLength(at.line))};
}

QMenu *LogView::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // Qt's own captions, in the program's language through Qt's translations.
    QAction *copiar = menu->addAction(
        withShortcut(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QKeySequence::Copy), this,
        &LogView::copy);
    copiar->setObjectName(QStringLiteral("copiar"));
    copiar->setEnabled(hasSelection());
    QAction *tudo = menu->addAction(
        withShortcut(QCoreApplication::translate("QWidgetTextControl", "Select All"), QKeySequence::SelectAll),
        this, &LogView::selectAll);
    tudo->setObjectName(QStringLiteral("selecionarTudo"));
    tudo->setEnabled(m_store.byteCount() > 0);
    menu->addSeparator();
    QAction *limpar = menu->addAction(tr("&Limpar"), this, &LogView::clear);
    limpar->setObjectName(QStringLiteral("limpar"));
    QAction *salvar = menu->addAction(tr("&Salvar como..."), this, &LogView::saveRequested);
    salvar->setObjectName(QStringLiteral("salvarComo"));
    return menu;
}

void LogView::contextMenuEvent(QContextMenuEvent *event)
{
    // From the Menu key the menu opens on the log, not wherever the mouse
    // pointer happens to rest.
    popUpMenu(event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(kMargin, kMargin))
                                                              : event->globalPos());
}

void LogView::popUpMenu(QPoint at)
{
    QMenu *menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void LogView::paintEvent(QPaintEvent *)
{
    m_sincePaint.start();
    QPainter painter(viewport());
    const QColor background = palette().color(QPalette::Base);
    const QColor textInk = palette().color(QPalette::Text);
    const QColor selectionBackground = palette().color(QPalette::Highlight);
    const QColor selectionForeground = palette().color(QPalette::HighlightedText);
    painter.fillRect(viewport()->rect(), background);
    painter.setFont(m_cellFont);

    const LogPosition selFrom = std::min(m_anchor, m_cursor);
    const LogPosition selTo = std::max(m_anchor, m_cursor);
    const int columns = m_wrap.columns();
    const qint64 first = firstVisibleRow();
    const qint64 last = std::min(m_wrap.rowCount(), first + visibleRows() + 1);
    LogRow row = m_wrap.rowAt(first);
    for (qint64 r = first; r < last; ++r) {
        const qint64 from = row.wrap * columns;
        const QString text = m_store.lineText(row.line, from, from + columns);
        const int top = kMargin + int(r - first) * m_lineHeight;
        const int baseline = top + m_ascent;
        const QColor foreground = m_store.isMark(row.line) ? m_markColor : textInk;

        // Columns of this line inside the selection.
        qint64 selStart = LLONG_MAX, selEnd = LLONG_MIN;
        if (hasSelection() && row.line >= selFrom.line && row.line <= selTo.line) {
            selStart = row.line == selFrom.line ? selFrom.column : 0;
            selEnd = row.line == selTo.line ? selTo.column : LLONG_MAX;
        }

        // Runs of cells drawn alike: one call per run of plain ASCII.
        qint64 column = from;
        for (qsizetype i = 0; i < text.size();) {
            const bool selected = column >= selStart && column < selEnd;
            const QColor ink = selected ? selectionForeground : foreground;
            const QColor paper = selected ? selectionBackground : background;
            const qreal x = kMargin + (column - from) * m_cellWidth;
            const char16_t u = text[i].unicode();
            if (u >= 0x20 && u < 0x7f) {
                qsizetype j = i;
                while (j < text.size() && text[j].unicode() >= 0x20 && text[j].unicode() < 0x7f
                       && ((column + (j - i) >= selStart && column + (j - i) < selEnd) == selected))
                    ++j;
                if (selected)
                    painter.fillRect(QRectF(x, top, (j - i) * m_cellWidth, m_lineHeight), paper);
                painter.setPen(ink);
                painter.drawText(QPointF(x, baseline), text.mid(i, j - i));
                column += j - i;
                i = j;
                continue;
            }
            const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QRectF cell(x, top, m_cellWidth, m_lineHeight);
            if (TextRules::isControl(u)) {
                // Inverse video: the letter of its caret form, ^A as "A".
                painter.fillRect(cell, ink);
                painter.setPen(paper);
                painter.drawText(QPointF(x, baseline), QString(QChar(char16_t(u ^ 0x40))));
            } else {
                if (selected)
                    painter.fillRect(cell, paper);
                painter.setPen(ink);
                painter.drawText(QPointF(x, baseline), text.mid(i, units));
            }
            ++column;
            i += units;
        }

        if (row.wrap + 1 < m_wrap.rowsOf(row.line))
            ++row.wrap;
        else
            row = {row.line + 1, 0};
    }

    // The style's own focus frame does not show on the log's black: a line
    // in the selection's colour, inside the margin, tells a keyboard user
    // that the keys go to the log. As the style's frames do, it shows once
    // the keyboard has moved the focus in the window.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(selectionBackground, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
        // The caret: a bar in the margin before its row.
        const qint64 caret = caretRow() - first;
        if (caret >= 0 && caret < visibleRows())
            painter.fillRect(QRect(kMargin - 2, kMargin + int(caret) * m_lineHeight, 2, m_lineHeight), textInk);
    }
}

void LogView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LogView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void LogView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        takeFontMetrics();
        relayout();
        viewport()->update();
    }
}

void LogView::scrollContentsBy(int, int)
{
    if (m_appending)
        return; // append() paints, and tells about the text, once
    viewport()->update();
    textChanged();
}

void LogView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Shift+F10 opens the menu, as in the desktops' own programs; Qt leaves
    // it to each widget. The Menu key comes as a context menu event.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        popUpMenu(viewport()->mapToGlobal(QPoint(kMargin, kMargin)));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        moveCaretBy(-1);
        return;
    case Qt::Key_Down:
        moveCaretBy(1);
        return;
    case Qt::Key_PageUp:
        moveCaretBy(-visibleRows());
        return;
    case Qt::Key_PageDown:
        moveCaretBy(visibleRows());
        return;
    case Qt::Key_Home:
        moveCaretTo(0);
        return;
    case Qt::Key_End:
        // The view shows the newest text and follows it again.
        moveCaretTo(m_wrap.rowCount() - 1);
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void LogView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const LogPosition at = positionAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = at;
    m_cursor = at;
    m_selecting = true;
    selectionChanged();
}

void LogView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting)
        return;
    QPoint point = event->position().toPoint();
    // Dragging past an edge scrolls a row at a time.
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    point.setY(std::clamp(point.y(), 0, viewport()->height() - 1));
    m_cursor = positionAt(point);
    selectionChanged();
}

void LogView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    QClipboard *clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LogView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The whole line under the pointer.
    if (event->button() != Qt::LeftButton)
        return;
    const LogPosition at = positionAt(event->position().toPoint());
    m_anchor = {at.line, 0};
    m_cursor = {at.line, m_store.lineLength(at.line)};
    m_selecting = false;
    selectionChanged();
}
