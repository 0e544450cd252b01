// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/visibletext.h"

#include "config/textrules.h"
#include "config/utf8.h"

namespace {

void appendEscape(QString &out, unsigned char byte)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    out += QLatin1String("\\x");
    out += QChar(hex[byte >> 4]);
    out += QChar(hex[byte & 0xf]);
}

void appendEscapes(QString &out, QByteArrayView utf8)
{
    for (const char byte : utf8)
        appendEscape(out, static_cast<unsigned char>(byte));
}

} // namespace

// The controls, C0, DEL and C1: what terminals act on. Line and paragraph
// separators break a dialog's line as a line feed does; format marks are
// invisible and some of them reorder what follows (U+202E).
bool actsInsteadOfShowing(char32_t c)
{
    if (TextRules::isControl(c) || TextRules::isC1Control(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString visibleText(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        const auto [length, c] = Utf8::firstCharacter(bytes);
        if (length == 0) {
            appendEscape(out, static_cast<unsigned char>(bytes.front()));
            bytes = bytes.sliced(1);
            continue;
        }
        if (actsInsteadOfShowing(c)) {
            appendEscapes(out, bytes.first(length));
        } else {
            out += QString::fromUtf8(bytes.first(length));
        }
        bytes = bytes.sliced(length);
    }
    return out;
}

namespace {

// Each character of the text, shown or escaped, until shown() says stop. A
// lone surrogate has no UTF-8 form: it shows as the three bytes that
// visibleText() would escape for it.
template <typename Shown>
void forEachShown(QStringView text, bool keepLineBreaks, Shown shown)
{
    QString piece;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
            ? 2
            : 1;
        const QStringView character = text.sliced(i, length);
        const char32_t c = length == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
        i += length;
        piece.clear();
        const bool kept = keepLineBreaks && (c == u'\n' || c == u'\t');
        if (QChar::isSurrogate(c)) {
            const char lone[] = {char(0xe0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3f)), char(0x80 | (c & 0x3f))};
            appendEscapes(piece, QByteArrayView(lone, 3));
        } else if (!kept && actsInsteadOfShowing(c)) {
            appendEscapes(piece, character.toUtf8());
        } else {
            piece += character;
        }
        if (!shown(piece, i == text.size()))
            return;
    }
}

} // namespace

QString visibleLines(QStringView text)
{
    QString out;
    out.reserve(text.size());
    forEachShown(text, true, [&](const QString &piece, bool) {
        out += piece;
        return true;
    });
    return out;
}

QString visibleLine(QStringView text, qsizetype maxLength)
{
    static const QString ellipsis = QStringLiteral("…");
    QString out;
    forEachShown(text, false, [&](const QString &piece, bool last) {
        // The last piece may take the room that the ellipsis would.
        const qsizetype room = maxLength - (last ? 0 : ellipsis.size());
        if (out.size() + piece.size() > room) {
            out += ellipsis;
            return false;
        }
        out += piece;
        return true;
    });
    return out;
}

QString visibleLine(QByteArrayView bytes, qsizetype maxLength)
{
    bytes = TextRules::trimmedBlanksAndControls(bytes);
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are no UTF-8 keep their escapes, which are plain text.
    return visibleLine(text.toUtf8() == bytes ? text : visibleText(bytes), maxLength);
}

QByteArray bytesOfVisibleText(const QString &text, QByteArrayView kept)
{
    if (text == visibleText(kept))
        return kept.toByteArray();
    return text.toUtf8();
}
