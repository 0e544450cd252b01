// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>

// The order in which a batch opens its boards, and how many at once: at most
// `limit`, never above what the program's open-file limit leaves room for
// (boardDescriptorCeiling()). While another board runs, the next waits for
// its end when too few descriptors are free to open it; and one whose
// opening failed while they had run out is opened again once another ends.
// Reading many boards and writing them keep the same budget.
class BoardSlots
{
public:
    BoardSlots(qsizetype count, int limit);

    int limit() const { return m_limit; }
    int running() const { return m_running; }

    // The board to open now, counted as running; nullopt when none is to
    // start yet. With none running a board is opened all the same, and fails
    // for what it is.
    std::optional<qsizetype> next();
    // The board has ended and closed its line.
    void ended();
    // For a board whose port did not open, once ended(): whether the program
    // had run out of descriptors while others still run. It then goes back
    // to be opened again after them, and is no failure of its own.
    bool openAgainLater(qsizetype index);

private:
    qsizetype m_count;
    int m_limit;
    qsizetype m_next = 0;
    std::deque<qsizetype> m_again;
    int m_running = 0;
};
