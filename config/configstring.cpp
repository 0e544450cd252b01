#include "config/configstring.h"

#include "config/textrules.h"


namespace {

// Zeros go after a minus sign ("-05", not "0-5"), so that a negative value
// that a string brought in still decodes once built again.
QByteArray zeroPadded(QByteArray text, qsizetype width)
{
    if (text.size() < width)
        text.insert(text.startsWith('-') ? 1 : 0, QByteArray(width - text.size(), '0'));
    return text;
}

QByteArray decimal(int value, qsizetype width = 1)
{
    return zeroPadded(QByteArray::number(value), width);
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

// Characters first to last (1-based) of s, as far as s reaches.
QByteArrayView campo(QByteArrayView s, qsizetype first, qsizetype last)
{
    const qsizetype start = first - 1;
    if (start >= s.size())
        return {};
    return s.sliced(start, std::min(last, s.size()) - start);
}

char flag(bool on)
{
    return on ? '1' : '0';
}

bool flagAt(QByteArrayView s, qsizetype position)
{
    return s.size() >= position && s[position - 1] == '1';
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
        // Control bytes are shown as their symbols: a NUL would end the
        // message's text.
        QString field = QString::fromUtf8(text);
        for (QChar &c : field) {
            if (c.unicode() < 0x20)
                c = QChar(char16_t(0x2400 + c.unicode()));
        }
        const QString message = QLatin1Char('"') + field + QLatin1String("\" is an invalid integer");
        throw ConversionError(message.toStdString());
    }

    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

QByteArray buildConfigString(const ConfigPlaca &c)
{
    QByteArray s;
    s.reserve(TamanhoStringConfig);
    s += asciiUpper(c.indicativo.toUtf8()).leftJustified(10, ' ');
    s += decimal(c.beaconIntervalo, 2);
    s += decimal(c.beep, 2);
    s += decimal(c.cosRx);
    s += decimal(c.cosLink);
    s += decimal(c.tempoMaxTx);
    s += zeroPadded(c.tolerancia.toUtf8(), 4);
    s += decimal(c.cooler, 3);
    s += c.senha.toUtf8();
    s += flag(c.beepNoLink);
    s += flag(c.beepRotativo);
    s += flag(c.desabilitado);
    s += flag(c.beacon);
    return s;
}

ConfigPlaca parseConfigString(QByteArrayView s)
{
    ConfigPlaca c;
    c.indicativo = QString::fromUtf8(TextRules::trimmedBlanksAndControls(campo(s, 1, 10)));
    c.beaconIntervalo = converterInteiro(campo(s, 11, 12));
    c.beep = converterInteiro(campo(s, 13, 14));
    c.cosRx = converterInteiro(campo(s, 15, 15));
    c.cosLink = converterInteiro(campo(s, 16, 16));
    c.tempoMaxTx = converterInteiro(campo(s, 17, 17));
    c.tolerancia = QString::number(converterInteiro(campo(s, 18, 21)));
    c.cooler = converterInteiro(campo(s, 22, 24));
    c.senha = QString::fromUtf8(campo(s, 25, 28));
    c.beepNoLink = flagAt(s, 29);
    c.beepRotativo = flagAt(s, 30);
    c.desabilitado = flagAt(s, 31);
    c.beacon = flagAt(s, 32);
    return c;
}
