// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1.h"

#include "ui_form1.h"

#include "app/accessibility.h"
#include "app/centering.h"
#include "app/designfont.h"

#include <QScreen>

#include <algorithm>

TForm1::TForm1(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    installAccessibleLists();
    ui->setupUi(this);
    useDesignFont(this);
    m_larguraDesenho = width();
    m_listaDesenho = ui->portas->geometry();
    m_botaoDesenho = ui->Button1->pos();
    // Tool-window border, sizeable, with the system menu and minimise.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Nothing in the window may throw; no guard needed.
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

TForm1::~TForm1() = default;

const QComboBox *TForm1::portas() const
{
    return ui->portas;
}

void TForm1::preencherPortas(const QStringList &portas, const PortDescriber &descrever)
{
    ui->portas->clear();
    for (const QString &porta : portas)
        ui->portas->addItem(portChooserEntry(porta, descrever ? descrever(porta) : PortDetails{}), porta);
    ui->portas->setCurrentIndex(-1);
}

void TForm1::Button1Click()
{
    // The entry shows what the system knows of the port; its data is the name.
    const QString porta = ui->portas->currentData().toString();
    if (ui->portas->currentIndex() >= 0 && !porta.isEmpty())
        Q_EMIT portaEscolhida(porta);
    close();
}

// The design's width is the least; longer entries widen the list, and the
// button and the window move out with it, up to the screen's width.
void TForm1::ajustarLargura()
{
    const int folga = m_larguraDesenho - m_listaDesenho.width();
    int largura = std::max(m_listaDesenho.width(), ui->portas->sizeHint().width());
    if (const QScreen *tela = screen())
        largura = std::min(largura, tela->availableGeometry().width() - folga - 32);
    largura = std::max(largura, m_listaDesenho.width());
    const int extra = largura - m_listaDesenho.width();
    ui->portas->resize(largura, m_listaDesenho.height());
    ui->Button1->move(m_botaoDesenho + QPoint(extra, 0));
    resize(m_larguraDesenho + extra, height());
}

void TForm1::showEvent(QShowEvent *event)
{
    ajustarLargura();
    centerOverMainWindow(this);
    QDialog::showEvent(event);
}
