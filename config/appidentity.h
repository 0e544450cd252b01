// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Who the program is, for both front ends. The id names the
// folders where the program keeps its data and settings and never changes;
// the title is only what the user reads.
namespace AppIdentity {

// ~/.local/share/zunro-programmer, ~/.config/zunro-programmer on Linux.
inline QString id() { return QStringLiteral("zunro-programmer"); }

// The folder of the program's own settings, shared by both front ends:
// ~/.config/zunro-programmer on Linux.
QString configFolder();

// The application title: the taskbar's text and every message box's title.
inline QString title() { return QStringLiteral("ZUNRO Programmer - Repeater Controller"); }

// Gives the running application its id. Copies of what boards held that an
// earlier version kept under the title are moved to the id's folder, once.
void apply();

// Moves the files of the folder `from` into `to` (made if missing), leaving
// any whose name `to` already has, and removes `from` once it is empty.
// Nothing is lost when a move fails: the file stays where it was.
void moveFolderContents(const QString &from, const QString &to);

} // namespace AppIdentity
