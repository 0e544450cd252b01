// SPDX-License-Identifier: GPL-3.0-or-later
// The serial log's line logic takes the board's bytes in whatever pieces the
// serial layer delivers. The input is a list of pieces, each a length byte
// followed by that many bytes (the last one takes what is left), so the
// fuzzer chooses the cut points as well as the bytes.
#include "tests/fuzz/fuzzcheck.h"
#include "link/seriallog.h"
#include "config/configstring.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// The lines as the log defines them, worked out on the whole stream at once:
// CR, LF and CR LF each end a line; an empty last line is no line.
struct Lines
{
    QList<QByteArray> lines;
    qsizetype count = 0;
    bool lastLineOpen = false; // bytes after the last break
};

Lines linesOf(QByteArrayView stream)
{
    Lines result;
    QByteArray current;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const char byte = stream[i];
        if (byte == '\r' || byte == '\n') {
            result.lines.append(current);
            current.clear();
            if (byte == '\r' && i + 1 < stream.size() && stream[i + 1] == '\n')
                ++i;
        } else {
            current.append(byte);
        }
    }
    result.lastLineOpen = !current.isEmpty();
    if (result.lastLineOpen)
        result.lines.append(current);
    result.count = result.lines.size();
    return result;
}

struct Outcome
{
    QString shown;
    qsizetype lineCount = 0;
    std::optional<QByteArray> dumpLine;
    std::optional<qsizetype> misplacedDumpLine;
};

Outcome feed(const QList<QByteArrayView> &pieces, const QByteArray &finalThirdLine)
{
    SerialLog log;
    Outcome outcome;
    std::optional<QByteArray> frozenDump;
    bool thirdLineComplete = false;
    for (const QByteArrayView piece : pieces) {
        const qsizetype linesBefore = log.lineCount();
        const QString shown = log.append(piece);
        outcome.shown += shown;

        for (const QChar c : shown)
            FUZZ_CHECK(c == u'\n' || c == u'\t' || c.unicode() >= 0x20, "a control character is shown raw");

        const qsizetype lines = log.lineCount();
        FUZZ_CHECK(lines >= linesBefore, "the line count went down");

        const std::optional<QByteArray> dump = log.dumpLine();
        if (dump) {
            FUZZ_CHECK(dump->size() >= 32, "a dump line shorter than 32 bytes");
            FUZZ_CHECK(lines >= 3, "a dump line before there are three lines");
            FUZZ_CHECK(finalThirdLine.startsWith(*dump), "the dump line is not the third line's bytes");
        }
        if (thirdLineComplete)
            FUZZ_CHECK(dump == frozenDump, "the dump line changed after its line ended");
        if (lines >= 4 && !thirdLineComplete) {
            thirdLineComplete = true;
            frozenDump = dump;
        }
    }
    outcome.lineCount = log.lineCount();
    outcome.dumpLine = log.dumpLine();
    outcome.misplacedDumpLine = log.misplacedDumpLine();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArrayView> pieces = splitIntoPieces(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QByteArray stream;
    for (const QByteArrayView piece : pieces)
        stream += piece;

    const Lines expected = linesOf(stream);
    const QByteArray thirdLine = expected.lines.size() > 2 ? expected.lines.at(2) : QByteArray();

    const Outcome split = feed(pieces, thirdLine);
    FUZZ_CHECK(split.lineCount == expected.count, "the line count differs from the stream's lines");
    FUZZ_CHECK(split.dumpLine == (thirdLine.size() >= 32 ? std::optional(thirdLine) : std::nullopt),
               "the dump line differs from the stream's third line");
    // The first line other than the third whose start decodes as a
    // configuration, counted from 1.
    std::optional<qsizetype> misplaced;
    for (qsizetype i = 0; i < expected.lines.size() && !misplaced; ++i) {
        const QByteArray &line = expected.lines.at(i);
        if (i != 2 && line.size() >= 32 && configStringDecodes(line.first(32)))
            misplaced = i + 1;
    }
    FUZZ_CHECK(split.misplacedDumpLine == misplaced, "the misplaced dump line differs from the stream's");

    // Each line break is shown as one '\n'.
    const qsizetype shownBreaks = split.shown.count(u'\n');
    FUZZ_CHECK(shownBreaks == expected.count - (expected.lastLineOpen ? 1 : 0),
               "the shown line breaks do not match the lines");

    // No printable ASCII byte is lost, not even one right after an invalid
    // sequence; the visible symbols for controls may add characters.
    qsizetype matched = 0;
    QByteArray printable;
    for (const char byte : stream) {
        if (byte >= 0x20 && byte < 0x7f)
            printable.append(byte);
    }
    for (const QChar c : split.shown) {
        if (matched < printable.size() && c == QLatin1Char(printable.at(matched)))
            ++matched;
    }
    FUZZ_CHECK(matched == printable.size(), "a printable byte is missing from the shown text");

    // Where the cuts fall changes nothing, a character split across pieces
    // included.
    const Outcome whole = feed({QByteArrayView(stream)}, thirdLine);
    FUZZ_CHECK(whole.shown == split.shown, "the shown text depends on where the pieces were cut");
    FUZZ_CHECK(whole.lineCount == split.lineCount, "the line count depends on where the pieces were cut");
    FUZZ_CHECK(whole.dumpLine == split.dumpLine, "the dump line depends on where the pieces were cut");
    FUZZ_CHECK(whole.misplacedDumpLine == split.misplacedDumpLine,
               "the misplaced dump line depends on where the pieces were cut");
    return 0;
}
