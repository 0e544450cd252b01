// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The edit that a spin button is bound to is one number field to a screen
// reader: a spin button with the buddy label's name, the number as its value
// and its text, and a value change whenever the number moves. Qt would hand
// it out as read-only text, and a screen reader would not say the number as
// the arrows change it. Installed once, by the first spin button.
void installAccessibleNumbers();
