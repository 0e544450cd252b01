// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// A file that cannot be opened, read or written. what() is UTF-8 and names the
// path and the system's reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A line of a text file that cannot be taken. what() is UTF-8: the reason,
// in Portuguese, without the line; line() counts from 1, and is 0 when the
// file as a whole is refused.
class LineError : public std::runtime_error
{
public:
    LineError(int line, const QString &reason)
        : std::runtime_error(reason.toStdString())
        , m_line(line)
    {
    }
    int line() const { return m_line; }
    QString reason() const { return QString::fromUtf8(what()); }

private:
    int m_line;
};
