// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label or picture that reports clicks, and, when it takes the keyboard
// focus, Return, Enter and Space as clicks too.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
