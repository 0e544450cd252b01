// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/logstore.h"

#include "config/textrules.h"
#include "config/utf8.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xfffd;

// Must split bytes into characters exactly as Utf8State::step does, because columns are counted
// there and the text is decoded here. One character above U+FFFF is one column but two QChars in
// the result.
void decodeInto(QString &out, QByteArrayView raw)
{
    const auto *p = reinterpret_cast<const unsigned char *>(raw.data());
    const auto *end = p + raw.size();
    while (p < end) {
        if (*p < 0x80) {
            // Runs of ASCII, the usual case, in one go.
            const auto *q = p;
            while (q < end && *q < 0x80)
                ++q;
            out.append(QLatin1StringView(reinterpret_cast<const char *>(p), q - p));
            p = q;
            continue;
        }
        const Utf8::Lead lead = Utf8::leadOf(*p++);
        // A byte that cannot begin a sequence stands alone as one U+FFFD, and decoding goes on at
        // the next byte.
        if (lead.need < 0) {
            out.append(QChar(kReplacement));
            continue;
        }
        char32_t code = lead.bits;
        int need = lead.need;
        unsigned char low = lead.low, high = lead.high;
        // The lead narrows the range of the first continuation byte only; those after it may be
        // anything from 0x80 to 0xbf. A byte out of range is not consumed, so E2 82 41 gives one
        // U+FFFD for the first two bytes and then "A".
        while (need > 0 && p < end && *p >= low && *p <= high) {
            code = (code << 6) | (*p++ & 0x3f);
            --need;
            low = 0x80;
            high = 0xbf;
        }
        if (need > 0) {
            out.append(QChar(kReplacement));
        } else if (code > 0xffff) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(char16_t(code)));
        }
    }
}

} // namespace

// A byte that fits the pending sequence continues it; any other abandons that sequence and begins
// a character of its own. The state needs no look-ahead, so a sequence may be split between two
// pieces.
bool LogStore::Utf8State::step(unsigned char byte)
{
    if (need > 0 && byte >= low && byte <= high) {
        --need;
        low = 0x80;
        high = 0xbf;
        return false;
    }
    const Utf8::Lead lead = Utf8::leadOf(byte);
    // An invalid lead has a negative need; held as 0, it lets nothing continue it, so the
    // following byte begins a new character.
    need = std::max(lead.need, 0);
    low = lead.low;
    high = lead.high;
    return true;
}

LogStore::LogStore()
{
    // There is at least one line from here on, which lets m_lineStarts.back() and lineCount() - 1
    // be used without a check.
    beginLine(0);
}

LogStore::~LogStore() = default;

void LogStore::beginLine(qint64 start)
{
    m_lineStarts.push_back(start);
}

// Call this before beginLine, while lineCount() - 1 is still the line being closed. Only a wide
// line of kMarkSpacing characters or more keeps its length and marks; lineLength works out the
// others again when asked.
void LogStore::closeLastLine()
{
    if (hasWideBytes(lineCount() - 1) && m_open.length >= kMarkSpacing)
        m_longLines.insert(lineCount() - 1, std::move(m_open));
    m_open = LongLine();
    m_openState = Utf8State();
}

void LogStore::store(QByteArrayView piece)
{
    qint64 copied = 0;
    while (copied < piece.size()) {
        // The low 16 bits of an offset are the place in the chunk and the rest is the chunk's
        // index: offset 70000 is byte 4464 of chunk 1. Full chunks are never moved or copied as
        // the log grows.
        const qint64 inChunk = m_size & (kChunkSize - 1);
        if (inChunk == 0 && (m_size >> kChunkBits) == qint64(m_chunks.size()))
            m_chunks.push_back(std::unique_ptr<char[]>(new char[kChunkSize])); // pages stay untouched until written
        const qint64 n = std::min(kChunkSize - inChunk, piece.size() - copied);
        std::memcpy(m_chunks[m_size >> kChunkBits].get() + inChunk, piece.data() + copied, size_t(n));
        copied += n;
        m_size += n;
    }
}

