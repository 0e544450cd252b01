// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configstring.h"

#include "config/configfields.h"
#include "config/textrules.h"
#include "config/visibletext.h"

namespace {

// Zeros go after a minus sign ("-05", not "0-5"), so that a negative value
// that a string brought in still decodes once built again.
QByteArray zeroPadded(QByteArray text, qsizetype width)
{
    if (text.size() < width)
        text.insert(text.startsWith('-') ? 1 : 0, QByteArray(width - text.size(), '0'));
    return text;
}

// Only a to z: the bytes of a non-ASCII character must pass untouched.
QByteArray asciiUpper(QByteArray text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

// The width bytes from position (1-based) of s, as far as s reaches.
QByteArrayView campo(QByteArrayView s, qsizetype position, qsizetype width)
{
    const qsizetype start = position - 1;
    if (start >= s.size())
        return {};
    return s.sliced(start, std::min(width, s.size() - start));
}

} // namespace

int converterInteiro(QByteArrayView text)
{
    QByteArrayView digits = text;
    const bool negative = !digits.isEmpty() && digits.front() == '-';
    if (!digits.isEmpty() && (digits.front() == '-' || digits.front() == '+'))
        digits = digits.sliced(1);

    // Fields are at most four bytes wide, but the function takes any text:
    // nine digits always fit an int.
    const bool valid = TextRules::isDecimalDigits(digits) && digits.size() <= 9;
    if (!valid) {
        // Shown visibly: a NUL would end the message's text, an escape
        // would reach the terminal that prints it.
        const QString message = QLatin1Char('"') + visibleText(text) + QLatin1String("\" is an invalid integer");
        throw ConversionError(message.toStdString());
    }

    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

QByteArray buildConfigField(const ConfigField &field, const ConfigPlaca &c)
{
    switch (field.coding) {
    case ConfigCoding::Callsign:
        return asciiUpper(fieldValue<QByteArray>(c, field)).leftJustified(field.width, ' ');
    case ConfigCoding::Number:
        return zeroPadded(QByteArray::number(fieldValue<int>(c, field)), field.width);
    case ConfigCoding::PaddedDigits:
        return zeroPadded(fieldValue<QByteArray>(c, field), field.width);
    case ConfigCoding::RawText:
        return fieldValue<QByteArray>(c, field);
    case ConfigCoding::Flag:
        return QByteArray(1, fieldValue<bool>(c, field) ? '1' : '0');
    }
    Q_UNREACHABLE();
    return {};
}

QByteArray buildConfigString(const ConfigPlaca &c)
{
    QByteArray s;
    s.reserve(TamanhoStringConfig);
    for (const ConfigField &field : configFields)
        s += buildConfigField(field, c);
    return s;
}

ConfigPlaca parseConfigString(QByteArrayView s)
{
    ConfigPlaca c;
    for (const ConfigField &field : configFields) {
        const QByteArrayView bytes = campo(s, field.position, field.width);
        switch (field.coding) {
        case ConfigCoding::Callsign:
            fieldValue<QByteArray>(c, field) = TextRules::trimmedBlanksAndControls(bytes).toByteArray();
            break;
        case ConfigCoding::Number:
            fieldValue<int>(c, field) = converterInteiro(bytes);
            break;
        case ConfigCoding::PaddedDigits:
            fieldValue<QByteArray>(c, field) = QByteArray::number(converterInteiro(bytes));
            break;
        case ConfigCoding::RawText:
            fieldValue<QByteArray>(c, field) = bytes.toByteArray();
            break;
        case ConfigCoding::Flag:
            fieldValue<bool>(c, field) = bytes == "1";
            break;
        }
    }
    return c;
}
