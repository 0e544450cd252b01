// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Makes the fonts that scripts/setup.sh installs (fonts-dejavu-core) the only
// ones this process sees, with none of the machine's font rules, so that
// what a test measures in pixels is the same on every machine: "Sans" and
// every other family name resolve to DejaVu Sans.
namespace PinnedFonts {

// Call from the test class's static initMain(), before the application
// object reads the fonts.
void use();

// Empty when the fonts are pinned; otherwise why not, for QFAIL.
QString unavailableReason();

} // namespace PinnedFonts
