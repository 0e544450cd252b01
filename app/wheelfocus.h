// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// A setting takes the mouse wheel only while it has the focus: a pointer
// that happens to rest over a list while the user scrolls must not change
// it (a wrong COR polarity takes a repeater off the air). Unfocused, the
// wheel goes on to the control's parent, and the wheel no longer gives the
// focus; a click or Tab does, as for any setting that matters.
void takeWheelOnlyWithFocus(QWidget *control);
