// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each system's atomic writing (atomicwrite_posix.cpp,
// atomicwrite_win.cpp) shares.

#include <QString>

// Far more than the copies of one second; a folder that has them all is
// refused rather than searched for ever.
constexpr int kMaxNameTries = 1000;

// Throws FileError: Não foi possível gravar o arquivo "<path>": <reason>.
[[noreturn]] void failToWrite(const QString &path, const QString &reason);

// The name itself for 1; then "-2", "-3"... before the extension.
QString numberedName(const QString &name, int n);
