// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// "tocarbeep" followed by the beep number, two digits at least and never cut:
// "tocarbeep00" to "tocarbeep20", and "tocarbeep-1" when no beep is selected.
QByteArray comandoTocarBeep(int beep);
