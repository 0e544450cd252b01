// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/configfields.h"
#include "config/configplaca.h"
#include "app/settingsaccess.h"

#include <array>

class QWidget;

// The settings as the window's controls hold them, bound by name: each row of
// configFields names its control, and one loop reads or writes them all. The
// controls' limits (a spin button's range, an edit's length and digits, a
// list's items) are set from the same rows, so the design holds none of them.
class SettingsBinder final : public SettingsAccess
{
public:
    // Finds each row's control among form's children. A control missing, or
    // of the wrong kind for its row, is a design error that stops the program.
    explicit SettingsBinder(QWidget *form);

    // Read with the read rules: spin positions are brought into range and
    // shown so.
    ConfigPlaca read() override;
    // What read() gives, without its effect: a spin edit that shows a value
    // out of range keeps showing it.
    ConfigPlaca asRead() const override;
    // Written with the write rules: texts and spin positions as they come, a
    // list index that the list does not have ignored (-1 clears it).
    void write(const ConfigPlaca &config) override;

private:
    std::array<QWidget *, configFields.size()> m_controls{};
};
