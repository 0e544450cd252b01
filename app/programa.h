// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the program tells about itself and its maker, kept in one place.
namespace Programa {

// The maker's site, opened by the web link; the link's caption is its host
// name in capitals.
inline QString siteFabricante() { return QStringLiteral("http://www.zunro.example/"); }

// The credits of the About window. Placeholders that name no real person.
inline QString modeloPlaca() { return QStringLiteral("NORVEK"); }
inline QString projetista() { return QStringLiteral("Fulano de Tal"); }
inline QString cidadeProjetista() { return QStringLiteral("Cidade Exemplo/SP"); }
inline QString indicativoProjetista() { return QStringLiteral("Q0ZUN"); }
inline QString emailProjetista() { return QStringLiteral("contato@zunro.example"); }
inline QString telefoneProjetista() { return QStringLiteral("+55 (00) 0000-0000"); }

} // namespace Programa
