// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdiff.h"

#include "config/configfields.h"
#include "config/configstring.h"
#include "config/visibletext.h"

// Compares settings by the bytes they would put into the string, and strings first by their raw
// bytes. The string overloads lead into one another: each decodes the side that is still raw and
// passes it on, until two BoardDumps meet and their settings are compared. A side that does not
// decode ends the chain with a single text difference. The line functions only format what the
// overload matching their arguments returns.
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

namespace {

SettingDifference textDifference(QByteArrayView a, QByteArrayView b)
{
    return {QString(), QStringLiteral("Texto"), visibleText(a), visibleText(b)};
}

QStringList linesOf(const QList<SettingDifference> &differences, const QString &nameA, const QString &nameB)
{
    QStringList lines;
    for (const SettingDifference &d : differences)
        lines << d.label + QStringLiteral(": ") + nameA + QLatin1Char(' ') + d.valueA + QStringLiteral(", ") + nameB
                + QLatin1Char(' ') + d.valueB;
    return lines;
}

} // namespace

QList<SettingDifference> compareConfigStrings(const BoardDump &a, const BoardDump &b)
{
    if (a.bytes == b.bytes)
        return {};
    QList<SettingDifference> differences = compareConfigs(a.config, b.config);
    // The bytes are known to differ here, so an empty list must not be returned: it would read as
    // equal. A flag byte of "2" against "0" comes this way, as both decode as off.
    if (differences.isEmpty())
        differences.append(textDifference(a.bytes, b.bytes));
    return differences;
}

QList<SettingDifference> compareConfigStrings(QByteArrayView a, const BoardDump &b)
{
    if (a == b.bytes)
        return {};
    try {
        // Both sides are decoded now, so this picks the BoardDump overload and does not recurse.
        return compareConfigStrings(BoardDump{a.toByteArray(), parseConfigString(a)}, b);
    } catch (const ConversionError &) {
        return {textDifference(a, b.bytes)};
    }
}

QList<SettingDifference> compareConfigStrings(QByteArrayView a, QByteArrayView b)
{
    if (a == b)
        return {};
    try {
        // Here b is decoded first; a failure of a is caught inside the overload called, so it
        // still gives one text difference. When b fails, a is not decoded at all.
        return compareConfigStrings(a, BoardDump{b.toByteArray(), parseConfigString(b)});
    } catch (const ConversionError &) {
        return {textDifference(a, b)};
    }
}

QStringList differenceLines(QByteArrayView a, QByteArrayView b, const QString &nameA, const QString &nameB)
{
    return linesOf(compareConfigStrings(a, b), nameA, nameB);
}

QStringList differenceLines(const BoardDump &a, const BoardDump &b, const QString &nameA, const QString &nameB)
{
    return linesOf(compareConfigStrings(a, b), nameA, nameB);
}

QStringList differenceLines(QByteArrayView a, const BoardDump &b, const QString &nameA, const QString &nameB)
{
    return linesOf(compareConfigStrings(a, b), nameA, nameB);
}
