// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

// How many more descriptors (files, sockets, ports) this process may open
// before the system refuses one; nullopt where no limit per process applies
// that boards could reach (none is set, or Windows, whose handles are
// bounded by memory alone).
std::optional<qint64> descriptorsLeft();

// Whether `count` descriptors could be opened now.
bool descriptorsToSpare(int count);
