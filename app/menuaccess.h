// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenuBar;

// Menu items tell a screen reader their shortcut as an accelerator. Qt
// hands AT-SPI an item's shortcut alone where a screen reader expects
// "mnemonic;path;accelerator", so Orca took Ctrl+O for a key path and never
// said it. Installed once, by the window that holds the menus.
void installAccessibleMenuItems();

// F10 opens the menu bar's first menu, as on every desktop; Qt leaves it to
// the program on Linux. The arrows then move through the menus. Whether the
// menus were opened with F10 or Alt, an item of the bar itself gives the keys
// back where they were before its dialog opens, so they are there again
// when it closes.
void openMenuBarOnF10(QMenuBar *bar);
