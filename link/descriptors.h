// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own file descriptors, which many boards opened at once can
// use up. A port that will not open for want of them is no fault of the
// board's nor of another program's.

// Whether `count` more descriptors could be opened now: false once the
// process (EMFILE) or the system (ENFILE) has run out.
bool descriptorsToSpare(int count);

// How many boards may be open at once under the process's open-file limit
// (RLIMIT_NOFILE), with room kept for the program's own files.
int boardDescriptorCeiling();

// Free at the moment a board starts: enough for all that its opening reads
// (the identity, the pins, the lock) besides its own line.
inline constexpr int kDescriptorsToOpenABoard = 8;
