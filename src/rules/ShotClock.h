#pragma once
// The shot clock of every table: the seconds a player has for a shot, from the balls' rest (or
// the start, a time-up, a player-turn answer) to the strike. The client's clock counts them
// down and fouls at 0 (CShotTimer); the development server waits this long and its own grace
// more before it calls time on a frozen shooter itself. One number for both, so the two never
// count different clocks.
namespace rules {

inline constexpr int kShotClockSeconds = 50;

} // namespace rules
