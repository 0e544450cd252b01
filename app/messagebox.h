// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// The program's message box: modal, titled with the program's title, no icon,
// one OK button; a line break starts a new line. The text is shown as plain
// text, since it may carry what a file or the board sent.
void ShowMessage(const QString &text);

// The same box with "Sim" and "Não"; "Não" is the default. True for "Sim".
bool Perguntar(const QString &text);

// The same box with two answers of the caller's own; the first is the
// default, and closing the box gives it too. True for the first.
bool Escolher(const QString &text, const QString &first, const QString &second);
