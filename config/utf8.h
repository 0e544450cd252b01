// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

// Strict UTF-8, the one rule that everything reading bytes from a board, a
// file or a server follows: shortest forms only, no surrogates, nothing past
// U+10FFFF. QString::fromUtf8() takes the same characters, so text decoded
// here and there agrees.
namespace Utf8 {

// What a byte tells as the first of a character: how many continuation
// bytes follow (-1: it begins none), the bounds of the next one, and the
// bits of the code point that it carries. The bounds of the second byte are
// what keep out overlong forms, surrogates and what lies past U+10FFFF.
struct Lead
{
    int need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    char32_t bits = 0;
};

constexpr Lead leadOf(unsigned char b)
{
    if (b < 0x80)
        return {0, 0x80, 0xbf, b};
    if (b < 0xc2)
        return {-1};
    if (b < 0xe0)
        return {1, 0x80, 0xbf, char32_t(b & 0x1f)};
    if (b < 0xf0)
        return {2, static_cast<unsigned char>(b == 0xe0 ? 0xa0 : 0x80),
                static_cast<unsigned char>(b == 0xed ? 0x9f : 0xbf), char32_t(b & 0x0f)};
    if (b < 0xf5)
        return {3, static_cast<unsigned char>(b == 0xf0 ? 0x90 : 0x80),
                static_cast<unsigned char>(b == 0xf4 ? 0x8f : 0xbf), char32_t(b & 0x07)};
    return {-1};
}

// A whole character at the start of some bytes.
struct Character
{
    qsizetype length = 0; // 0: the bytes there form no valid character
    char32_t code = 0;
};

constexpr Character firstCharacter(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    const Lead lead = leadOf(static_cast<unsigned char>(bytes.front()));
    if (lead.need < 0 || bytes.size() <= lead.need)
        return {};
    char32_t code = lead.bits;
    for (qsizetype i = 1; i <= lead.need; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < (i == 1 ? lead.low : 0x80) || c > (i == 1 ? lead.high : 0xbf))
            return {};
        code = (code << 6) | (c & 0x3f);
    }
    return {lead.need + 1, code};
}

} // namespace Utf8
