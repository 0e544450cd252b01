// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/portlisting.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <memory>

class QComboBox;
namespace Ui {
class TForm1;
}

// The port chooser, shown when the system lists more than one serial port.
// Enter presses "OK"; Esc or the title-bar close button is the way out
// without choosing.
class TForm1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Lists the ports, in their order, with none selected. Each entry shows
    // what the describer knows of its port; its data is the plain name.
    void preencherPortas(const QStringList &portas, const PortDescriber &descrever = {});
    const QComboBox *portas() const;

    // "OK": hands on the selected port, if any, then closes the chooser.
    void Button1Click();

Q_SIGNALS:
    void portaEscolhida(const QString &porta);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ajustarLargura();

    std::unique_ptr<Ui::TForm1> ui;
    int m_larguraDesenho = 0;
    QRect m_listaDesenho;
    QPoint m_botaoDesenho;
};
