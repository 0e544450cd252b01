// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/numberaccessible.h"

#include "app/accessibletext.h"
#include "app/spinbutton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>

namespace {

// Presents a line edit and its spin button to assistive tools as one control. Qt asks
// numberFactory() for an interface, and only an edit with a bound SpinButton gets this one. Text
// and cursor come from the edit, while the range and the writing of values go through the button.
class NumberFieldAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public ShownTextInterface
{
public:
    explicit NumberFieldAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::SpinBox)
    {
    }

    QLineEdit *edit() const { return static_cast<QLineEdit *>(object()); }
    // Looked up at each call and not kept, so every caller must cope with null when no button is
    // bound.
    SpinButton *spin() const { return SpinButton::boundTo(edit()); }

    // Each cast to the exact base comes before the conversion to void*: the bases lie at different
    // addresses inside the object, and a plain this would give Qt a wrong pointer.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The edit takes no typing, but the keys change the number: not read-only.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = false;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    // The number as shown, which may lie out of range until the next read.
    QVariant currentValue() const override
    {
        // Text that is no whole number, such as an empty field, falls back to the button's stored
        // position; without a button the value is an invalid QVariant.
        bool ok = false;
        const int shown = edit()->text().trimmed().toInt(&ok);
        if (ok)
            return shown;
        const SpinButton *button = spin();
        return button ? QVariant(button->storedPosition()) : QVariant();
    }
    void setCurrentValue(const QVariant &value) override
    {
        // Brought into range first: with limits 0 to 59, a request for 75 writes 59. A value that
        // does not convert counts as 0 before the clamp.
        if (SpinButton *button = spin())
            button->writePosition(std::clamp(value.toInt(), button->minimum(), button->maximum()));
    }
    QVariant maximumValue() const override
    {
        const SpinButton *button = spin();
        return button ? QVariant(button->maximum()) : QVariant();
    }
    QVariant minimumValue() const override
    {
        const SpinButton *button = spin();
        return button ? QVariant(button->minimum()) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

    QString shownText() const override { return edit()->text(); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
};

QAccessibleInterface *numberFactory(const QString &className, QObject *object)
{
    // Qt offers an object under its own class name and then those of its base classes, so classes
    // derived from QLineEdit can arrive here too. The name check is what makes the cast below
    // valid.
    if (className != QLatin1String("QLineEdit") || !object || !object->isWidgetType())
        return nullptr;
    auto *edit = static_cast<QLineEdit *>(object);
    // Null passes the object on to Qt's usual handling.
    return SpinButton::boundTo(edit) ? new NumberFieldAccessible(edit) : nullptr;
}

} // namespace

void installAccessibleNumbers()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(numberFactory);
}
