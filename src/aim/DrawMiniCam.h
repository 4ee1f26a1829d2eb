#pragma once
// DrawMiniCam: the cue-ball close-up below the table view, held by the table view's controller
// (TableViewCtrl::drawMiniCam). So far only what the screen layout and the aiming call: Init places
// and sizes it (the picture, tip marker and slider come with the shot-input code).
#include "kit/ColorTransform.h"
#include "kit/Sprite.h"
#include "view/HueColorMatrixFilter.h"

class DrawMiniCam : public kit::Sprite {
public:
    bool bMouseDown = false;         // a press began on the close-up and has not been released
    double _width = 0, _height = 0;  // side lengths, set by Init

    void Init(double x, double y, double w, double h) {
        setX(x);
        setY(y);
        _width = w;
        _height = h;
    }
    // Records whether the close-up is shown; nothing visible changes.
    void Show(bool show) { (void)show; }
    // Its handling of a release.
    void MouseUp() {}
    // Tints the close-up's cloth as the table's. Its picture comes with the shot-input code;
    // until then only the cloth is remembered.
    void SetTableColour(int clothType, const HueColorMatrixFilter& filter, const kit::ColorTransform& transform) {
        (void)filter;
        (void)transform;
        _clothType = clothType;
    }
    int _clothType = 0;
};
