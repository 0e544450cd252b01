// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/errorreport.h"

#include "config/appidentity.h"
#include "words/configwords.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>
#include <exception>

namespace ErrorReport {

// Keeps exceptions from leaving the handler. After the user chooses to go on, run() returns
// normally, so the caller cannot tell that the handler stopped halfway.
void run(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const ConversionError &e) {
        // Clauses are tried in order, so this one stands ahead of the general ones to give
        // conversion errors their own wording.
        show(ConfigWords::conversion(e));
    } catch (const std::exception &e) {
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        show(QCoreApplication::translate("ErrorReport", "Erro desconhecido."));
    }
}

void show(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, AppIdentity::title(), message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("errorReport"));
    // Without this, Qt guesses the format, and a message holding tags could be drawn as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(
        QCoreApplication::translate("ErrorReport", "Clique em OK para continuar ou em Encerrar para fechar o programa."));
    QPushButton *goOn = box.addButton(QMessageBox::Ok);
    QPushButton *end = box.addButton(QCoreApplication::translate("ErrorReport", "Encerrar"), QMessageBox::DestructiveRole);
    end->setObjectName(QStringLiteral("encerrar"));
    box.setDefaultButton(goOn);
    // Escape or closing the box counts as going on; only a click on the other button ends the
    // program.
    box.setEscapeButton(goOn);
    box.exec();
    if (box.clickedButton() == end) {
        // At once: no handler may run after this. The system closes the
        // serial port with the process.
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace ErrorReport
