// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/logstore.h"
#include "link/logwrap.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QMenu;

// The serial debug log: every byte received, shown read-only on a grid of
// character cells in a monospaced face of the widget's font (cellFont()).
// Only the rows in view are laid out and painted, so the cost of showing the
// log does not grow with it. Long lines wrap at the view's width and stay one
// line; control bytes are drawn as inverse letters (^A as an inverse "A"),
// one cell each, as the font has no glyph for them.
//
// The view follows the newest text unless the user has scrolled back.
//
// A caret marks a row for the keyboard: Up, Down, Page Up and Page Down move
// it, Home and End take it to the first and the last row, and the view
// scrolls to keep it in sight. A screen reader reads the line it lands on.
class LogView : public QAbstractScrollArea
{
    Q_OBJECT
    // The colour of the program's own lines.
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor)

public:
    explicit LogView(QWidget *parent = nullptr);
    ~LogView() override;

    void append(QByteArrayView received);
    // A line of the program's own (see LogStore::appendMark), shown in
    // markColor().
    void appendMark(const QString &text);
    void clear();

    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor &color);

    // The text as shown: lines joined by '\n', control bytes other than the
    // tab as Unicode control pictures.
    QString toPlainText() const;
    // The text of the rows in view, with a line break only where a line
    // ends: what the accessible text interface reads.
    QString visibleText() const;
    // The row the caret is on, counted from the log's first row, and its
    // offset in visibleText() (-1 while it is out of view).
    qint64 caretRow() const;
    int caretOffset() const;
    // Every byte received since the last clear(), and the program's own
    // lines among them, as text in UTF-8 with CR LF line breaks, control
    // bytes as received.
    QByteArray savedText() const;

    bool hasSelection() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // The face the cells are drawn in: the widget's font, or, where that
    // resolves to a proportional face, a monospaced one of the same size.
    const QFont &cellFont() const { return m_cellFont; }

    const LogStore &store() const { return m_store; }
    const LogWrap &wrap() const { return m_wrap; }
    // The position under a point of the viewport.
    LogPosition positionAt(QPoint point) const;
    // The row shown at the top, counted from the log's first row.
    qint64 firstVisibleRow() const;
    int visibleRows() const;

    // Copy, select all, "Limpar" and "Salvar como...": the context menu,
    // which Shift+F10 and the Menu key open too.
    QMenu *createContextMenu(QWidget *parent);

Q_SIGNALS:
    // "Salvar como..." was chosen: the window asks for a file name.
    void saveRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Adds to the store, keeping the newest text in view when it was.
    void grow(const std::function<void()> &add);
    void popUpMenu(QPoint at);
    void takeFontMetrics();
    void relayout();
    void updateScrollRange();
    void selectionChanged();
    // The caret to the row, the view scrolled to it, a screen reader told.
    void moveCaretTo(qint64 row);
    void moveCaretBy(qint64 rows);
    // Rows [from, to) as visibleText() gives them, with the line break after
    // the last one when its line ends there and breakAfterLast.
    QString textOfRows(qint64 from, qint64 to, bool breakAfterLast) const;
    void textChanged();
    void repaintSoon();

    LogStore m_store;
    LogWrap m_wrap{m_store};
    LogPosition m_anchor;
    LogPosition m_cursor;
    LogPosition m_caret; // the start of the caret's row
    bool m_selecting = false;
    bool m_appending = false;
    // A board at full speed hands over hundreds of pieces a second; the view
    // is painted at most once a frame meanwhile, so reading keeps up.
    QElapsedTimer m_sincePaint;
    QTimer m_paintLater;
    QColor m_markColor{255, 200, 0};
    QFont m_cellFont;
    qreal m_cellWidth = 8;
    int m_lineHeight = 15;
    int m_ascent = 12;
};
