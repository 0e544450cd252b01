// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/visibletext.h"

#include "config/textrules.h"

namespace {

void appendEscape(QString &out, unsigned char byte)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    out += QLatin1String("\\x");
    out += QChar(hex[byte >> 4]);
    out += QChar(hex[byte & 0xf]);
}

// C0, DEL and C1: what terminals act on.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// The length of the valid UTF-8 character at the start of s, or 0. Strict:
// no overlong forms, no surrogates, nothing above U+10FFFF.
qsizetype utf8Length(QByteArrayView s, char32_t *codePoint)
{
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(0);
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        *codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        *codePoint = lead & 0x0f;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        *codePoint = lead & 0x07;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const unsigned char c = at(i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xbf))
            return 0;
        *codePoint = (*codePoint << 6) | (c & 0x3f);
    }
    return length;
}

} // namespace

QString visibleText(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        char32_t c = 0;
        const qsizetype length = utf8Length(bytes, &c);
        if (length == 0) {
            appendEscape(out, static_cast<unsigned char>(bytes.front()));
            bytes = bytes.sliced(1);
            continue;
        }
        if (isControl(c)) {
            for (qsizetype i = 0; i < length; ++i)
                appendEscape(out, static_cast<unsigned char>(bytes[i]));
        } else {
            out += QString::fromUtf8(bytes.first(length));
        }
        bytes = bytes.sliced(length);
    }
    return out;
}

QString oneLineText(QByteArrayView bytes, qsizetype maxChars)
{
    QString text = visibleText(TextRules::trimmedBlanksAndControls(bytes));
    if (text.size() <= maxChars)
        return text;
    qsizetype cut = std::max<qsizetype>(maxChars - 1, 0);
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString visibleLines(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c != u'\n' && c != u'\t' && isControl(c))
            out += visibleText(QString(ch).toUtf8());
        else
            out += ch;
    }
    return out;
}

QByteArray bytesOfVisibleText(const QString &text, QByteArrayView kept)
{
    if (text == visibleText(kept))
        return kept.toByteArray();
    return text.toUtf8();
}
