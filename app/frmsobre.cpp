// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmsobre.h"

#include "ui_frmsobre.h"

#include "app/centering.h"
#include "app/designfont.h"
#include "app/programa.h"
#include "app/versao.h"

#include <QStringList>
#include <QUrl>

TfrmSobre::TfrmSobre(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSobre>())
{
    ui->setupUi(this);
    useDesignFont(this);
    // Tool-window border of fixed size: a narrow title bar with close only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->Label2->setText(creditos());
    ui->Label3->setText(tr("Versão %1").arg(Programa::versao()));
    // A screen reader reads a window's longer lines as it opens but skips
    // one of two words; the description is read with them.
    setAccessibleDescription(ui->Label3->text());
}

TfrmSobre::~TfrmSobre() = default;

QString TfrmSobre::creditos()
{
    using namespace Programa;
    const QString site = QUrl(siteFabricante()).host().toUpper();
    return QStringList{
        tr("Placa Controladora Modelo %1").arg(modeloPlaca()),
        tr("desenvolvida por %1").arg(projetista()),
        tr("de %1, indicativo radioamador").arg(cidadeProjetista()),
        tr("%1. Para mais informações ou contato").arg(indicativoProjetista()),
        tr("acesse o website %1").arg(site),
        QString(),
        emailProjetista().toUpper(),
        telefoneProjetista(),
        QString(),
        tr("DEUS SEJA LOUVADO!"),
    }.join(QLatin1Char('\n'));
}

void TfrmSobre::showEvent(QShowEvent *event)
{
    centerOverMainWindow(this);
    QDialog::showEvent(event);
}
