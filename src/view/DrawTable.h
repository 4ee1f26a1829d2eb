#pragma once
// DrawTable: the 2D table layer, held by the play controller (Console::drawTable).
// So far only what the screen layout reads and calls.
#include "aim/CCallShots.h"
#include "kit/Sprite.h"

#include <memory>

class DrawTable : public kit::Sprite {
public:
    std::shared_ptr<CCallShots> callShotsCtrl;       // the call-shot pocket markers
    std::shared_ptr<kit::DisplayObject> sit1PButton;  // seat 0's sit button; places the stand button
    // The flat picture of the cloth, hidden while the 3D view draws the table.
    std::shared_ptr<kit::Sprite> table_spr = kit::Sprite::create();

    // Re-lays the table drawing out at the table scale (table-view width / 760).
    void Resize(double scale, bool flag) {
        (void)scale;
        (void)flag;
    }
};
