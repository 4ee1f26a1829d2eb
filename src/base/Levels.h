#pragma once
// Levels: the experience that completes a player level, as the table's level bar shows it
// ("gathered / needed XP", CLevel) and as the development server counts a player's way up
// (tools/devserver/DevLevels), so the two agree on where a level ends.
#include <climits>
#include <cmath>

namespace Levels {

// trunc(level^1.5 × 100), truncated towards zero: level 1 needs 100, 2 needs 282, 3 needs
// 519, 4 needs 800, 5 needs 1118, 10 needs 3162; 0 for a level below 1. From level 77,260 the
// figure no longer fits an int: it stays at INT_MAX, so a record of any level a server may
// send reads as a full bar, never as a negative one (converting a double out of range is
// undefined).
inline int ProgressMax(int level) {
    if (level <= 0) return 0;
    const double needed = std::pow(static_cast<double>(level), 1.5) * 100;
    return needed >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(needed);
}

} // namespace Levels
