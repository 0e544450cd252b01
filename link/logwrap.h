// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/logstore.h"

#include <vector>

// A row of the log as a view shows it: a line of the store wrapped at a
// fixed number of characters, each character one cell wide.
struct LogRow
{
    qint64 line = 0;
    qint64 wrap = 0; // rows of the same line above this one
    friend bool operator==(const LogRow &, const LogRow &) = default;
};

// Where each line's rows begin, for one width. Lines are counted in blocks
// of kBlockLines, so finding a row reads at most one block of lines and
// keeping up with the store costs what the new lines cost. A line shorter
// than the width is one row; an empty line is one row too. Blanks that end
// a line hang past the width instead of wrapping, as text layout lets them.
class LogWrap
{
public:
    static constexpr qint64 kBlockLines = 1024;

    explicit LogWrap(const LogStore &store)
        : m_store(store)
    {
    }

    int columns() const { return m_columns; }
    // Reads every line again: the width changes rarely.
    void setColumns(int columns);
    // Takes in the lines that ended since the last call; after the store
    // was cleared, call reset() instead.
    void sync();
    void reset();

    qint64 rowsOf(qint64 line) const;
    qint64 rowCount() const;
    LogRow rowAt(qint64 row) const;
    qint64 firstRowOf(qint64 line) const;

private:
    const LogStore &m_store;
    int m_columns = 80;
    qint64 m_endedLines = 0;    // lines counted in m_endedRows
    qint64 m_endedRows = 0;
    std::vector<qint64> m_blockFirstRow;
};
