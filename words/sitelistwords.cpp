// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/sitelistwords.h"

#include "link/boardsession.h"

#include <QCoreApplication>

// Words a refused bound with its value, limits and default, and passes on the error's own reason
// for any other kind, telling them apart by the error's dynamic type.
QString siteListErrorWords(const SiteListError &error)
{
    const auto *bound = dynamic_cast<const SiteBoundError *>(&error);
    if (!bound)
        return error.reason();
    return QCoreApplication::translate("SiteListWords",
                                       "o prazo \"%1\" deve ser um número inteiro de segundos de %2 a %3 (sem "
                                       "\"prazo=\", vale o padrão de %4).")
        .arg(bound->value())
        .arg(MinOpeningBound.count())
        .arg(MaxOpeningBound.count())
        .arg(std::chrono::duration_cast<std::chrono::seconds>(BoardSession::OpenTimeout).count());
}
