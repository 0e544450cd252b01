// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>

// The shared test files live in tests/data; every test and the board
// simulator get its path as ZUNRO_TEST_DATA_DIR.
inline QString testDataPath(const char *name)
{
    return QStringLiteral(ZUNRO_TEST_DATA_DIR "/") + QString::fromUtf8(name);
}

// A file's bytes; a missing file ends the run, since no test means anything
// without it.
inline QByteArray testData(const char *name)
{
    QFile file(testDataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test data %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
    return file.readAll();
}

// A board that has been set up: every field away from its default.
inline ConfigPlaca boardExample()
{
    return {.indicativo = QByteArrayLiteral("PY2ABC"), .beaconIntervalo = 20, .beep = 7, .cosRx = 2, .cosLink = 1,
            .tempoMaxTx = 1, .tolerancia = QByteArrayLiteral("9999"), .cooler = 45, .senha = QByteArrayLiteral("4321"),
            .beepNoLink = true, .beepRotativo = false, .desabilitado = true, .beacon = true};
}

// The settings that segundo-exemplo.ro holds.
inline ConfigPlaca secondExample()
{
    return {.indicativo = QByteArrayLiteral("test"), .beaconIntervalo = 30, .beep = 20, .cosRx = 2, .cosLink = 1,
            .tempoMaxTx = 9, .tolerancia = QByteArrayLiteral("75"), .cooler = 0, .beepNoLink = true,
            .beepRotativo = true, .beacon = false};
}

// The factory settings with one change made.
inline ConfigPlaca with(const std::function<void(ConfigPlaca &)> &change)
{
    ConfigPlaca c;
    change(c);
    return c;
}

// Callsign fields as a board or a file may hold them, for the tests that
// take them through a file, the record, the window and back. field is the
// string's first ten bytes; back is what building the string again puts
// there: the same bytes, but where the string's own rules change them
// (a to z capitalised, bytes 0 to 32 trimmed from the ends and blanks added
// on the right).
struct CallsignBytes
{
    QByteArray name;
    QByteArray field;
    QByteArray back;
};

inline QList<CallsignBytes> callsignByteCases()
{
    const auto padded = [](QByteArray bytes) { return bytes.leftJustified(10, ' '); };
    QList<CallsignBytes> cases;
    const auto same = [&](const QByteArray &name, const QByteArray &bytes) {
        cases.append({name, padded(bytes), padded(bytes)});
    };
    // Four bytes at a time, each between letters: every control byte inside
    // the field, and every byte from 0x80 up alone, where none of them
    // begins or ends a valid UTF-8 character. CR and LF, which end a line
    // of the board's greeting, have a case of their own.
    const auto between = [](const QList<int> &bytes) {
        QByteArray field("A");
        for (qsizetype i = 0; i < bytes.size(); ++i)
            field += char(bytes.at(i)) + QByteArray(1, char('B' + i));
        return field;
    };
    const auto hex = [](int b) { return "0x" + QByteArray::number(b, 16).rightJustified(2, '0'); };
    QList<int> controls;
    for (int b = 0x00; b < 0x20; ++b) {
        if (b != '\r' && b != '\n')
            controls.append(b);
    }
    for (qsizetype i = 0; i < controls.size(); i += 4) {
        const QList<int> group = controls.mid(i, 4);
        same("controls " + hex(group.first()) + " to " + hex(group.last()), between(group));
    }
    same("CR and LF", "A\rB\nC\r\nD");
    same("DEL", "N0\x7f" "CALL");
    same("escape sequence", "A\x1b[2J" "B");
    for (int b = 0x80; b < 0x100; b += 4)
        same("bytes " + hex(b) + " to " + hex(b + 3) + " alone", between({b, b + 1, b + 2, b + 3}));
    same("lone continuation byte", "N0\x80" "CALL");
    same("0xFE 0xFF", "N0\xfe\xff" "CALL");
    same("three 0xFF", "\xff\xff\xff");
    same("ten bytes, none of them UTF-8", "\xe7\xe3\xf5\xe9\xea\xed\xf3\xfa\xe0\xfc");
    same("truncated two-byte character", "N0CALL\xc3");
    same("truncated three-byte character", "N0\xe2\x82" "CALL");
    same("overlong slash", "N0\xc0\xaf" "CALL");
    same("surrogate half", "N0\xed\xa0\x80" "CA");
    same("above U+10FFFF", "N0\xf4\x90\x80\x80");
    same("C1 control in UTF-8", "N0\xc2\x9b" "2J");
    same("accented letters in UTF-8", "PY\xc3\x87\xc3\x83" "O");
    same("euro sign", "PY\xe2\x82\xac" "1");
    same("four-byte character", "PY\xf0\x9f\x93\xa1");
    cases.append({"lower case around 0xFF", padded("py2\xff" "abc"), padded("PY2\xff" "ABC")});
    cases.append({"control at the end", padded("N0CALL\x01"), padded("N0CALL")});
    cases.append({"control and blank at the start", padded("\x02 N0\xff"), padded("N0\xff")});
    return cases;
}
