// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menuaccess.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

namespace {

// An item of a menu or of the menu bar, as Qt's own item is (not public),
// with its keys in the form AT-SPI gives them.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit MenuItemAccessible(QAction *action)
        : m_action(action)
    {
    }

    // The menu or menu bar that shows the item.
    QWidget *owner() const
    {
        QWidget *bar = nullptr;
        for (QObject *o : m_action->associatedObjects()) {
            if (auto *menu = qobject_cast<QMenu *>(o))
                return menu;
            if (auto *found = qobject_cast<QMenuBar *>(o))
                bar = found;
        }
        return bar;
    }

    bool isValid() const override { return m_action && owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QWidget *w = owner();
        return w ? w->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
    }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return QString(m_action->text()).remove(QLatin1Char('&'));
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        case QAccessible::Description:
            return m_action->toolTip() == QString(m_action->text()).remove(QLatin1Char('&')) ? QString()
                                                                                             : m_action->toolTip();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        QWidget *w = owner();
        QRect at;
        if (auto *menu = qobject_cast<QMenu *>(w))
            at = menu->actionGeometry(m_action);
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            at = bar->actionGeometry(m_action);
        return w ? QRect(w->mapToGlobal(at.topLeft()), at.size()) : QRect();
    }

    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QWidget *w = owner();
        if (!w || !w->isVisible() || !m_action->isVisible())
            s.invisible = true;
        QAction *active = nullptr;
        if (auto *menu = qobject_cast<QMenu *>(w))
            active = menu->activeAction();
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            active = bar->activeAction();
        s.focusable = !m_action->isSeparator();
        s.focused = active == m_action;
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        s.hasPopup = m_action->menu() != nullptr;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (m_action->isSeparator() || !m_action->isEnabled())
            return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!actionNames().contains(name))
            return;
        QWidget *w = owner();
        if (auto *bar = qobject_cast<QMenuBar *>(w))
            bar->setActiveAction(m_action);
        else if (auto *menu = qobject_cast<QMenu *>(w); menu && m_action->menu())
            menu->setActiveAction(m_action);
        else
            m_action->trigger();
    }
    // AT-SPI's form: the letter, the keys that reach the item through the
    // menus, then the shortcut from anywhere.
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (!actionNames().contains(name))
            return {};
        const QString shortcut = text(QAccessible::Accelerator);
        const QKeySequence letter = QKeySequence::mnemonic(m_action->text());
        if (shortcut.isEmpty() && letter.isEmpty())
            return {};
        return {letter.toString(QKeySequence::NativeText), QString(), shortcut};
    }

private:
    QPointer<QAction> m_action;
};

// An item of the bar itself ("Sobre") chosen from the keyboard would run its
// dialog while the bar still holds the keys; Qt then forgets where they were
// and leaves them on the bar, which a screen reader hears as the window's
// first control. As a menu's items do, the bar lets go of the keys first
// (Escape gives them back where they were), then the item runs.
class BarItemKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *bar = static_cast<QMenuBar *>(watched);
        QAction *item = bar->activeAction();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) || !item || item->menu()
            || !item->isEnabled())
            return false;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
        item->trigger();
        return true;
    }
};

QAccessibleInterface *menuItemFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QAction") && object)
        return new MenuItemAccessible(static_cast<QAction *>(object));
    return nullptr;
}

} // namespace

void installAccessibleMenuItems()
{
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(menuItemFactory);
}

void openMenuBarOnF10(QMenuBar *bar)
{
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        QAction *first = nullptr;
        for (QAction *action : bar->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                first = action;
                break;
            }
        }
        if (!first || !first->menu())
            return;
        // Qt hands the keyboard to the bar (arrows, Return on an item of the
        // bar itself, Escape back to where the keys were) only after Alt, or
        // after Escape in a menu that the bar opened: the menu is opened,
        // closed with Escape, and opened again.
        bar->setActiveAction(first);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(first->menu(), &escape);
        bar->setActiveAction(first);
    });
    bar->installEventFilter(new BarItemKeys(bar));
}
