#pragma once
// DrawAimFineTuner: the aim fine tuner (TableViewCtrl::drawAimFineTuner, absent while not
// shown): a small vertical slider that turns the set aim a little around the cue ball, finely
// near the middle and faster toward the ends, without changing the power.
#include "kit/Sprite.h"

class DrawAimFineTuner : public kit::Sprite {
public:
    DrawAimFineTuner() = default;

    bool bFineTunerOn = false;  // the knob is being dragged
    bool bMouseOver = true;     // the pointer is over it (true when made, so it fades in)

    void AddEventListeners() {}
    void RemoveEventListeners() {}
    void OnAimFineTunerRelease() {}
    void ProcessEnterFrame() {}
    void ProcessTriggered() {}
    void Reset() {}
    void Resize() {}
};
