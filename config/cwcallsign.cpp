// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/cwcallsign.h"

#include "config/configfields.h"
#include "config/configstring.h"
#include "config/textrules.h"
#include "config/utf8.h"

#include <functional>

namespace {

// Splits a callsign into characters and decides for each whether CW can send it.
// forEachCharacter() does the walk and hands every character's readable text, with that verdict,
// to a callback: cwUnsendable() collects the refused ones, and readableCallsign() joins them all.
// Lower-case letters count as unsendable, so callers must pass the bytes already capitalised.
bool cwSendable(char c)
{
    return (c >= 'A' && c <= 'Z') || TextRules::isDecimalDigit(c) || c == ' '
        || QByteArrayView("/.,?=-").contains(c);
}

// Walks the callsign character by character: each one's readable text and
// whether CW sends it.
void forEachCharacter(QByteArrayView bytes, const std::function<void(const QString &, bool)> &visit)
{
    while (!bytes.isEmpty()) {
        const char c = bytes.front();
        // Plain char may be signed, so without the cast a byte such as 0xC3 could compare as
        // negative and pass for ASCII.
        if (static_cast<unsigned char>(c) < 0x80) {
            const bool control = TextRules::isControl(char32_t(c));
            visit(control ? QString(TextRules::controlPicture(char16_t(c))) : QString(QLatin1Char(c)),
                  cwSendable(c));
            bytes = bytes.sliced(1);
            continue;
        }
        const qsizetype length = Utf8::firstCharacter(bytes).length;
        // No valid character starts here: one byte is shown and skipped, so the walk always
        // advances and can pick up again at the next byte.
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
    // Only blanks at the end go; those inside or in front stay visible.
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
