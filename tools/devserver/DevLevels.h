#pragma once
// DevLevels: the development server's rule for a player's experience and level, ours (the
// game's own server keeps its rule to itself), so that the level bar under the table, its
// level-up lines and the level gates (the bet at level 3, the store at level 5) can be reached
// by playing.
//
// The winner of a rack gains kRackPoints, and kMatchPoints more when that rack wins the match;
// the loser gains nothing and loses nothing. A level L is complete at Levels::ProgressMax(L)
// points, trunc(L^1.5 × 100), the figure the client's level bar shows as "gathered / needed
// XP": the player then goes up a level and what is past that figure carries into the next.
// At kMaxLevel (the highest --starting-level) the points stop at that level's figure.
#include <cstdint>
#include <string>

namespace DevLevels {

inline constexpr std::int32_t kRackPoints = 50;
inline constexpr std::int32_t kMatchPoints = 100;
inline constexpr std::int32_t kMaxLevel = 99;

// The winner's level and progress after a won rack, and with matchWon the match it ends.
void Win(std::int32_t& level, std::int32_t& progress, bool matchWon);

// The rule in words, for --help and the log.
std::string Rule();

} // namespace DevLevels
