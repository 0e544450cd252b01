// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The window designs place their controls in pixels for a 12-pixel "Sans",
// the toolkit's default font at the standard resolution. Fixing it keeps
// captions whole whatever font size the desktop is set to; controls whose
// design gives a font of their own keep it. Windows the program opens over
// these (message boxes, file dialogs) keep the desktop's font.
void useDesignFont(QWidget *window);
