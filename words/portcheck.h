// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Why a port name cannot be opened as given, in the words of both front
// ends, or nothing: a network address must be well formed; any other name
// is left to the opening. Lists of sites check their addresses with it.
std::optional<QString> portNameProblem(const QString &port);
