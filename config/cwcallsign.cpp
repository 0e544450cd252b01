// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/cwcallsign.h"

#include "config/configfields.h"
#include "config/configstring.h"
#include "config/textrules.h"

#include <functional>

namespace {

bool cwSendable(char c)
{
    return (c >= 'A' && c <= 'Z') || TextRules::isDecimalDigit(c) || c == ' '
        || QByteArrayView("/.,?=-").contains(c);
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0. Only
// shortest forms of scalar values count, as QString::fromUtf8 takes them.
qsizetype utf8SequenceLength(QByteArrayView bytes)
{
    const auto lead = static_cast<unsigned char>(bytes.front());
    const qsizetype length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                           : lead >= 0xf0 && lead <= 0xf4                                    ? 4
                                                                                             : 0;
    if (length == 0 || bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xc0) != 0x80)
            return 0;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    const bool overlong = (lead == 0xe0 && second < 0xa0) || (lead == 0xf0 && second < 0x90);
    const bool surrogate = lead == 0xed && second >= 0xa0;
    const bool beyondUnicode = lead == 0xf4 && second >= 0x90;
    return overlong || surrogate || beyondUnicode ? 0 : length;
}

// Walks the callsign character by character: each one's readable text and
// whether CW sends it.
void forEachCharacter(QByteArrayView bytes, const std::function<void(const QString &, bool)> &visit)
{
    while (!bytes.isEmpty()) {
        const char c = bytes.front();
        if (static_cast<unsigned char>(c) < 0x80) {
            const bool control = TextRules::isControl(char16_t(c));
            visit(control ? QString(TextRules::controlPicture(char16_t(c))) : QString(QLatin1Char(c)),
                  cwSendable(c));
            bytes = bytes.sliced(1);
            continue;
        }
        const qsizetype length = utf8SequenceLength(bytes);
        if (length == 0) {
            const QString hex = QString::number(static_cast<unsigned char>(c), 16).toUpper();
            visit(QStringLiteral("\\x") + hex, false);
            bytes = bytes.sliced(1);
            continue;
        }
        visit(QString::fromUtf8(bytes.first(length)), false);
        bytes = bytes.sliced(length);
    }
}

} // namespace

QStringList cwUnsendable(QByteArrayView callsign)
{
    QStringList found;
    forEachCharacter(callsign, [&](const QString &character, bool sendable) {
        if (!sendable && !found.contains(character))
            found << character;
    });
    return found;
}

QString readableCallsign(QByteArrayView callsign)
{
    while (callsign.endsWith(' '))
        callsign.chop(1);
    QString text;
    forEachCharacter(callsign, [&](const QString &character, bool) { text += character; });
    return text;
}

QByteArrayView callsignField(QByteArrayView configString)
{
    return configFieldBytes(configString, *findConfigField(u"indicativo"));
}
