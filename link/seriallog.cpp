// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/seriallog.h"

#include "config/configstring.h"

namespace {

constexpr qsizetype kDumpLineIndex = 2;

} // namespace

void SerialLog::append(QByteArrayView piece)
{
    for (const char byte : piece) {
        switch (m_breaks.feed(byte)) {
        case LineBreaks::Byte::LfOfCrLf:
            break;
        case LineBreaks::Byte::Break:
            ++m_lineBreaks;
            m_lineStart.clear();
            break;
        case LineBreaks::Byte::Text:
            if (m_lineBreaks == kDumpLineIndex) {
                if (m_thirdLine.size() < MaxDumpLineBytes)
                    m_thirdLine.append(byte);
            } else if (m_lineStart.size() < TamanhoStringConfig) {
                m_lineStart.append(byte);
                if (m_lineStart.size() == TamanhoStringConfig && !m_misplacedDumpLine
                    && configStringDecodes(m_lineStart))
                    m_misplacedDumpLine = m_lineBreaks + 1;
            }
            break;
        }
    }
}

void SerialLog::portOpened()
{
    *this = SerialLog();
}

std::optional<QByteArray> SerialLog::dumpLine() const
{
    if (m_thirdLine.size() < TamanhoStringConfig)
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
