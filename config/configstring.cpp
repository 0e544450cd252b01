// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configstring.h"

#include "config/configfields.h"
#include "config/textrules.h"

namespace {

// Zeros go after a minus sign ("-05", not "0-5"), so that a negative value
// that a string brought in still decodes once built again.
QByteArray zeroPadded(QByteArray text, qsizetype width)
{
    // The width is a minimum: at width 3, "5" becomes "005" and "-5" becomes "-05", while "1234"
    // stays whole.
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

// The digits of an optionally signed integer, without the sign.
QByteArrayView withoutSign(QByteArrayView text)
{
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+'))
        return text.sliced(1);
    return text;
}

// Fields are at most four bytes wide, but the conversion takes any text:
// nine digits always fit an int.
bool isIntegerText(QByteArrayView text)
{
    // The limit counts digits without the sign; the largest value, 999999999, is below the int
    // maximum of 2147483647.
    const QByteArrayView digits = withoutSign(text);
    return TextRules::isDecimalDigits(digits) && digits.size() <= 9;
}

// Must name the codings that parseConfigString() passes to converterInteiro(), because
// configStringDecodes() checks no others.
bool isNumericCoding(ConfigCoding coding)
{
    return coding == ConfigCoding::Number || coding == ConfigCoding::PaddedDigits;
}

} // namespace

ConversionError::ConversionError(QByteArray text)
    : std::runtime_error("ConversionError")
    , m_text(std::move(text))
{
}

int converterInteiro(QByteArrayView text)
{
    const QByteArrayView digits = withoutSign(text);
    const bool negative = !text.isEmpty() && text.front() == '-';
    // Checked before any arithmetic, so the loop below meets only digits and cannot overflow. The
    // exception carries the whole text, sign included.
    if (!isIntegerText(text))
        throw ConversionError(text.toByteArray());

    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    // For "-05" the loop gives 0, then 5, and the sign makes it -5.
    return negative ? -value : value;
}

QByteArray buildConfigField(const ConfigField &field, const ConfigPlaca &c)
{
    switch (field.coding) {
    case ConfigCoding::Callsign:
        // leftJustified() adds blanks on the right but does not cut a longer callsign. The width
        // counts bytes, so an accented UTF-8 letter uses up more than one.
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
    // Fields are joined in table order without looking at their positions. The table must
    // therefore stay in string order without gaps, or configFieldBytes() would cut elsewhere; one
    // field longer than its width shifts all those after it.
    for (const ConfigField &field : configFields)
        s += buildConfigField(field, c);
    return s;
}

QByteArrayView configFieldBytes(QByteArrayView s, const ConfigField &field)
{
    // Positions count from 1. A field at position 11 with width 2 starts at offset 10: a string of
    // 11 bytes yields one byte of it, and a string of 10 yields none.
    const qsizetype start = field.position - 1;
    if (start >= s.size())
        return {};
    return s.sliced(start, std::min(field.width, s.size() - start));
}

bool configStringDecodes(QByteArrayView s)
{
    // Applies the same test that converterInteiro() makes before it throws; text and flag fields
    // take any bytes, so they cannot fail.
    return std::ranges::all_of(configFields, [s](const ConfigField &field) {
        return !isNumericCoding(field.coding) || isIntegerText(configFieldBytes(s, field));
    });
}

ConfigPlaca parseConfigString(QByteArrayView s)
{
    ConfigPlaca c;
    for (const ConfigField &field : configFields) {
        const QByteArrayView bytes = configFieldBytes(s, field);
        switch (field.coding) {
        case ConfigCoding::Callsign:
            // Takes off the blanks that the builder padded with, so building again restores them.
            fieldValue<QByteArray>(c, field) = TextRules::trimmedBlanksAndControls(bytes).toByteArray();
            break;
        case ConfigCoding::Number:
            fieldValue<int>(c, field) = converterInteiro(bytes);
            break;
        case ConfigCoding::PaddedDigits:
            // Going through the integer drops leading zeros: "0500" is held as "500", and the
            // builder pads it again to the field's width.
            fieldValue<QByteArray>(c, field) = QByteArray::number(converterInteiro(bytes));
            break;
        case ConfigCoding::RawText:
            fieldValue<QByteArray>(c, field) = bytes.toByteArray();
            break;
        case ConfigCoding::Flag:
            // Any other byte, or a field that the string does not reach, reads as false.
            fieldValue<bool>(c, field) = bytes == "1";
            break;
        }
    }
    return c;
}
