// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Closes the modal windows that a handler opens, so that a test can run the
// handler as a user would. Each modal window it meets is handed to the
// action (by default a message box is answered with its default button and
// any other dialog is rejected); the texts of message boxes are recorded.
class ModalCatcher : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(QWidget *modal)>;

    explicit ModalCatcher(Action action = {});

    // Texts of the message boxes met so far, in order.
    QStringList texts() const { return m_texts; }
    // Object names or classes of every modal window met, in order.
    QStringList windows() const { return m_windows; }
    int count() const { return m_windows.size(); }

    static void answer(QWidget *modal);

private:
    void poll();

    Action m_action;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    QStringList m_texts;
    QStringList m_windows;
};
