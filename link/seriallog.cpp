// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/seriallog.h"

#include "config/configstring.h"
#include "config/textrules.h"

namespace {

constexpr qsizetype kDumpLineIndex = 2;
constexpr qsizetype kDumpMinimumBytes = TamanhoStringConfig;

// Where the bytes stop being decodable on their own: before a lead byte at
// the end whose sequence the following bytes may still complete.
qsizetype decodableLength(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[n - back]);
        if ((byte & 0xc0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const qsizetype length = byte >= 0xf8 ? 0 : byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 0;
        return back < length ? n - back : n;
    }
    return n;
}

} // namespace

QString SerialLog::append(QByteArrayView piece)
{
    for (const char byte : piece) {
        const bool lineBreak = byte == '\r' || byte == '\n';
        const bool lfOfCrLf = byte == '\n' && m_breakEndedInCr;
        m_breakEndedInCr = byte == '\r';
        if (!lfOfCrLf) {
            if (lineBreak) {
                ++m_lineBreaks;
                m_lastLineBytes = 0;
            } else {
                ++m_lastLineBytes;
            }
        }

        const bool openingLfOfCrLf = byte == '\n' && m_openingBreakEndedInCr;
        m_openingBreakEndedInCr = byte == '\r';
        if (openingLfOfCrLf)
            continue;
        if (lineBreak) {
            ++m_openingLineBreaks;
            m_openingLineStart.clear();
        } else if (m_openingLineBreaks == kDumpLineIndex) {
            m_thirdLine.append(byte);
        } else if (m_openingLineStart.size() < kDumpMinimumBytes) {
            m_openingLineStart.append(byte);
            if (m_openingLineStart.size() == kDumpMinimumBytes && !m_misplacedDumpLine
                && configStringDecodes(m_openingLineStart))
                m_misplacedDumpLine = m_openingLineBreaks + 1;
        }
    }

    // Line breaks and controls are ASCII, and the decoder passes ASCII bytes
    // through one to one even right after an invalid sequence, so the shown
    // text breaks exactly where the bytes do, wherever the pieces are cut.
    QByteArray joined;
    QByteArrayView bytes = piece;
    if (!m_undecoded.isEmpty()) {
        joined = m_undecoded;
        joined.append(piece);
        bytes = joined;
    }
    const qsizetype decodable = decodableLength(bytes);
    m_undecoded = bytes.sliced(decodable).toByteArray();
    const QString decoded = m_decoder.decode(bytes.first(decodable));
    QString shown;
    shown.reserve(decoded.size());
    for (const QChar ch : decoded) {
        const char16_t c = ch.unicode();
        const bool lfOfCrLf = c == u'\n' && m_shownEndedInCr;
        m_shownEndedInCr = c == u'\r';
        if (lfOfCrLf)
            continue;
        if (c == u'\r' || c == u'\n')
            shown.append(QLatin1Char('\n'));
        else if (c == u'\t')
            shown.append(ch);
        else if (TextRules::isControl(c))
            shown.append(TextRules::controlPicture(c));
        else
            shown.append(ch);
    }
    return shown;
}

qsizetype SerialLog::lineCount() const
{
    return m_lineBreaks + (m_lastLineBytes > 0 ? 1 : 0);
}

void SerialLog::portOpened()
{
    m_openingLineBreaks = 0;
    m_openingBreakEndedInCr = false;
    m_thirdLine.clear();
    m_openingLineStart.clear();
    m_misplacedDumpLine.reset();
}

std::optional<QByteArray> SerialLog::dumpLine() const
{
    if (m_thirdLine.size() < kDumpMinimumBytes)
        return std::nullopt;
    return m_thirdLine;
}

QString SerialLog::misplacedDumpNote() const
{
    if (!m_misplacedDumpLine)
        return {};
    return QStringLiteral("\nA configuração da placa chegou como linha %1. Um servidor serial pode estar "
                          "enviando um banner antes dela: veja Placas remotas.")
        .arg(*m_misplacedDumpLine);
}
