// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configfields.h"

#include "config/textrules.h"

#include <algorithm>

const ConfigField *findConfigField(QStringView name)
{
    const auto found = std::ranges::find(configFields, name, &ConfigField::name);
    return found == configFields.end() ? nullptr : &*found;
}

QString valueText(const ConfigField &field, const ConfigPlaca &config)
{
    switch (field.kind) {
    case ConfigKind::Text:
    case ConfigKind::Digits:
        return QLatin1Char('"') + fieldValue<QString>(config, field) + QLatin1Char('"');
    case ConfigKind::Number:
        return QString::number(fieldValue<int>(config, field));
    case ConfigKind::List: {
        const int index = fieldValue<int>(config, field);
        if (index == -1)
            return QStringLiteral("nenhum");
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
        const QString &text = fieldValue<QString>(config, field);
        const bool lengthFits = text.size() >= field.minimum && text.size() <= field.maximum;
        return lengthFits && (field.kind == ConfigKind::Text || text.isEmpty() || TextRules::isDecimalDigits(QStringView(text)));
    }
    case ConfigKind::Number:
    case ConfigKind::List: {
        const int value = fieldValue<int>(config, field);
        return value >= field.minimum && value <= field.maximum;
    }
    case ConfigKind::Flag:
        return true;
    }
    Q_UNREACHABLE();
    return false;
}
