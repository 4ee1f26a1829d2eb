#pragma once
// CGameButtons: the table's game-button dialog (Console::gameButtons while it exists).
// So far only the re-layout the screen layout calls.
#include "kit/Sprite.h"

class CGameButtons : public kit::Sprite {
public:
    void Resize() {}
};
