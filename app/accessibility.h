// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFileDialog;
class QWidget;

// Lists tell a screen reader what they set and what is chosen. Qt names a
// drop-down list on Linux by its chosen item alone, and its bridge to AT-SPI
// hands a screen reader no value for it: two lists with the same items would
// sound alike, and the choice was never said after the label. So a list is
// named by its label (its accessible name, its buddy label's text or its
// group's title), and one that is not editable reads its chosen item as its
// text, told anew at every change: "COR do Rádio LINK", then "DESATIVADO".
// An editable list's text is read from its line. Installed once; every
// window that holds a list calls it.
void installAccessibleLists();

// Qt's own file dialog leaves two of its lists without their labels as
// buddies ("Examinar:", "Arquivos do tipo:"), so a screen reader would name
// them by their items alone; this pairs them.
void labelFileDialogLists(QFileDialog *dialog);

// A button that is disabled while its work goes on (a write to the board)
// hands the keyboard focus on to the next control, as Qt does with any
// control that loses its use. Once enabled again it takes the focus back,
// unless the user has moved it meanwhile, so that the answer to its work
// leaves the user where the work began.
void takeFocusBackWhenEnabled(QWidget *button);
