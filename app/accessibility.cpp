// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"

#include "app/accessibletext.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace {

// Qt's own list interface is not public; this one keeps what it offers (the
// item view and the line as children, opening the list as an action) and
// changes the name.
//
// A list that is not editable also answers the text interface with its
// chosen item, all of it selected, as the item is in the list: Qt 6.4 hands
// AT-SPI neither the list's selection nor any value for it, so a screen
// reader found no value to say after the label. Each new choice is told as
// that text inserted; a screen reader says inserted text that is selected
// whatever key, wheel or program made it. The old text is not told as
// removed, as that would be read as "selection deleted".
class ListAccessible : public QAccessibleWidget, public ShownTextInterface
{
public:
    explicit ListAccessible(QComboBox *list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
        QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] {
            if (list->isEditable() || list->currentText().isEmpty())
                return;
            QAccessibleTextInsertEvent event(list, 0, list->currentText());
            QAccessible::updateAccessibility(&event);
        });
    }

    QComboBox *list() const { return static_cast<QComboBox *>(object()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface && !list()->isEditable())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString shownText() const override { return list()->isEditable() ? QString() : list()->currentText(); }
    int selectionCount() const override { return shownText().isEmpty() ? 0 : 1; }
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = index == 0 ? characterCount() : 0;
    }
    int cursorPosition() const override { return characterCount(); }

    int childCount() const override { return list()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QLineEdit *line = list()->lineEdit();
        if (line && line->isVisible() && line->rect().contains(line->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return name();
        case QAccessible::Value:
            return list()->isEditable() ? list()->lineEdit()->text() : list()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }

    QString localizedActionDescription(const QString &actionName) const override
    {
        if (actionName == showMenuAction() || actionName == pressAction())
            return QCoreApplication::translate("AccessibleList", "Abre a lista");
        return QAccessibleWidget::localizedActionDescription(actionName);
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    // The accessible name, the buddy's text or the group's title; the item
    // where the list has none of them.
    QString name() const
    {
        const QString label = QAccessibleWidget::text(QAccessible::Name).trimmed();
        if (label.isEmpty() && !list()->isEditable())
            return list()->currentText();
        return label;
    }
};

QAccessibleInterface *listFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new ListAccessible(static_cast<QComboBox *>(object));
    return nullptr;
}

class FocusLender : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusOut:
            // Qt has handed the focus on because the button was disabled.
            if (!button->isEnabled())
                m_lentTo = QApplication::focusWidget();
            break;
        case QEvent::EnabledChange:
            if (!button->isEnabled())
                break;
            if (m_lentTo && QApplication::focusWidget() == m_lentTo && button->isVisible())
                button->setFocus(Qt::OtherFocusReason);
            m_lentTo.clear();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_lentTo;
};

} // namespace

void installAccessibleLists()
{
    static const bool installed = [] {
        QAccessible::installFactory(listFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void labelFileDialogLists(QFileDialog *dialog)
{
    // The names of the parts of Qt's dialog, which its design gives them.
    const std::pair<const char *, const char *> pairs[] = {{"lookInLabel", "lookInCombo"},
                                                           {"fileTypeLabel", "fileTypeCombo"}};
    for (const auto &[labelName, listName] : pairs) {
        auto *label = dialog->findChild<QLabel *>(QLatin1String(labelName));
        auto *list = dialog->findChild<QComboBox *>(QLatin1String(listName));
        if (label && list && !label->buddy())
            label->setBuddy(list);
    }
}

void takeFocusBackWhenEnabled(QWidget *button)
{
    button->installEventFilter(new FocusLender(button));
}
