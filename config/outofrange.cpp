// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/outofrange.h"

#include "config/configfields.h"
#include "config/visibletext.h"

namespace {

// Words the difference between a record as it was decoded and what the controls kept of it.
// valuesOutOfRange() walks the field table, skips the settings whose decoded value is in range,
// and writes a line for the others by kind; listLine() handles lists, where the kept value is an
// index into the field's items.
QString listLine(const ConfigField &field, int decoded, const ConfigPlaca &held)
{
    const int kept = fieldValue<int>(held, field);
    const QString start = QStringLiteral("%1: %2 não existe; ").arg(field.label).arg(decoded);
    // The index is checked before it is used: with three items, 0 to 2 name one, while -1 or 3
    // goes on to the wording without a selection.
    if (kept >= 0 && kept < qsizetype(field.items.size()))
        return start + QStringLiteral("continua ") + field.items[kept].toString();
    // -1 clears the selection, and a list without one builds as -1.
    const QString rest = decoded == kept ? QStringLiteral("a lista fica sem seleção")
                                         : QStringLiteral("a lista continua sem seleção");
    // With -1 kept, a decoded -1 says the list ends up without a selection, and a decoded 9 says
    // it remains without one.
    return start + rest + QStringLiteral(" e será gravado %1").arg(kept);
}

} // namespace

QStringList valuesOutOfRange(const ConfigPlaca &decoded, const ConfigPlaca &held)
{
    QStringList lines;
    for (const ConfigField &field : configFields) {
        // Only the decoded value decides whether there is a line; held just supplies what will be
        // saved.
        if (valueInRange(field, decoded))
            continue;
        switch (field.kind) {
        case ConfigKind::Number:
            lines << QStringLiteral("%1: %2 está fora de %3 a %4; será gravado %5")
                         .arg(field.label)
                         .arg(fieldValue<int>(decoded, field))
                         .arg(field.minimum)
                         .arg(field.maximum)
                         .arg(fieldValue<int>(held, field));
            break;
        case ConfigKind::List:
            lines << listLine(field, fieldValue<int>(decoded, field), held);
            break;
        case ConfigKind::Digits:
            // For digits the field's maximum is a count of digits, not a largest value.
            lines << QStringLiteral("%1: \"%2\" não é um número de até %3 algarismos; será gravado \"%4\"")
                         .arg(field.label, visibleText(fieldValue<QByteArray>(decoded, field)))
                         .arg(field.maximum)
                         .arg(visibleText(fieldValue<QByteArray>(held, field)));
            break;
        case ConfigKind::Text:
        case ConfigKind::Flag:
            break;
        }
    }
    return lines;
}
