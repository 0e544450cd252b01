// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/settingvalues.h"

#include "cli/exitcode.h"
#include "config/configdiff.h"
#include "config/configfields.h"
#include "config/cwcallsign.h"
#include "config/textrules.h"
#include "config/visibletext.h"
#include "words/writewords.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

// The context of this file's words in the translations.
class SettingValues
{
    Q_DECLARE_TR_FUNCTIONS(SettingValues)
};

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString quotedBytes(QByteArrayView bytes)
{
    // Works on the raw bytes, so that those that are not UTF-8 appear as escapes; converting to
    // QString first would lose their values.
    return QLatin1Char('"') + visibleText(bytes) + QLatin1Char('"');
}

// Why a text value breaks the field's limits; nothing when it fits. A raw text
// field (the password) goes into the string unpadded, so it must fill its
// width; a callsign wider than its bytes would push every later field.
// Control characters are refused only where a person types them (typed):
// a board may hold them, and its copy must go back as it was.
std::optional<QString> textProblem(const ConfigField &f, const QByteArray &bytes, bool typed)
{
    const QString name = f.name.toString();
    const QString value = QString::fromUtf8(bytes);
    const bool raw = f.coding == ConfigCoding::RawText;
    if (f.kind == ConfigKind::Digits) {
        if (raw && (bytes.size() != f.width || !TextRules::isDecimalDigits(QByteArrayView(bytes))))
            return SettingValues::tr("%1 deve ter exatamente %2 algarismos: %3").arg(name).arg(f.width).arg(quotedBytes(bytes));
        // An empty value passes this check, leaving the field's minimum below to decide whether it
        // may be empty. Raw fields have already been held to their exact width above.
        if (!bytes.isEmpty() && !TextRules::isDecimalDigits(QByteArrayView(bytes)))
            return SettingValues::tr("%1 aceita só algarismos: %2").arg(name, quotedBytes(bytes));
    }
    // The minimum and maximum count characters of the decoded text, while the width counts UTF-8
    // bytes. Both checks are needed: "ÁÉÍ" is three characters but six bytes, so it can pass this
    // one and still not fit the width.
    if (value.size() < f.minimum || value.size() > f.maximum)
        return SettingValues::tr("%1 aceita até %2 %3: %4")
            .arg(name)
            .arg(f.maximum)
            .arg(f.kind == ConfigKind::Digits ? SettingValues::tr("algarismos") : SettingValues::tr("caracteres"))
            .arg(quotedBytes(bytes));
    if (bytes.size() > f.width)
        return SettingValues::tr("%1 ocupa mais de %2 bytes (letras acentuadas ocupam dois): %3")
            .arg(name)
            .arg(f.width)
            .arg(quotedBytes(bytes));
    if (typed) {
        for (const QChar c : value) {
            if (TextRules::isControl(c.unicode()))
                return SettingValues::tr("%1 não aceita caracteres de controle").arg(name);
        }
    }
    return std::nullopt;
}

std::optional<QString> numberProblem(const ConfigField &f, int value)
{
    // Both limits are themselves allowed values.
    if (value >= f.minimum && value <= f.maximum)
        return std::nullopt;
    return SettingValues::tr("valor fora dos limites para %1: %2 (de %3 a %4)")
        .arg(f.name.toString())
        .arg(value)
        .arg(f.minimum)
        .arg(f.maximum);
}

// Tells which type fieldValue() must be asked for: QByteArray for Text and Digits, bool for Flag
// and int for the remaining kinds. applyAssignment(), checkLimits() and settingsJson() all branch
// this way, so a new kind with another type of value needs a branch in each of them.
bool isTextKind(ConfigKind kind)
{
    return kind == ConfigKind::Text || kind == ConfigKind::Digits;
}

QString capitalised(const QString &s)
{
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

} // namespace

QStringList fieldNames()
{
    QStringList names;
    for (const ConfigField &f : configFields)
        names.append(f.name.toString());
    return names;
}

