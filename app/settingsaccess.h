// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configplaca.h"

// The settings as the user holds them, to whoever works on them without
// knowing where they are shown (the connection takes a board's dump into
// them and writes them to the board).
class SettingsAccess
{
public:
    virtual ~SettingsAccess() = default;
    // Read with the read rules, which may bring a shown value into range.
    virtual ConfigPlaca read() = 0;
    // What read() gives, without its effect on what is shown.
    virtual ConfigPlaca asRead() const = 0;
    // Written with the write rules.
    virtual void write(const ConfigPlaca &config) = 0;
};
