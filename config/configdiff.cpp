// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdiff.h"

#include "config/configfields.h"

QList<SettingDifference> compareConfigs(const ConfigPlaca &a, const ConfigPlaca &b)
{
    QList<SettingDifference> differences;
    for (const ConfigField &field : configFields) {
        if (buildConfigField(field, a) == buildConfigField(field, b))
            continue;
        differences.append({field.name.toString(), field.label.toString(), valueText(field, a), valueText(field, b)});
    }
    return differences;
}