// Splits the assignment, finds the field and checks the value by its kind. Each branch writes to
// the record only after its last check, which is what keeps the record untouched when a refusal is
// thrown.
void applyAssignment(ConfigPlaca &config, const QString &assignment)
{
    const qsizetype eq = assignment.indexOf(u'=');
    // This refuses both a missing "=" (-1) and an empty name (0). Only the first "=" separates, so
    // "a=b=c" gives the name "a" and the value "b=c"; "a=" gives an empty value, which the field's
    // own checks judge.
    if (eq <= 0)
        throw usoInvalido(SettingValues::tr("Esperado campo=valor: %1.").arg(quoted(assignment)));
    const QString name = assignment.left(eq);
    const QString value = assignment.mid(eq + 1);
    const ConfigField *field = findConfigField(name);
    if (!field)
        throw usoInvalido(SettingValues::tr("Campo desconhecido: %1. Os campos são: %2.")
                              .arg(quoted(name), fieldNames().join(QStringLiteral(", "))));

    if (isTextKind(field->kind)) {
        const QByteArray bytes = value.toUtf8();
        if (const std::optional<QString> why = textProblem(*field, bytes, true))
            throw usoInvalido(capitalised(*why) + QLatin1Char('.'));
        fieldValue<QByteArray>(config, *field) = bytes;
    } else if (field->kind == ConfigKind::Flag) {
        if (value == u"1" || value == u"sim")
            fieldValue<bool>(config, *field) = true;
        else if (value == u"0" || value == u"não")
            fieldValue<bool>(config, *field) = false;
        else
            throw usoInvalido(SettingValues::tr("Valor inválido para %1: %2 (use 0, 1, sim ou não).")
                                  .arg(name, quoted(value)));
    } else {
        // Digits only: no sign, no blanks; a long run is out of range anyway.
        bool ok = TextRules::isDecimalDigits(QStringView(value)) && value.size() <= 6;
        // Six digits reach at most 999999, so the conversion cannot overflow an int. An empty
        // value ends with ok false too, since toInt() rejects it.
        const int number = ok ? value.toInt(&ok) : 0;
        if (!ok)
            throw usoInvalido(SettingValues::tr("Valor inválido para %1: %2 (de %3 a %4).")
                                  .arg(name, quoted(value))
                                  .arg(field->minimum)
                                  .arg(field->maximum));
        if (const std::optional<QString> why = numberProblem(*field, number))
            throw usoInvalido(capitalised(*why) + QLatin1Char('.'));
        fieldValue<int>(config, *field) = number;
    }
}

// Goes through the fields in the order of the string and throws at the first one outside its
// limits, so one message names one setting. Flags are passed over: a bool has no value out of
// range.
void checkLimits(const ConfigPlaca &config)
{
    for (const ConfigField &f : configFields) {
        std::optional<QString> why;
        if (isTextKind(f.kind))
            why = textProblem(f, fieldValue<QByteArray>(config, f), false);
        else if (f.kind != ConfigKind::Flag)
            why = numberProblem(f, fieldValue<int>(config, f));
        if (why)
            throw usoInvalido(capitalised(*why) + QLatin1Char('.'));
    }
}

QString settingsText(const ConfigPlaca &config)
{
    QString out;
    for (const ConfigField &f : configFields)
        out += f.label.toString() + QStringLiteral(": ") + valueText(f, config) + QLatin1Char('\n');
    return out;
}

QString differencesText(const ConfigPlaca &a, const ConfigPlaca &b)
{
    QString out;
    for (const SettingDifference &d : compareConfigs(a, b))
        out += d.label + QStringLiteral(": ") + d.valueA + QStringLiteral(" → ") + d.valueB + QLatin1Char('\n');
    return out;
}

QByteArray settingsJson(const ConfigPlaca &config)
{
    // QJsonObject sorts its keys; the string's order reads better.
    QByteArray out = "{\n";
    // Counts by index because the last entry must go without a comma, which JSON does not allow
    // before the closing brace.
    for (std::size_t i = 0; i < configFields.size(); ++i) {
        const ConfigField &f = configFields[i];
        QJsonValue value;
        if (isTextKind(f.kind))
            value = QString::fromUtf8(fieldValue<QByteArray>(config, f));
        else if (f.kind == ConfigKind::Flag)
            value = fieldValue<bool>(config, f);
        else
            value = fieldValue<int>(config, f);
        // The value is wrapped in an array because a QJsonDocument holds an array or an object,
        // not a bare value. The number 5 becomes "[5]" and then "5"; a text gets its quotes and
        // escapes from the same writer.
        QByteArray encoded = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        encoded = encoded.mid(1, encoded.size() - 2); // without the array's brackets
        // The field name goes in without escaping, so names in configFields must not contain
        // quotes, backslashes or control characters.
        out += "    \"" + f.name.toUtf8() + "\": " + encoded + (i + 1 < configFields.size() ? ",\n" : "\n");
    }
    out += "}\n";
    return out;
}

// Works out what CW cannot send and leaves the decision to the other overload, so the rule and its
// message stay in one place.
void checkCallsign(QByteArrayView callsign, bool acceptAnyway)
{
    checkCallsign(cwUnsendable(callsign), callsign, acceptAnyway);
}

void checkCallsign(const QStringList &unsendable, QByteArrayView callsign, bool acceptAnyway)
{
    // An accepted callsign passes silently; a caller that wants a warning has to print it.
    if (unsendable.isEmpty() || acceptAnyway)
        return;
    throw usoInvalido(WriteWords::unsendableCallsign(readableCallsign(callsign), unsendable) + QLatin1Char('\n')
                      + SettingValues::tr("Use --aceitar-indicativo para aceitá-lo assim mesmo."));
}
