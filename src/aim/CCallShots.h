#pragma once
// CCallShots: the call-shot pocket markers of the table view (DrawTable::callShotsCtrl).
// So far only the rescale the screen layout calls.
#include "kit/Sprite.h"

class CCallShots : public kit::Sprite {
public:
    // The table scale (table-view width / 760).
    void ReSize(double scale) { (void)scale; }
    // Builds one marker per pocket; the markers come with the call-shot code.
    void Init() {}
};
