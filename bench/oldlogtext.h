// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/textrules.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// The text that the log as it was (a text edit) was given for each received
// piece: UTF-8 decoded across pieces, each line break one '\n', control
// bytes as their pictures. Only the baseline of the log's benchmarks uses it.
class OldLogText
{
public:
    QString operator()(QByteArrayView piece)
    {
        QString shown;
        const QString decoded = m_decoder.decode(piece);
        shown.reserve(decoded.size());
        for (const QChar ch : decoded) {
            const char16_t c = ch.unicode();
            const bool lfOfCrLf = c == u'\n' && m_afterCr;
            m_afterCr = c == u'\r';
            if (lfOfCrLf)
                continue;
            if (c == u'\r' || c == u'\n')
                shown.append(QLatin1Char('\n'));
            else if (c != u'\t' && TextRules::isControl(c))
                shown.append(TextRules::controlPicture(c));
            else
                shown.append(ch);
        }
        return shown;
    }

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    bool m_afterCr = false;
};
