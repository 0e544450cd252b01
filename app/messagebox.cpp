// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messagebox.h"

#include "config/appidentity.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, AppIdentity::title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Without this, Qt's automatic detection could render a text holding HTML tags as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool Perguntar(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, AppIdentity::title(), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("Message", "Sim"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("Message", "Não"));
    // Return pressed at once, Escape or closing the box answers No, so true needs a deliberate
    // Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool Escolher(const QString &text, const QString &first, const QString &second)
{
    QMessageBox box(QMessageBox::NoIcon, AppIdentity::title(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton *firstButton = box.addButton(first, QMessageBox::AcceptRole);
    box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(firstButton);
    // Escape or closing the box counts as the first choice and returns true; otherwise Qt would
    // take the second, the only RejectRole button.
    box.setEscapeButton(firstButton);
    box.exec();
    // With custom buttons exec() returns an opaque value, so the clicked button is compared.
    return box.clickedButton() == firstButton;
}
