// SPDX-License-Identifier: GPL-3.0-or-later
// The dump rule takes the board's bytes in whatever pieces the serial layer
// delivers. The input is a list of pieces, each a length byte
// followed by that many bytes (the last one takes what is left), so the
// fuzzer chooses the cut points as well as the bytes.
#include "tests/fuzz/fuzzcheck.h"
#include "link/seriallog.h"
#include "config/configstring.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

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
    std::optional<QByteArray> dumpLine;
    std::optional<qsizetype> misplacedDumpLine;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

// The dump line, checked after each piece, and what is found at the end.
Outcome feed(const QList<QByteArrayView> &pieces, const QByteArray &finalThirdLine)
{
    SerialLog log;
    QByteArray seen;
    std::optional<QByteArray> frozenDump;
    bool thirdLineComplete = false;
    for (const QByteArrayView piece : pieces) {
        log.append(piece);
        seen += piece;
        const std::optional<QByteArray> dump = log.dumpLine();
        if (dump) {
            FUZZ_CHECK(dump->size() >= 32, "a dump line shorter than 32 bytes");
            FUZZ_CHECK(dump->size() <= SerialLog::MaxDumpLineBytes, "a dump line kept beyond its cap");
            FUZZ_CHECK(finalThirdLine.startsWith(*dump), "the dump line is not the third line's bytes");
        }
        if (thirdLineComplete)
            FUZZ_CHECK(dump == frozenDump, "the dump line changed after its line ended");
        if (linesOf(seen).count >= 4 && !thirdLineComplete) {
            thirdLineComplete = true;
            frozenDump = dump;
        }
    }
    return {log.dumpLine(), log.misplacedDumpLine()};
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
    const std::optional<QByteArray> expectedDump =
        thirdLine.size() >= 32 ? std::optional(thirdLine.left(SerialLog::MaxDumpLineBytes)) : std::nullopt;
    FUZZ_CHECK(split.dumpLine == expectedDump, "the dump line differs from the stream's third line");
    // The first line other than the third whose start decodes as a
    // configuration, counted from 1.
    std::optional<qsizetype> misplaced;
    for (qsizetype i = 0; i < expected.lines.size() && !misplaced; ++i) {
        const QByteArray &line = expected.lines.at(i);
        if (i != 2 && line.size() >= 32 && configStringDecodes(line.first(32)))
            misplaced = i + 1;
    }
    FUZZ_CHECK(split.misplacedDumpLine == misplaced, "the misplaced dump line differs from the stream's");

    // Where the cuts fall changes nothing.
    FUZZ_CHECK(feed({QByteArrayView(stream)}, thirdLine) == split, "the outcome depends on where the pieces were cut");
    return 0;
}
