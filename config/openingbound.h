// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

// How long each stage of a network opening may stay silent, as a user
// gives it: for one site of the book (its "prazo=SEGUNDOS"), or for a whole
// run of zunro-cli (--prazo). Ten minutes is more than any link that still
// carries a board.
inline constexpr std::chrono::seconds MinOpeningBound{1};
inline constexpr std::chrono::seconds MaxOpeningBound{600};

inline bool isOpeningBoundInRange(std::chrono::seconds bound)
{
    return bound >= MinOpeningBound && bound <= MaxOpeningBound;
}

// The bound of one opening: the one given for the run wins, because the
// user asked for it now; then the site's own (zero: none); then the
// program's standard.
inline std::chrono::milliseconds chosenOpeningBound(std::optional<std::chrono::seconds> forTheRun,
                                                    std::chrono::seconds ofTheSite,
                                                    std::chrono::milliseconds standard)
{
    if (forTheRun)
        return *forTheRun;
    if (ofTheSite > std::chrono::seconds::zero())
        return ofTheSite;
    return standard;
}
