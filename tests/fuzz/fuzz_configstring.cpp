// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration string decoder takes whatever a file or the board hands
// it. It may only return a record or throw ConversionError; a record it
// returns holds the callsign's bytes exactly, shows them without a control
// character, and survives being built and decoded again.
#include "config/configstring.h"
#include "config/textrules.h"
#include "config/visibletext.h"
#include "tests/fuzz/fuzzcheck.h"
#include "words/configwords.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

struct Decoded
{
    std::optional<ConfigPlaca> config;
    std::string error;
};

Decoded decode(QByteArrayView text)
{
    try {
        return {parseConfigString(text), {}};
    } catch (const ConversionError &e) {
        const QByteArray message = ConfigWords::conversion(e).toUtf8();
        FUZZ_CHECK(message.startsWith("\""), "conversion error without the field in quotes");
        FUZZ_CHECK(message.endsWith("\" is an invalid integer"), "conversion error without its closing words");
        FUZZ_CHECK(QByteArrayView(message).isValidUtf8(), "conversion error that is not UTF-8");
        FUZZ_CHECK(e.text().size() <= TamanhoStringConfig, "conversion error with more than a field");
        return {std::nullopt, message.toStdString()};
    } catch (...) {
        FUZZ_CHECK(false, "decoding threw something other than ConversionError");
    }
    return {};
}

// Building capitalises the callsign and decoding keeps what it is given, so a
// lower-case callsign comes back in capitals: a difference the format makes
// on purpose.
ConfigPlaca asBuilt(ConfigPlaca config)
{
    for (char &c : config.indicativo) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return config;
}

// Nothing a terminal or an edit would act on instead of showing: no C0 or C1
// control, no DEL.
bool showsNoControl(const QString &shown)
{
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const Decoded decoded = decode(input);

    if (input.size() > TamanhoStringConfig) {
        const Decoded head = decode(input.first(TamanhoStringConfig));
        FUZZ_CHECK(head.config == decoded.config && head.error == decoded.error,
                   "bytes after the first 32 changed the result");
    }
    const QString shownInput = visibleText(input);
    FUZZ_CHECK(showsNoControl(shownInput), "a control character is shown as it is");
    FUZZ_CHECK(bytesOfVisibleText(shownInput, input) == input, "the bytes behind their own text are lost");
    if (!decoded.config)
        return 0;

    const QByteArrayView callsignField = input.first(std::min<qsizetype>(input.size(), 10));
    FUZZ_CHECK(decoded.config->indicativo == TextRules::trimmedBlanksAndControls(callsignField),
               "the callsign is not the field's bytes without blanks and controls at the ends");

    // Only a string that leaves the program must read back: writing to the board
    // and saving refuse a password without four characters, and with it a
    // 32-byte string where a long callsign makes up for a short password.
    const QByteArray built = buildConfigString(*decoded.config);
    if (built.size() != TamanhoStringConfig || decoded.config->senha.size() != 4)
        return 0;

    const Decoded again = decode(built);
    FUZZ_CHECK(again.config, "a built string of 32 bytes does not decode");
    FUZZ_CHECK(*again.config == asBuilt(*decoded.config), "decoding the built string gave another record");
    FUZZ_CHECK(buildConfigString(*again.config) == built, "building is not stable");
    return 0;
}
