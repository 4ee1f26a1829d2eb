#pragma once
// Levels: the experience that completes a player level, as the table's level bar shows it
// ("gathered / needed XP", CLevel) and as the development server counts a player's way up
// (tools/devserver/DevLevels), so the two agree on where a level ends.
#include <cmath>

namespace Levels {

// trunc(level^1.5 × 100), truncated towards zero: level 1 needs 100, 2 needs 282, 3 needs
// 519, 4 needs 800, 5 needs 1118, 10 needs 3162; 0 for a level below 1.
inline int ProgressMax(int level) {
    if (level <= 0) return 0;
    return static_cast<int>(std::pow(static_cast<double>(level), 1.5) * 100);
}

} // namespace Levels
