// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTableView;
class QWidget;

// Grows a dialog, up to the screen's room, so that its table shows every
// column whole: how wide they are depends on the desktop's font and on what
// the table holds. Never shrinks a dialog the user has made larger.
void growToShowTable(QWidget *dialog, QTableView *table);
