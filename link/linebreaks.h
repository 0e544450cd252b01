// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the board's text breaks into lines: a CR, an LF and a CR LF each end
// one line, also when the CR ends one received piece and the LF begins the
// next. Both the dump rule and the log's store follow it, one byte at a time.
class LineBreaks
{
public:
    enum class Byte {
        Text,      // belongs to the current line
        Break,     // ends the current line
        LfOfCrLf,  // the LF of a CR LF whose CR has ended the line already
    };

    Byte feed(char byte)
    {
        const bool lfOfCrLf = byte == '\n' && m_afterCr;
        m_afterCr = byte == '\r';
        if (lfOfCrLf)
            return Byte::LfOfCrLf;
        return byte == '\r' || byte == '\n' ? Byte::Break : Byte::Text;
    }

    // A new start: an LF that comes next is a line break of its own.
    void reset() { m_afterCr = false; }

private:
    bool m_afterCr = false;
};
