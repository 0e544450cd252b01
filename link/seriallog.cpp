// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/seriallog.h"

#include "config/configstring.h"

namespace {

// Counted from 0, as m_lineBreaks is: after two breaks the bytes belong to the third line.
constexpr qsizetype kDumpLineIndex = 2;

} // namespace

void SerialLog::append(QByteArrayView piece)
{
    for (const char byte : piece) {
        switch (m_breaks.feed(byte)) {
        // Adds nothing: counted as a break of its own, it would make a CR LF two lines and shift
        // the third line's index.
        case LineBreaks::Byte::LfOfCrLf:
            break;
        case LineBreaks::Byte::Break:
            ++m_lineBreaks;
            m_lineStart.clear();
            break;
        case LineBreaks::Byte::Text:
            if (m_lineBreaks == kDumpLineIndex && m_thirdLine.size() < MaxDumpLineBytes)
                m_thirdLine.append(byte);
            if (m_lineStart.size() < TamanhoStringConfig) {
                m_lineStart.append(byte);
                // True once a line at most, since the size stops growing here until a break clears
                // it.
                if (m_lineStart.size() == TamanhoStringConfig)
                    lineStartComplete();
            }
            break;
        }
    }
}

// Decoded once a line, when its first bytes are all there.
void SerialLog::lineStartComplete()
{
    // With both answers found, later lines are no longer decoded.
    const bool lookedFor = !m_firstConfiguration || !m_misplacedDumpLine;
    if (!lookedFor || !configStringDecodes(m_lineStart))
        return;
    if (!m_firstConfiguration)
        m_firstConfiguration = m_lineStart;
    // From index to number: a dump on the very first line gives 0 + 1 = 1.
    if (m_lineBreaks != kDumpLineIndex && !m_misplacedDumpLine)
        m_misplacedDumpLine = m_lineBreaks + 1;
}

// A whole new object also resets m_breaks, so a line end cut short by the last opening cannot
// affect this one.
void SerialLog::portOpened()
{
    *this = SerialLog(m_rule);
}

void SerialLog::portOpened(Rule rule)
{
    *this = SerialLog(rule);
}

std::optional<QByteArray> SerialLog::dumpLine() const
{
    if (m_rule == Rule::FirstConfiguration)
        return m_firstConfiguration;
    if (m_thirdLine.size() < TamanhoStringConfig)
        return std::nullopt;
    return m_thirdLine;
}
