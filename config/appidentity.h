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
// ~/.config/zunro-programmer on Linux, %APPDATA%\zunro-programmer on
// Windows; the portable folder when there is one.
QString configFolder();

// The folder of what the program keeps (copies of boards, the history of
// sites): ~/.local/share/zunro-programmer on Linux, the same folder as the
// settings on Windows; the portable folder when there is one.
QString dataFolder();

// A copy of the program that carries this file beside it is portable (a
// copy on a USB stick): it keeps everything in the folder "dados" beside
// itself, and nothing on the computer.
inline QString portableMarker() { return QStringLiteral("portatil.txt"); }

// The portable folder of a program that runs from programFolder: "dados"
// there when the marker stands there, otherwise empty.
QString portableFolder(const QString &programFolder);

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
