// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

// zunro-cli's sentences for the user, in the language of its environment:
// Cli::tr("...") where a sentence is written, QT_TRANSLATE_NOOP("Cli", "...")
// in a table and Cli::tr() where it is shown.
class Cli
{
    Q_DECLARE_TR_FUNCTIONS(Cli)
};
