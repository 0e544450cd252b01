// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The help texts, in the program's language: the program's and each command's.
QString programHelp();
// Empty for an unknown command.
QString commandHelp(const QString &command);
// The line that follows a usage error.
QString usageHint(const QString &command);
