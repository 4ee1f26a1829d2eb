#pragma once
// CGameButtons: the table's game-button dialog (Console::gameButtons while it exists).
// So far only the re-layout the screen layout calls.
#include "kit/Sprite.h"

class CGameButtons : public kit::Sprite {
public:
    double m_width = 0;  // the dialog's width, which centres it over the table
    void Resize() {}
};
