// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QList>
#include <QString>

// One setting in which two records differ, with the texts to show: the
// field's member name, its label, and each record's value as valueText()
// gives it.
struct SettingDifference
{
    QString field;
    QString label;
    QString valueA;
    QString valueB;

    friend bool operator==(const SettingDifference &, const SettingDifference &) = default;
};

// The settings in which a and b differ, in string order. Two values differ
// when they would put different bytes into the configuration string, so
// "n0call" and "N0CALL", or a tolerance of "0500" and "500", are the same
// setting on the board.
QList<SettingDifference> compareConfigs(const ConfigPlaca &a, const ConfigPlaca &b);
