// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configstring.h"

#include <QCoreApplication>
#include <QString>

// What both front ends say about what config/ reports.
class ConfigWords
{
    Q_DECLARE_TR_FUNCTIONS(ConfigWords)

public:
    // A configuration string that does not decode: the field's characters,
    // shown visibly (a NUL would end the text, an escape would reach the
    // terminal that prints it), in the design's own words.
    static QString conversion(const ConversionError &error);
};
