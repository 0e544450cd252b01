// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/logwrap.h"

#include <algorithm>

// At least one column, since rowsOf divides by it. Every cached row total depends on the width, so
// all are counted again.
void LogWrap::setColumns(int columns)
{
    m_columns = std::max(columns, 1);
    reset();
}

void LogWrap::reset()
{
    m_endedLines = 0;
    m_endedRows = 0;
    m_blockFirstRow.clear();
    sync();
}

// Resumes at m_endedLines, so only newly ended lines are measured. It must run after lines end in
// the store, before rows are asked for: the other methods place the last line right after
// m_endedRows.
void LogWrap::sync()
{
    // Every line but the last has ended and keeps its length.
    const qint64 ended = m_store.lineCount() - 1;
    for (; m_endedLines < ended; ++m_endedLines) {
        if (m_endedLines % kBlockLines == 0)
            m_blockFirstRow.push_back(m_endedRows);
        m_endedRows += rowsOf(m_endedLines);
    }
}

qint64 LogWrap::rowsOf(qint64 line) const
{
    const qint64 length = m_store.lineLength(line) - m_store.trailingBlanks(line);
    // Rounds up: at 80 columns, 80 characters take one row and 81 take two. An empty line still
    // takes one.
    return std::max<qint64>(1, (length + m_columns - 1) / m_columns);
}

qint64 LogWrap::rowCount() const
{
    return m_endedRows + rowsOf(m_store.lineCount() - 1);
}

LogRow LogWrap::rowAt(qint64 row) const
{
    row = std::clamp<qint64>(row, 0, rowCount() - 1);
    if (row >= m_endedRows)
        return {m_store.lineCount() - 1, row - m_endedRows};
    // The last block starting at or before the row; the first entry is 0, so there is one. From
    // there, lines are measured one by one.
    const auto block = std::upper_bound(m_blockFirstRow.begin(), m_blockFirstRow.end(), row) - 1;
    qint64 line = qint64(block - m_blockFirstRow.begin()) * kBlockLines;
    qint64 first = *block;
    for (;; ++line) {
        const qint64 rows = rowsOf(line);
        if (row < first + rows)
            return {line, row - first};
        first += rows;
    }
}

qint64 LogWrap::firstRowOf(qint64 line) const
{
    line = std::clamp<qint64>(line, 0, m_store.lineCount() - 1);
    // The last line has no block entry of its own; it begins where the ended rows stop.
    if (line >= m_endedLines)
        return m_endedRows;
    const qint64 block = line / kBlockLines;
    qint64 row = m_blockFirstRow[size_t(block)];
    for (qint64 l = block * kBlockLines; l < line; ++l)
        row += rowsOf(l);
    return row;
}
