// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

// The line logic of the serial debug log, kept apart from the widget that
// shows it. A CR, an LF and a CR LF each end one line, also when the CR ends
// one received piece and the LF begins the next. An empty last line does not
// count as a line.
//
// The board's configuration dump is the third line it sends after the port
// has been opened, so the dump is looked for among the lines of the current
// opening only; the shown log goes on across openings.
class SerialLog
{
public:
    // Takes one received piece and returns the text to append to the shown
    // log: line breaks as '\n', invalid UTF-8 as U+FFFD, and control bytes
    // (NUL included) as visible symbols so that they hide nothing after them.
    // The cost is that of the piece, whatever the size of the log.
    QString append(QByteArrayView piece);

    // Lines the log holds now, over every opening.
    qsizetype lineCount() const;

    // The port has just been opened: lines count from here for the dump. A
    // text received earlier, however long its third line, is never the dump
    // of this opening.
    void portOpened();

    // The raw bytes of the line at index 2 counted from the latest opening
    // (or from the start when the port has not been opened), once it holds
    // at least TamanhoStringConfig bytes: the board's configuration dump.
    // Passed whole, however long it is.
    std::optional<QByteArray> dumpLine() const;

    // The number, counted from 1, of the first line of the latest opening
    // other than the third that holds a configuration string: at least
    // TamanhoStringConfig bytes whose first ones decode. What a serial
    // server's banner ahead of the board's greeting leaves behind, so that a
    // wait that timed out can say where the dump went.
    std::optional<qsizetype> misplacedDumpLine() const { return m_misplacedDumpLine; }

    // The line that a time-out message gains for such a line, starting with
    // a line break; empty without one.
    QString misplacedDumpNote() const;

private:
    // Only what the line logic needs is kept, never the text itself: the log
    // grows for the whole run while appending must stay cheap.
    qsizetype m_lineBreaks = 0;
    qsizetype m_lastLineBytes = 0;
    bool m_breakEndedInCr = false; // an LF right after it belongs to the same break
    bool m_shownEndedInCr = false; // the same, for the decoded text
    // The same line logic, counted from the latest opening: an LF that opens
    // the new opening is a line break of its own, whatever came before.
    qsizetype m_openingLineBreaks = 0;
    bool m_openingBreakEndedInCr = false;
    QByteArray m_thirdLine;
    // The start of the current line of this opening, when it is not the
    // third: no more than a configuration string's bytes are kept.
    QByteArray m_openingLineStart;
    std::optional<qsizetype> m_misplacedDumpLine;
    // The start of a multi-byte character that the piece cut off, at most 3
    // bytes. Kept here rather than in the decoder's own state: Qt's decoder
    // drops the byte that follows a cut-off sequence it finds invalid, and
    // that byte can be a line break.
    QByteArray m_undecoded;
    // A BOM is shown, not swallowed: the log holds every received byte.
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};
