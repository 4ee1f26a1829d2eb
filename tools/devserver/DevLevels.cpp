/*
 * Adds a won rack's points to a player's progress and turns full levels into level-ups, and puts
 * the same rule into words.
 */
#include "DevLevels.h"

#include "base/Levels.h"

#include <algorithm>

namespace DevLevels {

void Win(std::int32_t& level, std::int32_t& progress, bool matchWon) {
    // Summed in 64 bits so a huge stored progress can't overflow; a negative one counts as 0.
    std::int64_t points = std::max<std::int64_t>(progress, 0) + kRackPoints + (matchWon ? kMatchPoints : 0);
    std::int32_t lvl = std::clamp<std::int32_t>(level, 0, kMaxLevel);
    // Three won one-rack matches from level 1: 150 leaves 50 at level 2, then 200, then 350 leaves
    // 68 at level 3.
    while (lvl < kMaxLevel && points >= Levels::ProgressMax(lvl)) {
        points -= Levels::ProgressMax(lvl);
        ++lvl;
    }
    if (lvl == kMaxLevel) points = std::min<std::int64_t>(points, Levels::ProgressMax(lvl));
    level = lvl;
    progress = static_cast<std::int32_t>(points);
}

std::string Rule() {
    // Only the two point constants follow the code; the level figures and match counts are fixed
    // text to update by hand.
    return "the winner of a rack gains " + std::to_string(kRackPoints) + " experience points, of a match " +
           std::to_string(kMatchPoints) + " more (the\n"
           "  loser's stay as they are); level L is complete at trunc(L^1.5 x 100) points (level 1: 100,\n"
           "  2: 282, 3: 519, 4: 800), what the level bar under the table shows, and the points past it\n"
           "  carry into the next level: the bet opens at level 3 (3 won matches of race to 1 from\n"
           "  level 1), the store at level 5 (12 of them)";
}

} // namespace DevLevels
