// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QStringView>

#include <algorithm>

// Character rules that the string format and the window's controls share,
// for bytes (QByteArrayView) and text (QStringView) alike.
namespace TextRules {

inline bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
inline bool isBlankOrControl(QChar c) { return c.unicode() <= 32; }
inline bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isDecimalDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The controls of ASCII, C0 and DEL: what a terminal or a dialog obeys
// instead of showing. A shown text gives them as their Unicode Control
// Pictures, so that a NUL or an escape hides nothing after it.
constexpr bool isControl(char32_t c) { return c < 0x20 || c == 0x7f; }
inline QChar controlPicture(char32_t c) { return c == 0x7f ? QChar(0x2421) : QChar(char16_t(0x2400 + c)); }
// Their 8-bit counterparts, U+0080 to U+009F, which some terminals obey too.
constexpr bool isC1Control(char32_t c) { return c >= 0x80 && c <= 0x9f; }

// Without the blanks and control characters (codes 0 to 32) at both ends;
// those inside stay.
template <typename View>
View trimmedBlanksAndControls(View text)
{
    while (!text.isEmpty() && isBlankOrControl(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlankOrControl(text.back()))
        text.chop(1);
    return text;
}

// Only ASCII digits count; an empty text is no number.
template <typename View>
bool isDecimalDigits(View text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](auto c) { return isDecimalDigit(c); });
}

} // namespace TextRules
