/*
 * Shows the text literally, never as markup, in an OK box that blocks until dismissed.
 */
#include "app/mensagem.h"

#include "app/programa.h"

#include <QApplication>
#include <QMessageBox>

void ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, Programa::titulo(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
