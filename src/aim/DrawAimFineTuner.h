#pragma once
// DrawAimFineTuner: the aim fine tuner (TableViewCtrl::drawAimFineTuner, absent while not shown).
// So far only the hover flag the aiming guards read.
#include "kit/Sprite.h"

class DrawAimFineTuner : public kit::Sprite {
public:
    bool bMouseOver = false;  // the pointer is over it
    void RemoveEventListeners() {}
    // Re-lays the tuner out after a screen change; the controller then places it.
    void Resize() {}
};
