// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A spin button bound to a read-only edit that shows its position: the pair
// holds one numeric setting. Unlike QSpinBox it does not clamp on write, so a
// value out of range that a configuration string brings in is shown as it is
// until the next read brings it into range.
class SpinButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ storedPosition WRITE writePosition)
    // objectName of the sibling edit; resolved lazily, as setupUi creates
    // widgets in an order of its own.
    Q_PROPERTY(QString associate READ associateName WRITE setAssociateName)

public:
    explicit SpinButton(QWidget *parent = nullptr);

    int minimum() const { return m_minimum; }
    void setMinimum(int value) { m_minimum = value; }
    int maximum() const { return m_maximum; }
    void setMaximum(int value) { m_maximum = value; }
    QString associateName() const { return m_associateName; }
    void setAssociateName(const QString &name);

    // The position as last stored, without looking at the edit.
    int storedPosition() const { return m_position; }

    // Reads the setting: when the edit's text, trimmed of blanks and control
    // characters, is a run of decimal digits, its value clamped into range
    // becomes the position (and is shown if it changed). Any other text leaves
    // the stored position as it is.
    int readPosition();
    // What readPosition() would give, without storing or showing it.
    int positionAsRead() const;

    // Writes the setting without clamping; the edit shows the value when it
    // differs from the position.
    void writePosition(int value);

    // Steps of the arrows, the Up and Down keys (1), Page Up and Page Down
    // (kPageStep; with Shift kBigPageStep where the range is wider than that)
    // or the mouse wheel (1 a notch, only while the edit has the focus);
    // stops at the bounds. Home and End go to the minimum and the maximum.
    void stepBy(int steps);
    static constexpr int kPageStep = 10;
    static constexpr int kBigPageStep = 100;

    QLineEdit *associate();
    // The spin button among the edit's siblings that the edit is bound to.
    static SpinButton *boundTo(const QLineEdit *edit);
    // Binds the edit now; false when no sibling edit has that name. A design
    // error, which the window that holds the spin button reports at once.
    bool bindAssociate() { return associate() != nullptr; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void display(int value);
    int bigPageStep() const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    int m_wheelRemainder = 0;
    QString m_associateName;
    QPointer<QLineEdit> m_associate;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
};

// Binds every spin button among window's children to its edit; a spin
// button whose edit is misnamed in the design stops the program at once.
void bindSpinButtons(QWidget *window);
