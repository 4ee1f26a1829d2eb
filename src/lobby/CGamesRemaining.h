#pragma once
// CGamesRemaining: the table screen's panel about the local player (level, cash, friends,
// invitations). The table-screen controller makes it, places it and steps it every frame at
// a table; no container holds it, so it is never drawn.
//
// So far only what the controller and the level bar call: its drawing and rolling figures
// come with the lobby's panels.
#include "kit/Sprite.h"

#include <cstdint>

class CGamesRemaining : public kit::Sprite {
public:
    CGamesRemaining();

    std::int32_t level = 1;  // the level shown
    std::int32_t frames = 0; // frame steps taken at a table

    void Process() { ++frames; }
    void UpdateLevel(std::int32_t newLevel) { level = newLevel; }
};
