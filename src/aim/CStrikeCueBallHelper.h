#pragma once
// CStrikeCueBallHelper: the strike hint (TableViewCtrl::strikeCueBallHelper, absent while not
// shown): a picture of the cue ball with a marker where the tip will strike; a press on it
// strikes as the close-up does.
#include "kit/Sprite.h"

class CStrikeCueBallHelper : public kit::Sprite {
public:
    CStrikeCueBallHelper() = default;

    void Show(bool show) { (void)show; }
    void Process() {}
    // The marker for a tip offset (x, y) measured on a close-up of that size.
    void UpdateBeetle(double x, double y, double width, double height) {
        (void)x;
        (void)y;
        (void)width;
        (void)height;
    }
};
