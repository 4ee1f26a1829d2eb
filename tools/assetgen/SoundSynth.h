// The game's sound effects, synthesised: mono, 44.1 kHz, starting on the transient. Each
// uses its own fixed noise seed, so every build gives the same samples.
#pragma once

#include <vector>

namespace baize::assetgen {

std::vector<float> synthCueStrike();     // muted tock, also the cushion thud
std::vector<float> synthBallToBall();    // bright clack
std::vector<float> synthBallToPocket();  // falling thud, rattle, rumble
std::vector<float> synthClick();         // quiet UI tick
std::vector<float> synthMessageChime();  // two-note alert

}  // namespace baize::assetgen
