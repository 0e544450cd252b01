// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that the keyboard can reach (its focus policy says whether Tab
// stops on it) draws the focus frame that QLabel leaves out, so that a
// keyboard user sees where the focus is.
class FocusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FocusLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label or picture that reports clicks, and, when it takes the keyboard
// focus, Return, Enter and Space as clicks too. A screen reader meets it as
// a button, or as a link when `link` is set, that it can press.
class ClickableLabel : public FocusLabel
{
    Q_OBJECT
    Q_PROPERTY(bool link READ isLink WRITE setLink)

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

    bool isLink() const { return m_link; }
    void setLink(bool link) { m_link = link; }

    // What a click does, for the keys and for assistive technology.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_link = false;
};
