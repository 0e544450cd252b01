// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/spinbutton.h"

#include "app/numberaccessible.h"
#include "config/textrules.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

// Value of a run of digits clamped into [low, high], however many digits.
int clampedValue(QStringView digits, int low, int high)
{
    qint64 value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > high)
            return high;
    }
    return int(std::clamp<qint64>(value, low, high));
}

QToolButton *arrowButton(QWidget *parent, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent)
    , m_up(arrowButton(this, Qt::UpArrow))
    , m_down(arrowButton(this, Qt::DownArrow))
{
    installAccessibleNumbers();
    m_up->setAccessibleName(tr("Aumentar"));
    m_down->setAccessibleName(tr("Diminuir"));
    m_up->installEventFilter(this);
    m_down->installEventFilter(this);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void SpinButton::setAssociateName(const QString &name)
{
    m_associateName = name;
    m_associate.clear();
}

QLineEdit *SpinButton::associate()
{
    if (!m_associate && parentWidget() && !m_associateName.isEmpty()) {
        m_associate = parentWidget()->findChild<QLineEdit *>(m_associateName, Qt::FindDirectChildrenOnly);
        if (m_associate) {
            m_associate->installEventFilter(this);
            // A screen reader that was already listening while the design
            // was built may have been handed the edit as plain text.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_associate);
            if (iface && iface->role() != QAccessible::SpinBox)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        }
    }
    return m_associate;
}

SpinButton *SpinButton::boundTo(const QLineEdit *edit)
{
    if (!edit || !edit->parentWidget())
        return nullptr;
    for (SpinButton *spin : edit->parentWidget()->findChildren<SpinButton *>(Qt::FindDirectChildrenOnly)) {
        if (spin->m_associate == edit)
            return spin;
    }
    return nullptr;
}

int SpinButton::readPosition()
{
    associate();
    const int value = positionAsRead();
    if (value != m_position) {
        m_position = value;
        display(value);
    }
    return m_position;
}

int SpinButton::positionAsRead() const
{
    if (!m_associate)
        return m_position;
    const QString shown = m_associate->text();
    const QStringView text = TextRules::trimmedBlanksAndControls(QStringView(shown));
    if (!TextRules::isDecimalDigits(text))
        return m_position;
    return clampedValue(text, m_minimum, m_maximum);
}

void SpinButton::writePosition(int value)
{
    if (value == m_position)
        return;
    m_position = value;
    display(value);
}

void SpinButton::stepBy(int steps)
{
    const qint64 wanted = qint64(readPosition()) + steps;
    writePosition(int(std::clamp<qint64>(wanted, m_minimum, m_maximum)));
}

int SpinButton::bigPageStep() const
{
    return qint64(m_maximum) - m_minimum > kBigPageStep ? kBigPageStep : kPageStep;
}

void SpinButton::display(int value)
{
    QLineEdit *edit = associate();
    if (!edit)
        return;
    edit->setText(QString::number(value));
    // What a screen reader says as the number moves, by key, wheel or program.
    QAccessibleValueChangeEvent event(edit, value);
    QAccessible::updateAccessibility(&event);
}

bool SpinButton::event(QEvent *event)
{
    // Bind before the user can reach the edit with the keyboard.
    if (event->type() == QEvent::Polish)
        associate();
    return QWidget::event(event);
}

bool SpinButton::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the edit may be mid-destruction when other events come.
    if (event->type() == QEvent::KeyPress && watched == m_associate) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift with Home or End selects the edit's text, as in any edit.
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        const int page = (key->modifiers() & Qt::ShiftModifier) ? bigPageStep() : kPageStep;
        switch (key->key()) {
        case Qt::Key_Up:
            stepBy(1);
            return true;
        case Qt::Key_Down:
            stepBy(-1);
            return true;
        case Qt::Key_PageUp:
            stepBy(page);
            return true;
        case Qt::Key_PageDown:
            stepBy(-page);
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!plain)
                break;
            writePosition(key->key() == Qt::Key_Home ? m_minimum : m_maximum);
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::Wheel && (watched == m_associate || watched == m_up || watched == m_down)) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Over the edit or the arrows (through the filter, as Qt does not pass on
// wheel events that it did not get from the system) or the spin button
// itself, while the edit has the focus: one step per notch. Touchpads send notches in parts, which
// add up until they make a whole one.
void SpinButton::wheelEvent(QWheelEvent *event)
{
    // Only the setting the user has chosen takes the wheel; otherwise it goes
    // on to the parent, as the pointer may just rest here while scrolling.
    if (!m_associate || !m_associate->hasFocus()) {
        m_wheelRemainder = 0;
        event->ignore();
        return;
    }
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        stepBy(steps);
    event->accept();
}

void SpinButton::resizeEvent(QResizeEvent *)
{
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

void bindSpinButtons(QWidget *window)
{
    for (SpinButton *spin : window->findChildren<SpinButton *>()) {
        if (!spin->bindAssociate())
            qFatal("%s: no edit named \"%s\" beside it", qPrintable(spin->objectName()),
                   qPrintable(spin->associateName()));
    }
}
