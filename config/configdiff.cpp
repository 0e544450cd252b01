// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdiff.h"

#include "config/configfields.h"
#include "config/configstring.h"
#include "config/visibletext.h"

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

QList<SettingDifference> compareConfigStrings(QByteArrayView a, QByteArrayView b)
{
    if (a == b)
        return {};
    QList<SettingDifference> differences;
    try {
        differences = compareConfigs(parseConfigString(a), parseConfigString(b));
    } catch (const ConversionError &) {
        differences.clear();
    }
    if (differences.isEmpty())
        differences.append({QString(), QStringLiteral("Texto"), visibleText(a), visibleText(b)});
    return differences;
}

QStringList differenceLines(QByteArrayView a, QByteArrayView b, const QString &nameA, const QString &nameB)
{
    QStringList lines;
    for (const SettingDifference &d : compareConfigStrings(a, b))
        lines << d.label + QStringLiteral(": ") + nameA + QLatin1Char(' ') + d.valueA + QStringLiteral(", ") + nameB
                + QLatin1Char(' ') + d.valueB;
    return lines;
}
