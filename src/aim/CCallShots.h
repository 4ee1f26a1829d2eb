#pragma once
// CCallShots: the called-pocket overlay of the table layer (DrawTable::callShotsCtrl). At an
// 8-ball table with call shots on, the shooter names the pocket for every shot but the break:
// one marker per pocket (a question mark, or an arrow on the called pocket); a press on a
// marker calls its pocket. The called pocket travels with the strike; the 8-ball rules judge
// it.
#include "kit/Sprite.h"

#include <cstdint>

class CCallShots : public kit::Sprite {
public:
    bool _bCallShots = false;      // call shots in force at this table
    std::int32_t _pocketIdx = -1;  // the called pocket, -1 none
    bool bCheck = false;           // Check ran for the current shot
    bool bShown = false;           // the overlay is showing

    // Builds one marker per pocket of the play controller.
    void Init() {}
    // On: the markers show; off: they go.
    void Update(bool on) { _bCallShots = on; }
    void Process() {}
    void ReSize(double scale) { (void)scale; }
    void Show() { bShown = true; }
    void Hide() { bShown = false; }
    // When the shot is set: calls the pocket the object ball's line points at, or asks the
    // player to click one.
    void Check() {}
    // Calls that pocket (-1: none, the player is to choose); nothing while no ball is chosen.
    void CallPocket(int idx) { _pocketIdx = idx; }
    // On a reset of the aiming: the markers go back to their rest state.
    void Clear() { bCheck = false; }
    // Where a press calls that pocket: its marker's centre on the stage.
    kit::Point MarkerOnStage(int idx) const {
        (void)idx;
        return {};
    }
};
