// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/writewords.h"

// Holds the shared sentences about writing to the board; those ending in a colon expect the caller
// to add the string or the cause.
QString WriteWords::unsendableCallsign(const QString &callsign, const QStringList &characters)
{
    // The characters "#" and "&" would be listed as "#, &".
    return tr("O indicativo \"%1\" tem caracteres que o beacon CW não transmite: %2.")
        .arg(callsign, characters.join(QStringLiteral(", ")));
}

QString WriteWords::sent()
{
    return tr("Configuração enviada com sucesso para a placa controladora!");
}

QString WriteWords::badString()
{
    return tr("Erro na formulação da String de Configuração:");
}

QString WriteWords::unreadableDump()
{
    return tr("A placa enviou uma configuração que não pôde ser lida:");
}
