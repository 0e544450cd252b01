#include "app/form1.h"

#include "ui_form1.h"

#include "app/centrar.h"

TForm1::TForm1(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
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

void TForm1::preencherPortas(const QStringList &portas)
{
    ui->portas->clear();
    ui->portas->addItems(portas);
    ui->portas->setCurrentIndex(-1);
}

void TForm1::Button1Click()
{
    if (!ui->portas->currentText().isEmpty())
        Q_EMIT portaEscolhida(ui->portas->currentText());
    close();
}

void TForm1::showEvent(QShowEvent *event)
{
    centrarSobreJanelaPrincipal(this);
    QDialog::showEvent(event);
}
