// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"
#include "config/configstring.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>
#include <variant>

// What the program knows about each of the thirteen settings, in string
// order: the string's builder and decoder walk this table, and whatever shows,
// compares or checks settings takes its names, labels and ranges from here;
// the window finds each setting's control by the name given here.

// The kind of value, as the user sees it.
enum class ConfigKind {
    Text,   // free text, range = length in characters
    Digits, // text of decimal digits, leading zeros kept; range = length
    Number, // integer set with a spin button
    List,   // index into the field's items
    Flag,   // on or off
};

// How a field stands in the configuration string.
enum class ConfigCoding {
    Callsign,     // a to z capitalised, blanks on the right; trimmed when decoded
    Number,       // decimal, "0" on the left up to the width
    PaddedDigits, // the text, "0" on the left up to the width; decoded as a number
    RawText,      // the text unchanged and unpadded, both ways
    Flag,         // "1" or "0"; only "1" decodes as on
};

using ConfigMember = std::variant<QByteArray ConfigPlaca::*, int ConfigPlaca::*, bool ConfigPlaca::*>;

struct ConfigField
{
    QStringView name;  // the record's member, as the command line names it
    QStringView label; // what the window calls it
    // The object name of the window's control that holds it: an edit (Text,
    // Digits), a spin button (Number), a list (List) or a check box (Flag).
    QStringView control;
    ConfigKind kind;
    int minimum;       // Number and List: the value; Text and Digits: the length
    int maximum;
    qsizetype position; // 1-based, in bytes
    qsizetype width;
    ConfigCoding coding;
    ConfigMember member;
    std::span<const QStringView> items = {}; // List: the item texts by index
};

namespace ConfigItems {

inline constexpr QStringView beep[] = {
    u"Sem Beep", u"Beep 1",  u"Beep 2",  u"Beep 3",  u"Beep 4",  u"Beep 5",  u"Beep 6",
    u"Beep 7",   u"Beep 8",  u"Beep 9",  u"Beep 10", u"Beep 11", u"Beep 12", u"Beep 13",
    u"Beep 14",  u"Beep 15", u"Beep 16", u"Beep 17", u"Beep 18", u"Beep 19", u"Beep 20",
};
inline constexpr QStringView cosRx[] = {
    u"LOW (0) quando ativo (padrão)",
    u"HIGH (1) quando ativo",
    u"VOX - Detecção de Áudio",
};
inline constexpr QStringView cosLink[] = {
    u"LOW (0) quando ativo (padrão)",
    u"HIGH (1) quando ativo",
    u"DESATIVADO",
};

} // namespace ConfigItems

// The defaults are the record's initialisers.
inline constexpr auto configFields = std::to_array<ConfigField>({
    {u"indicativo", u"Indicativo", u"edtIndicativo", ConfigKind::Text, 0, 10, 1, 10, ConfigCoding::Callsign,
     &ConfigPlaca::indicativo},
    {u"beaconIntervalo", u"Intervalo mins", u"UpDown1", ConfigKind::Number, 3, 30, 11, 2, ConfigCoding::Number,
     &ConfigPlaca::beaconIntervalo},
    {u"beep", u"Beep Cortesia", u"beep", ConfigKind::List, 0, int(std::size(ConfigItems::beep)) - 1, 13, 2,
     ConfigCoding::Number, &ConfigPlaca::beep, ConfigItems::beep},
    {u"cosRx", u"COR do Rádio RX da Repetidora", u"cmbCOSRX", ConfigKind::List, 0,
     int(std::size(ConfigItems::cosRx)) - 1, 15, 1, ConfigCoding::Number, &ConfigPlaca::cosRx, ConfigItems::cosRx},
    {u"cosLink", u"COR do Rádio LINK", u"cmbCOSLINK", ConfigKind::List, 0, int(std::size(ConfigItems::cosLink)) - 1,
     16, 1, ConfigCoding::Number, &ConfigPlaca::cosLink, ConfigItems::cosLink},
    {u"tempoMaxTx", u"Tempo MAX de TX", u"UpDown2", ConfigKind::Number, 1, 9, 17, 1, ConfigCoding::Number,
     &ConfigPlaca::tempoMaxTx},
    {u"tolerancia", u"Tolerância p/ Beep (ms)", u"edtTolerancia", ConfigKind::Digits, 0, 4, 18, 4,
     ConfigCoding::PaddedDigits, &ConfigPlaca::tolerancia},
    {u"cooler", u"Cooler", u"UpDown4", ConfigKind::Number, 0, 999, 22, 3, ConfigCoding::Number, &ConfigPlaca::cooler},
    {u"senha", u"Senha Controle Remoto", u"senha", ConfigKind::Digits, 0, 4, 25, 4, ConfigCoding::RawText,
     &ConfigPlaca::senha},
    {u"beepNoLink", u"Beep e CW no Link", u"beepnolink", ConfigKind::Flag, 0, 1, 29, 1, ConfigCoding::Flag,
     &ConfigPlaca::beepNoLink},
    {u"beepRotativo", u"Beep Rotativo", u"beepRotativo", ConfigKind::Flag, 0, 1, 30, 1, ConfigCoding::Flag,
     &ConfigPlaca::beepRotativo},
    {u"desabilitado", u"Repetidor Desabilitado", u"desabilitado", ConfigKind::Flag, 0, 1, 31, 1,
     ConfigCoding::Flag, &ConfigPlaca::desabilitado},
    {u"beacon", u"Ativar Beacon", u"chkBeacon", ConfigKind::Flag, 0, 1, 32, 1, ConfigCoding::Flag,
     &ConfigPlaca::beacon},
});

namespace ConfigFieldsDetail {

consteval bool tilesTheString()
{
    qsizetype next = 1;
    for (const ConfigField &field : configFields) {
        if (field.position != next || field.width < 1)
            return false;
        next += field.width;
    }
    return next == TamanhoStringConfig + 1;
}

} // namespace ConfigFieldsDetail

static_assert(ConfigFieldsDetail::tilesTheString(),
              "the fields must follow each other without gap or overlap and fill the whole string");

// The record's member that the field names; T is QByteArray (Text and
// Digits), int or bool as the member is (a wrong T throws std::bad_variant_access).
template <typename T>
T &fieldValue(ConfigPlaca &config, const ConfigField &field)
{
    return config.*std::get<T ConfigPlaca::*>(field.member);
}
template <typename T>
const T &fieldValue(const ConfigPlaca &config, const ConfigField &field)
{
    return config.*std::get<T ConfigPlaca::*>(field.member);
}

// The field with that member name, or nullptr.
const ConfigField *findConfigField(QStringView name);

// The value as a user reads it: texts in double quotes, as visibleText()
// shows their bytes, numbers in decimal, a
// list's item text ("nenhum" for no selection, the number for an index the
// list does not have), flags as "sim" or "não".
QString valueText(const ConfigField &field, const ConfigPlaca &config);

// Whether the value lies in the field's range (and, for Digits, is digits).
bool valueInRange(const ConfigField &field, const ConfigPlaca &config);
