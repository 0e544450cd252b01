// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/modalcatcher.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

ModalCatcher::ModalCatcher(Action action)
    : m_action(std::move(action))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalCatcher::poll);
    m_timer.start();
}

void ModalCatcher::answer(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        QAbstractButton *button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
        button->click();
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        dialog->reject();
    }
}

void ModalCatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == m_current)
        return;
    m_current = modal;
    m_windows << (modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                : modal->objectName());
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        m_texts << box->text();
    // Answer from the event loop, not from inside the poll; not at all once
    // the window or this catcher is gone (a window outlives the catcher
    // that met it when it is shown again later).
    QTimer::singleShot(0, this, [this, modal = QPointer<QWidget>(modal)] {
        if (!modal)
            return;
        if (m_action)
            m_action(modal);
        else
            answer(modal);
        // Windows are reused: the next showing of this one counts anew.
        if (!modal->isVisible())
            m_current = nullptr;
    });
}
