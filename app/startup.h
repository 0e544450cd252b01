// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up settings of the application object, before any window exists:
// the program's title, its icon, and the catalogues of the window's language
// (ours and Qt's own, for file dialogs and standard buttons).
void setUpApplication();
