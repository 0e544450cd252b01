// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/sitehistory.h"

#include <QCoreApplication>
#include <QString>

// What both front ends say about a site of the book.
class SiteWords
{
    Q_DECLARE_TR_FUNCTIONS(SiteWords)

public:
    // The site's state, as the window's list and zunro-cli's table show it.
    static QString state(SiteState state);
    // The same, untranslated: the value that zunro-cli's --json gives,
    // which does not change with the language.
    static QString stateKey(SiteState state);
};
