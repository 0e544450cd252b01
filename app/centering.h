// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Places a dialog over the centre of its parent window, wherever that window
// has been moved since the dialog was last shown.
void centerOverMainWindow(QWidget *dialog);
