// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfields.h"

#include "config/textrules.h"
#include "config/visibletext.h"

#include <algorithm>

// Finds settings in the configFields table and reads them through it. The field's kind picks the
// type asked of fieldValue(), so kind and member type must agree in the table or std::get throws.
// A new ConfigKind needs a case in both switches below.
const ConfigField *findConfigField(QStringView name)
{
    const auto found = std::ranges::find(configFields, name, &ConfigField::name);
    // The pointer leads into the constant table, so it stays valid and nobody frees it.
    return found == configFields.end() ? nullptr : &*found;
}

QString valueText(const ConfigField &field, const ConfigPlaca &config)
{
    switch (field.kind) {
    case ConfigKind::Text:
    case ConfigKind::Digits:
        return QLatin1Char('"') + visibleText(fieldValue<QByteArray>(config, field)) + QLatin1Char('"');
    case ConfigKind::Number:
        return QString::number(fieldValue<int>(config, field));
    case ConfigKind::List: {
        const int index = fieldValue<int>(config, field);
        if (index == -1)
            return QStringLiteral("nenhum");
        // With the three cosRx items, 2 gives the VOX text and 3 gives "3".
        if (index >= 0 && index < qsizetype(field.items.size()))
            return field.items[index].toString();
        return QString::number(index);
    }
    case ConfigKind::Flag:
        return fieldValue<bool>(config, field) ? QStringLiteral("sim") : QStringLiteral("não");
    }
    Q_UNREACHABLE();
    return {};
}

bool valueInRange(const ConfigField &field, const ConfigPlaca &config)
{
    switch (field.kind) {
    case ConfigKind::Text:
    case ConfigKind::Digits: {
        // The range counts characters as typed; a byte that is no UTF-8
        // counts as one.
        const QByteArray &bytes = fieldValue<QByteArray>(config, field);
        // The length is in UTF-16 units, not bytes: "ção" is five bytes but counts as 3.
        const qsizetype length = QString::fromUtf8(bytes).size();
        const bool lengthFits = length >= field.minimum && length <= field.maximum;
        // Empty digits skip the digit check and pass on length alone, as the minimum of 0 for
        // tolerancia and senha allows.
        return lengthFits
            && (field.kind == ConfigKind::Text || bytes.isEmpty() || TextRules::isDecimalDigits(QByteArrayView(bytes)));
    }
    case ConfigKind::Number:
    case ConfigKind::List: {
        const int value = fieldValue<int>(config, field);
        // The lists in the table start at 0, so -1, which valueText() shows as "nenhum", is out of
        // range.
        return value >= field.minimum && value <= field.maximum;
    }
    case ConfigKind::Flag:
        return true;
    }
    Q_UNREACHABLE();
    return false;
}
