#pragma once
// CGameButtons: the table's game-button dialog (TableViewCtrl::gameButtons while it exists).
// So far only the re-layout the screen layout calls.
#include "kit/Sprite.h"

class CGameButtons : public kit::Sprite {
public:
    double m_width = 0;  // the dialog's width, which centres it over the table
    void Resize() {}
    // Redraws the buttons from the seat, start and search state; the buttons themselves come
    // with the lobby's game buttons.
    void UpdateButtons() { ++updates; }
    int updates = 0;  // redraws asked for
    bool bOn = true;  // cleared when practice begins at the local player's table
};