// What is unfinished at the end of a piece stays in m_breaks, m_open and m_openState, so the
// result does not depend on how the bytes were divided into pieces.
void LogStore::append(QByteArrayView piece)
{
    // The bytes, as they came.
    store(piece);

    // The lines and, for the last one, its characters.
    qint64 offset = m_size - piece.size();
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        const qint64 at = offset++;
        switch (m_breaks.feed(c)) {
        case LineBreaks::Byte::LfOfCrLf:
            // In "ab" CR LF the CR opens a line at 3 and the LF moves that start to 4. Overwriting
            // the whole entry loses no flag, since an empty line has none.
            m_lineStarts.back() = at + 1; // the line after the CR is still empty
            continue;
        case LineBreaks::Byte::Break:
            closeLastLine();
            beginLine(at + 1);
            continue;
        case LineBreaks::Byte::Text:
            break;
        }
        if (byte >= 0x80)
            m_lineStarts.back() |= kWideFlag;
        if (m_openState.step(byte)) {
            // The length before counting is this character's index, so marks[0] is the offset of
            // character 1024 and marks[1] that of 2048. Marks are taken in ASCII lines too,
            // because a wide byte may still come later in the line.
            if (m_open.length > 0 && m_open.length % kMarkSpacing == 0)
                m_open.marks.push_back(at);
            ++m_open.length;
        }
    }
}

void LogStore::appendMark(QStringView text)
{
    QString shown = text.toString();
    // No LF may remain in the text: lineEnd takes the first LF after a mark's start as its end.
    for (QChar &c : shown) {
        if (TextRules::isControl(c.unicode()))
            c = TextRules::controlPicture(c.unicode());
    }
    QByteArray bytes = shown.toUtf8();
    if (bytes.size() > kMaxMarkBytes) {
        qsizetype cut = kMaxMarkBytes;
        // If a three-byte character occupies bytes 511 to 513, byte 512 is a continuation byte, so
        // the cut moves back to 511 and the whole character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xc0) == 0x80)
            --cut; // whole characters only
        bytes.truncate(cut);
    }

    // A received line still open ends here. The state of the board's line
    // breaks is left alone: an LF that completes a CR received before the
    // mark still belongs to that CR's break.
    if (lineStart(lineCount() - 1) < m_size) {
        store("\n");
        closeLastLine();
        beginLine(m_size);
    }
    const qint64 start = m_size;
    // The mark goes straight to store, past m_breaks and m_openState, so m_open stays empty and a
    // wide mark is measured by reading its few bytes.
    store(bytes);
    store("\n");
    const bool wide = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    m_lineStarts.back() = start | kOwnFlag | (wide ? kWideFlag : 0);
    closeLastLine();
    beginLine(m_size);
}

bool LogStore::isMark(qint64 line) const
{
    return line >= 0 && line < lineCount() && (m_lineStarts[size_t(line)] & kOwnFlag);
}

// An LF completing a CR from before the clear is still stored, at offset 0, and moves the first
// line's start to 1.
void LogStore::clear()
{
    // A pending CR stays pending: an LF that follows belongs to the break
    // that was cleared, and must not open an empty line.
    m_chunks.clear();
    m_size = 0;
    m_lineStarts.clear();
    m_longLines.clear();
    m_open = LongLine();
    m_openState = Utf8State();
    beginLine(0);
}

char LogStore::byteAt(qint64 offset) const
{
    return m_chunks[size_t(offset >> kChunkBits)][offset & (kChunkSize - 1)];
}

// Entries carry flags in bits 61 and 62, so an offset must be read through here and not straight
// from m_lineStarts.
qint64 LogStore::lineStart(qint64 line) const
{
    return m_lineStarts[size_t(line)] & ~(kWideFlag | kOwnFlag);
}

bool LogStore::hasWideBytes(qint64 line) const
{
    return m_lineStarts[size_t(line)] & kWideFlag;
}

qint64 LogStore::lineEnd(qint64 line) const
{
    if (line == lineCount() - 1)
        return m_size;
    const qint64 start = lineStart(line);
    // A mark ends at its own LF, which may be followed by the LF of a CR
    // that the board sent before it.
    if (isMark(line)) {
        qint64 at = start;
        while (byteAt(at) != '\n')
            ++at;
        return at;
    }
    const qint64 next = lineStart(line + 1);
    // For "ab" CR LF the next line starts at 4 and the text ends at 2; with a lone CR or LF the
    // next start is 3 and the end is again 2. The comparison with start keeps an empty line from
    // looking at bytes before its own.
    if (byteAt(next - 1) == '\n' && next - 2 >= start && byteAt(next - 2) == '\r')
        return next - 2;
    return next - 1;
}

// Without wide bytes, characters equal bytes and a subtraction is enough. A wide line takes its
// length from m_open while it grows, or from m_longLines once ended. A line number out of range
// has length 0.
qint64 LogStore::lineLength(qint64 line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    if (!hasWideBytes(line))
        return lineEnd(line) - lineStart(line);
    if (line == lineCount() - 1)
        return m_open.length;
    if (const auto it = m_longLines.constFind(line); it != m_longLines.cend())
        return it->length;
    // A line of fewer than kMarkSpacing characters: read it.
    qint64 length = 0;
    Utf8State state;
    for (qint64 at = lineStart(line), end = lineEnd(line); at < end; ++at)
        length += state.step(static_cast<unsigned char>(byteAt(at)));
    return length;
}

