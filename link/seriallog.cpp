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
            break;
        case LineBreaks::Byte::Text:
            if (m_lineBreaks == kDumpLineIndex && m_thirdLine.size() < MaxDumpLineBytes)
                m_thirdLine.append(byte);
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
