#pragma once
// CCallShots: the call-pocket control of the table layer (DrawTable::callShotsCtrl). While
// call shots are on for the table, the shooter picks the pocket a shot is meant for; the
// 8-ball rules compare it with the pockets the balls went into.
//
// So far the state the rules and the strike read, and the rescale the screen layout calls;
// the pocket markers come with the call-shot code.
#include "kit/Sprite.h"

#include <cstdint>

class CCallShots : public kit::Sprite {
public:
    bool _bCallShots = false;       // call-shot mode is on for the table
    std::int32_t _pocketIdx = -1;   // the pocket the shooter called, -1 none
    bool bShown = false;            // the markers are showing

    // The table scale (table-view width / 760).
    void ReSize(double scale) { (void)scale; }
    // Builds one marker per pocket; the markers come with the call-shot code.
    void Init() {}
    void Show() { bShown = true; }
    // Hides the pocket markers; the called pocket stays.
    void Hide() { bShown = false; }
};