qint64 LogStore::trailingBlanks(qint64 line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    const qint64 start = lineStart(line);
    const qint64 end = lineEnd(line);
    // Bytes can be counted as characters here, since 0x20 never occurs inside a UTF-8 sequence.
    // The limit keeps a huge run of blanks from being scanned whole at each call.
    const qint64 stop = std::max(start, end - 4 * kMarkSpacing);
    qint64 at = end;
    while (at > stop && byteAt(at - 1) == ' ')
        --at;
    return end - at;
}

// A column at or below 0 gives the line's start, one past the last character its end.
qint64 LogStore::byteOfColumn(qint64 line, qint64 column) const
{
    const qint64 start = lineStart(line);
    const qint64 end = lineEnd(line);
    if (column <= 0)
        return start;
    if (!hasWideBytes(line))
        return std::min(start + column, end);

    const std::vector<qint64> *marks = nullptr;
    if (line == lineCount() - 1)
        marks = &m_open.marks;
    else if (const auto it = m_longLines.constFind(line); it != m_longLines.cend())
        marks = &it->marks;
    qint64 at = start;
    qint64 character = 0;
    if (marks) {
        // Column 2500 uses marks[1], character 2048, and steps over the remaining 452. The minimum
        // covers columns beyond the last mark. A mark is at a character's first byte, so a fresh
        // Utf8State is right there.
        const qint64 mark = std::min<qint64>(column / kMarkSpacing, qint64(marks->size()));
        if (mark > 0) {
            at = (*marks)[size_t(mark - 1)];
            character = mark * kMarkSpacing;
        }
    }
    Utf8State state;
    for (; at < end; ++at) {
        if (state.step(static_cast<unsigned char>(byteAt(at)))) {
            if (character == column)
                return at;
            ++character;
        }
    }
    return end;
}

QByteArray LogStore::bytes(qint64 from, qint64 to) const
{
    from = std::clamp<qint64>(from, 0, m_size);
    // Clamped after from, so a reversed or outlying range gives an empty array.
    to = std::clamp<qint64>(to, from, m_size);
    QByteArray out(to - from, Qt::Uninitialized);
    qint64 done = 0;
    while (from + done < to) {
        const qint64 at = from + done;
        const qint64 inChunk = at & (kChunkSize - 1);
        const qint64 n = std::min(kChunkSize - inChunk, to - at);
        std::memcpy(out.data() + done, m_chunks[size_t(at >> kChunkBits)].get() + inChunk, size_t(n));
        done += n;
    }
    return out;
}

void LogStore::appendDecoded(QString &out, qint64 from, qint64 to) const
{
    decodeInto(out, bytes(from, to));
}

QString LogStore::lineText(qint64 line, qint64 from, qint64 to) const
{
    if (line < 0 || line >= lineCount())
        return QString();
    if (to < 0)
        to = lineLength(line);
    if (to <= from)
        return QString();
    const qint64 first = byteOfColumn(line, from);
    const qint64 last = byteOfColumn(line, to);
    QString out;
    // Decoding never yields more QChars than there were bytes, so this is enough room.
    out.reserve(last - first);
    appendDecoded(out, first, last);
    return out;
}

QString LogStore::text(LogPosition from, LogPosition to, QStringView lineBreak) const
{
    if (to < from)
        std::swap(from, to);
    from.line = std::clamp<qint64>(from.line, 0, lineCount() - 1);
    to.line = std::clamp<qint64>(to.line, 0, lineCount() - 1);
    QString out;
    for (qint64 line = from.line; line <= to.line; ++line) {
        const qint64 first = line == from.line ? from.column : 0;
        const qint64 last = line == to.line ? to.column : -1;
        out += lineText(line, first, last);
        if (line != to.line)
            out += lineBreak;
    }
    return out;
}

QByteArray LogStore::utf8Text(QByteArrayView lineBreak) const
{
    QByteArray out;
    out.reserve(m_size);
    QString decoded;
    for (qint64 line = 0; line < lineCount(); ++line) {
        if (line > 0)
            out += lineBreak;
        const qint64 start = lineStart(line);
        const qint64 end = lineEnd(line);
        // An ASCII line is already valid UTF-8 and is copied; only wide lines go through decoding,
        // which turns invalid sequences into U+FFFD.
        if (!hasWideBytes(line)) {
            out += bytes(start, end);
        } else {
            decoded.clear();
            appendDecoded(decoded, start, end);
            out += decoded.toUtf8();
        }
    }
    return out;
}
