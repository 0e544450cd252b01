// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/jsontext.h"

#include "config/utf8.h"
#include "config/visibletext.h"

#include <QChar>

namespace {

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    out += "\\u" + QByteArray::number(unit, 16).rightJustified(4, '0');
}

bool isLayout(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t';
}

} // namespace

QByteArray withActingCharactersEscaped(QByteArrayView json)
{
    QByteArray out;
    out.reserve(json.size());
    while (!json.isEmpty()) {
        const auto [length, c] = Utf8::firstCharacter(json);
        if (length == 0) { // not from a JSON writer; left as it is
            out += json.front();
            json = json.sliced(1);
            continue;
        }
        if (!isLayout(c) && actsInsteadOfShowing(c)) {
            if (QChar::requiresSurrogates(c)) {
                appendUnicodeEscape(out, QChar::highSurrogate(c));
                appendUnicodeEscape(out, QChar::lowSurrogate(c));
            } else {
                appendUnicodeEscape(out, char16_t(c));
            }
        } else {
            out += json.first(length);
        }
        json = json.sliced(length);
    }
    return out;
}
