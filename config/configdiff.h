// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/boarddump.h"
#include "config/configplaca.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// One setting in which two records differ, with the texts to show: the
// field's member name, its label, and each record's value as valueText()
// gives it.
struct SettingDifference
{
    QString field;
    QString label;
    QString valueA;
    QString valueB;

    friend bool operator==(const SettingDifference &, const SettingDifference &) = default;
};

// The settings in which a and b differ, in string order. Two values differ
// when they would put different bytes into the configuration string, so
// "n0call" and "N0CALL", or a tolerance of "0500" and "500", are the same
// setting on the board.
QList<SettingDifference> compareConfigs(const ConfigPlaca &a, const ConfigPlaca &b);

// What differs between two configuration strings: the settings, as
// compareConfigs() gives them; or, when they differ only in bytes that
// decode alike or one does not decode, one item with an empty field, the
// label "Texto" and both strings' texts as visibleText() shows them. Empty
// when the bytes are equal.
QList<SettingDifference> compareConfigStrings(QByteArrayView a, QByteArrayView b);
// The same of strings decoded already: nothing is decoded again.
QList<SettingDifference> compareConfigStrings(const BoardDump &a, const BoardDump &b);
// The same of a string against one decoded already: only a is decoded.
QList<SettingDifference> compareConfigStrings(QByteArrayView a, const BoardDump &b);

// Two configuration strings as a message shows what differs between them,
// one line per setting: "Beep Cortesia: placa Beep 3, janela Beep 7", with
// nameA and nameB before each string's value. Strings that differ only in
// bytes that decode alike, or that do not decode, give one line with both
// texts ("Texto: placa ..., janela ..."). Empty when the bytes are equal.
QStringList differenceLines(QByteArrayView a, QByteArrayView b, const QString &nameA, const QString &nameB);
QStringList differenceLines(const BoardDump &a, const BoardDump &b, const QString &nameA, const QString &nameB);
QStringList differenceLines(QByteArrayView a, const BoardDump &b, const QString &nameA, const QString &nameB);
