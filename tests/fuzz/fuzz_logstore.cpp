// SPDX-License-Identifier: GPL-3.0-or-later
// The store behind the log's view, and the rows it wraps into, fed the
// board's bytes in whatever pieces the serial layer delivers. The input is a
// width byte, then a list of pieces, each a length byte followed by that many
// bytes (the last one takes what is left); a length byte of 255 is "Limpar",
// and one of 254 makes the next piece's bytes, as letters, a line of the
// program's own.
#include "tests/fuzz/fuzzcheck.h"
#include "link/logstore.h"
#include "link/logwrap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUtf8StringView>

#include <algorithm>
#include <cstdint>

namespace {

constexpr unsigned char kClear = 255;
constexpr unsigned char kMark = 254;

// The lines as the log defines them, worked out byte by byte apart from the
// store: CR, LF and CR LF each end a line; an LF right after a CR belongs to
// its break, also across a clear.
struct Model
{
    QList<QByteArray> lines{QByteArray()};
    QList<bool> marks{false};
    bool lastWasCr = false;
    qint64 bytes = 0;

    // The mark ends a line still open; an LF that follows still belongs to
    // a CR before it.
    void mark(const QByteArray &text)
    {
        if (!lines.last().isEmpty()) {
            lines.append(QByteArray());
            marks.append(false);
            ++bytes;
        }
        lines.last() = text;
        marks.last() = true;
        lines.append(QByteArray());
        marks.append(false);
        bytes += text.size() + 1;
    }

    void append(QByteArrayView piece)
    {
        bytes += piece.size();
        for (const char c : piece) {
            if (lastWasCr && c == '\n') {
                lastWasCr = false;
                continue;
            }
            lastWasCr = false;
            if (c == '\r' || c == '\n') {
                lines.append(QByteArray());
                marks.append(false);
                lastWasCr = c == '\r';
            } else {
                lines.last().append(c);
            }
        }
    }
    void clear()
    {
        lines = {QByteArray()};
        marks = {false};
        bytes = 0;
    }
};

QString asciiOf(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out.append(c);
    }
    return out;
}

void checkLine(const LogStore &store, qint64 line, const QByteArray &bytes)
{
    const QString text = store.lineText(line);
    const QList<uint> characters = text.toUcs4();
    FUZZ_CHECK(store.lineLength(line) == characters.size(), "a line's length is not its characters");
    if (QUtf8StringView(bytes).isValidUtf8())
        FUZZ_CHECK(text == QString::fromUtf8(bytes), "valid UTF-8 reads differently from Qt's decoding");
    FUZZ_CHECK(asciiOf(text) == asciiOf(QString::fromLatin1(bytes)), "an ASCII byte is lost or added");
    FUZZ_CHECK(characters.size() <= bytes.size(), "more characters than bytes");

    // Any stretch reads as the same part of the whole line.
    const qint64 length = characters.size();
    for (const qint64 step : {qint64(1), qint64(7), LogStore::kMarkSpacing - 1, LogStore::kMarkSpacing + 3}) {
        for (qint64 from = 0; from < length; from += std::max<qint64>(step, length / 8)) {
            const qint64 to = std::min(length, from + step);
            const QString part = store.lineText(line, from, to);
            FUZZ_CHECK(part.toUcs4() == characters.mid(from, to - from), "a stretch of a line reads differently");
        }
    }
}

void check(const LogStore &store, const Model &model, int columns)
{
    FUZZ_CHECK(store.lineCount() == model.lines.size(), "the line count differs from the bytes' lines");
    FUZZ_CHECK(store.byteCount() == model.bytes, "the byte count differs from the bytes received");
    QByteArray joined;
    for (qint64 line = 0; line < store.lineCount(); ++line) {
        checkLine(store, line, model.lines.at(line));
        FUZZ_CHECK(store.isMark(line) == model.marks.at(line), "a line is taken for a mark or a mark is lost");
        if (line > 0)
            joined += "\r\n";
        joined += store.lineText(line).toUtf8();
    }
    FUZZ_CHECK(store.utf8Text("\r\n") == joined, "the saved text is not the lines' text");

    LogWrap wrap(store);
    wrap.setColumns(columns);
    qint64 row = 0;
    for (qint64 line = 0; line < store.lineCount(); ++line) {
        const qint64 rows = wrap.rowsOf(line);
        const QByteArray &bytes = model.lines.at(line);
        qsizetype blanks = 0;
        while (blanks < bytes.size() && bytes[bytes.size() - 1 - blanks] == ' ')
            ++blanks;
        FUZZ_CHECK(store.trailingBlanks(line) == std::min<qint64>(blanks, 4 * LogStore::kMarkSpacing),
                   "the blanks that end a line are miscounted");
        FUZZ_CHECK(rows == std::max<qint64>(1, (store.lineLength(line) - store.trailingBlanks(line) + columns - 1) / columns),
                   "a line's rows do not fit its length");
        FUZZ_CHECK(wrap.firstRowOf(line) == row, "a line's first row is wrong");
        FUZZ_CHECK((wrap.rowAt(row) == LogRow{line, 0}), "a first row maps to another place");
        FUZZ_CHECK((wrap.rowAt(row + rows - 1) == LogRow{line, rows - 1}), "a last row maps to another place");
        row += rows;
    }
    FUZZ_CHECK(wrap.rowCount() == row, "the row count is not the sum of the lines' rows");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int columns = 1 + data[0] % 64;
    QByteArrayView input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    LogStore store;
    LogWrap following(store); // kept up to date piece by piece, as the view does
    following.setColumns(columns);
    Model model;
    QByteArray sinceClear;
    bool cleared = false;
    bool marked = false;
    while (!input.isEmpty()) {
        const auto length = static_cast<unsigned char>(input.front());
        input = input.sliced(1);
        if (length == kClear) {
            store.clear();
            following.reset();
            model.clear();
            sinceClear.clear();
            cleared = true;
            continue;
        }
        if (length == kMark && !input.isEmpty()) {
            const auto markLength = static_cast<unsigned char>(input.front());
            input = input.sliced(1);
            QByteArray text = input.first(std::min<qsizetype>(markLength, input.size())).toByteArray();
            input = input.sliced(text.size());
            for (char &c : text)
                c = char('a' + static_cast<unsigned char>(c) % 26);
            store.appendMark(QString::fromLatin1(text));
            following.sync();
            model.mark(text);
            marked = true;
            continue;
        }
        const QByteArrayView piece = input.first(std::min<qsizetype>(length, input.size()));
        input = input.sliced(piece.size());
        store.append(piece);
        following.sync();
        model.append(piece);
        sinceClear += piece;
        FUZZ_CHECK(following.rowCount() >= store.lineCount(), "fewer rows than lines");
    }
    check(store, model, columns);

    LogWrap fresh(store);
    fresh.setColumns(columns);
    FUZZ_CHECK(following.rowCount() == fresh.rowCount(), "rows kept up piece by piece differ from rows counted anew");

    // Where the cuts fall changes nothing.
    if (!cleared && !marked) {
        LogStore whole;
        whole.append(sinceClear);
        FUZZ_CHECK(whole.utf8Text("\n") == store.utf8Text("\n"), "the text depends on where the pieces were cut");
    }
    return 0;
}
