// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/boardslots.h"

#include "link/descriptors.h"

#include <algorithm>

// Hands out board indexes from 0 up, with boards waiting to be opened again ahead of fresh ones.
// Each index from next() needs one ended(), and openAgainLater() counts on that having been called
// first.
BoardSlots::BoardSlots(qsizetype count, int limit)
    : m_count(count)
    , m_limit(std::clamp(limit, 1, boardDescriptorCeiling()))
{
}

std::optional<qsizetype> BoardSlots::next()
{
    if (m_running >= m_limit || (m_again.empty() && m_next >= m_count))
        return std::nullopt;
    // Another board's end frees what this one needs.
    if (m_running > 0 && !descriptorsToSpare(kDescriptorsToOpenABoard))
        return std::nullopt;
    qsizetype i = 0;
    if (!m_again.empty()) {
        i = m_again.front();
        m_again.pop_front();
    } else {
        i = m_next++;
    }
    ++m_running;
    return i;
}

void BoardSlots::ended()
{
    --m_running;
}

bool BoardSlots::openAgainLater(qsizetype index)
{
    // With none running, no other board's end could free descriptors, so the failure stands.
    if (m_running == 0 || descriptorsToSpare(kDescriptorsToOpenABoard))
        return false;
    m_again.push_back(index);
    return true;
}
