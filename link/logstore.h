// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linebreaks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <compare>
#include <deque>
#include <memory>
#include <vector>

// A place in the log: a line, and a character within it (0 is before its
// first character, the line's length after its last).
struct LogPosition
{
    qint64 line = 0;
    qint64 column = 0;
    friend auto operator<=>(const LogPosition &, const LogPosition &) = default;
};

// Every byte received since the last clear(), kept as received, with the
// start of every line, and among them the program's own lines (marks). A CR, an LF and a CR LF each end a line, also when
// the CR ends one piece and the LF begins the next; the line after the last
// break is always there, empty until bytes arrive for it.
//
// Text is read back in characters: UTF-8 decoded, each invalid or truncated
// sequence one U+FFFD (its longest valid-so-far start, so a character
// begins at every byte that cannot continue the one before). Control bytes
// stay what they are; how they look is the reader's business.
//
// Appending costs what the piece costs, whatever the size of the log or the
// length of the line it continues, and the store holds little more than one
// byte per byte received: line starts take 8 bytes a line, and a line with
// bytes above ASCII and thousands of characters keeps 8 bytes per
// kMarkSpacing characters so that a column can be found without reading it
// from its start.
class LogStore
{
public:
    static constexpr qint64 kMarkSpacing = 1024;
    static constexpr qsizetype kMaxMarkBytes = 512;

    LogStore();
    ~LogStore();
    LogStore(const LogStore &) = delete;
    LogStore &operator=(const LogStore &) = delete;

    void append(QByteArrayView piece);
    void clear();

    // Puts a line of the program's own among the received ones: a received
    // line still open ends there, and what is received next starts a new
    // line. The text is one line: control characters, line breaks included,
    // stand as their Unicode pictures, and it is cut to kMaxMarkBytes.
    void appendMark(QStringView text);
    bool isMark(qint64 line) const;

    qint64 byteCount() const { return m_size; }
    qint64 lineCount() const { return qint64(m_lineStarts.size()); }
    // Characters in the line, its break not counted.
    qint64 lineLength(qint64 line) const;
    // Blanks (U+0020) that end the line. A view lets them hang past its
    // width, as text layout does, rather than wrap onto a row of their own.
    // Counted up to kMarkSpacing * 4; a longer run counts as that.
    qint64 trailingBlanks(qint64 line) const;
    // Characters [from, to) of the line; to < 0 is its end.
    QString lineText(qint64 line, qint64 from = 0, qint64 to = -1) const;
    // The characters between two positions, lines joined by lineBreak.
    QString text(LogPosition from, LogPosition to, QStringView lineBreak) const;
    // Everything, lines joined by lineBreak, as UTF-8: valid sequences and
    // control bytes as received, invalid ones as U+FFFD.
    QByteArray utf8Text(QByteArrayView lineBreak) const;
    LogPosition end() const { return {lineCount() - 1, lineLength(lineCount() - 1)}; }

    // The stored bytes [from, to), as they came, marks among them.
    QByteArray bytes(qint64 from, qint64 to) const;

private:
    struct LongLine
    {
        qint64 length = 0;
        std::vector<qint64> marks; // byte offset of character (i + 1) * kMarkSpacing
    };
    // How much of a UTF-8 sequence is still to come, and which bytes may
    // continue it.
    struct Utf8State
    {
        int need = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        // Whether the byte begins a character, moving the state past it.
        bool step(unsigned char byte);
    };

    char byteAt(qint64 offset) const;
    qint64 lineStart(qint64 line) const;
    bool hasWideBytes(qint64 line) const;
    // Where the line's text ends: before its break, or at the end of the log.
    qint64 lineEnd(qint64 line) const;
    // The byte offset of a column, found from the nearest mark.
    qint64 byteOfColumn(qint64 line, qint64 column) const;
    void appendDecoded(QString &out, qint64 from, qint64 to) const;
    void beginLine(qint64 start);
    void closeLastLine();
    void store(QByteArrayView bytes);

    static constexpr int kChunkBits = 16;
    static constexpr qint64 kChunkSize = qint64(1) << kChunkBits;
    // Line starts carry this bit when the line holds a byte above ASCII:
    // only such lines have characters of more than one byte.
    static constexpr qint64 kWideFlag = qint64(1) << 62;
    // Line starts of the program's own lines carry this bit.
    static constexpr qint64 kOwnFlag = qint64(1) << 61;

    std::vector<std::unique_ptr<char[]>> m_chunks;
    qint64 m_size = 0;
    std::deque<qint64> m_lineStarts;
    QHash<qint64, LongLine> m_longLines; // ended lines with wide bytes and kMarkSpacing characters or more
    // The last line, still growing.
    LongLine m_open;
    Utf8State m_openState;
    LineBreaks m_breaks; // kept across clear(): an LF may still end a cleared break
};
