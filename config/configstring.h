// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QByteArray>
#include <QByteArrayView>

#include <stdexcept>

// The configuration string: the thirteen settings as fixed-width fields with no
// separator, terminator or checksum. The board sends it as its dump, takes it
// as the write command, and a configuration file holds it.
inline constexpr qsizetype TamanhoStringConfig = 32;

struct ConfigField;

// A numeric field that does not hold an optionally signed run of decimal
// digits. text() is the field's bytes as they stood; the front ends word it
// (words/). what() is only for a developer's log.
class ConversionError : public std::runtime_error
{
public:
    enum class Kind {
        InvalidInteger, // text() is no integer
    };

    explicit ConversionError(QByteArray text);
    Kind kind() const { return Kind::InvalidInteger; }
    QByteArray text() const { return m_text; }

private:
    QByteArray m_text;
};

// Builds the string. Padding never cuts, so a password that does not have four
// characters, or a callsign that needs more than ten bytes, gives a string whose
// length is not TamanhoStringConfig: the callers decide what to do with it.
QByteArray buildConfigString(const ConfigPlaca &config);

// One field of the string, as the builder writes it: two records whose bytes
// agree here put the same setting into the board.
QByteArray buildConfigField(const ConfigField &field, const ConfigPlaca &config);

// The field's bytes in s, as far as s reaches.
QByteArrayView configFieldBytes(QByteArrayView s, const ConfigField &field);

// Decodes a string of any length; only its first 32 bytes count. Throws
// ConversionError for the first numeric field that does not convert.
ConfigPlaca parseConfigString(QByteArrayView s);

// Whether parseConfigString takes the string without a ConversionError.
bool configStringDecodes(QByteArrayView s);

// The strict integer conversion of the numeric fields.
int converterInteiro(QByteArrayView campo);
