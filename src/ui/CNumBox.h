#pragma once
// CNumBox: a small integer chooser, the value in outlined white digits between its arrows.
// The arrows keep the value between minValue and maxValue; Reset may put it outside.
#include "ui/CArrowBox.h"

class CNumBox : public CArrowBox {
public:
    CNumBox(const Geometry& geometry, int minValue, int maxValue);

    void Reset(int v);
    // Moves the arrows 50 px further apart each call (the set-up dialog's game-type box).
    void UpdatePositions();
    void AddEventListeners();
    void RemoveEventListeners();

protected:
    void ArrowStepped(bool left) override;

private:
    void updateText();
    // Scales an arrow, keeping its shape, to the given height.
    static void fitArrow(kit::Sprite& arrow, double height);
};
