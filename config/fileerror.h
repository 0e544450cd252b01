// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

// A file that cannot be opened, read or written. what() is UTF-8 and names the
// path and the system's reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
