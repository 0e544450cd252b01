// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up settings of the application object, before any window exists:
// the program's title, its icon, and Qt's own texts (file dialogs, standard
// buttons) in Portuguese, as everything the user reads.
void setUpApplication();
