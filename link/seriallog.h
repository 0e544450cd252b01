// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linebreaks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The dump rule: which line of what the board's side sends after the port
// has been opened is the board's configuration dump. Lines are counted from
// the latest opening only, so a text received earlier, however long its
// third line, is never the dump of this opening. Only what the rule needs is
// kept, never the text itself.
class SerialLog
{
public:
    enum class Rule {
        // A local port: the board's third line, as soon as it holds a
        // configuration string's bytes. Whether they decode is the
        // caller's to judge: that line is the dump or nothing is.
        ThirdLine,
        // Behind a serial server: the first line whose first bytes decode as
        // a configuration string. A server may greet first with a banner of
        // any number of lines, long ones included, which are never the dump.
        FirstConfiguration,
    };

    explicit SerialLog(Rule rule = Rule::ThirdLine)
        : m_rule(rule)
    {
    }
    Rule rule() const { return m_rule; }

    // Bytes of the third line kept beyond what the dump needs; the rest of a
    // longer line is counted but not kept, so a peer that never ends its
    // third line costs no memory.
    static constexpr qsizetype MaxDumpLineBytes = 1024;

    // Takes one received piece; the cost is that of the piece.
    void append(QByteArrayView piece);

    // The port has just been opened: lines count from here, by the rule.
    void portOpened();
    void portOpened(Rule rule);

    // The board's configuration dump, once its line holds at least
    // TamanhoStringConfig bytes. ThirdLine: the raw bytes of the line at
    // index 2 since the latest opening (or since the start when the port
    // has not been opened), at most MaxDumpLineBytes of them.
    // FirstConfiguration: the first TamanhoStringConfig bytes of the first
    // line that decodes.
    std::optional<QByteArray> dumpLine() const;

    // The number, counted from 1, of the first line of the latest opening
    // other than the third that holds a configuration string: at least
    // TamanhoStringConfig bytes whose first ones decode. What a serial
    // server's banner ahead of the board's greeting leaves behind, so that a
    // wait that timed out can say where the dump went.
    std::optional<qsizetype> misplacedDumpLine() const { return m_misplacedDumpLine; }

private:
    void lineStartComplete();

    Rule m_rule;
    LineBreaks m_breaks;
    qsizetype m_lineBreaks = 0;
    QByteArray m_thirdLine;
    // The start of the current line: no more than a configuration string's
    // bytes are kept.
    QByteArray m_lineStart;
    std::optional<QByteArray> m_firstConfiguration;
    std::optional<qsizetype> m_misplacedDumpLine;
};
