// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

#include "config/configplaca.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The thirteen settings by field name, for people and for scripts.

// The field names, in the order of the configuration string.
QStringList fieldNames();

// Applies one "campo=valor" to the record. Refuses, with a Portuguese message
// (CliError, UsoInvalido) and the record untouched: an unknown field, a value
// outside the window's limits, a flag other than 0, 1, sim or não.
void applyAssignment(ConfigPlaca &config, const QString &assignment);

// Checks every setting against the window's limits: the same refusals as
// applyAssignment, for a record that came from a file, but for control
// characters in the callsign, which a board may hold and a copy of it keeps.
void checkLimits(const ConfigPlaca &config);

// The beacon sends the callsign as the station's legal identification; the
// window asks before writing one that CW cannot send, and a script has no one
// to ask: UsoInvalido, unless acceptAnyway (--aceitar-indicativo).
void checkCallsign(QByteArrayView callsign, bool acceptAnyway);
// The same with what checkWrite() found.
void checkCallsign(const QStringList &unsendable, QByteArrayView callsign, bool acceptAnyway);

// One line per setting: its label, ": " and its value as the window's
// fields describe it (texts in double quotes, the lists' items by their
// texts, the flags as "sim" or "não").
QString settingsText(const ConfigPlaca &config);

// The settings that differ on the board, one line each: the label, the value
// in a, " → " and the value in b. Empty when they are equal.
QString differencesText(const ConfigPlaca &a, const ConfigPlaca &b);

// One JSON object keyed by field name, in the string's order: the text
// settings as strings, the other numbers as numbers, the flags as booleans.
QByteArray settingsJson(const ConfigPlaca &config);
