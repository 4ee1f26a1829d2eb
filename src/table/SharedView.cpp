/*
 * Puts the frame-rate counter on or off the shared controller, changing frameRateShown along with
 * it so that a repeated call does nothing.
 */
#include "table/SharedView.h"

#include "kit/FPS.h"
#include "kit/Sprite.h"
#include "table/CScreenDisplay.h"

void SharedView::ShowFrameRate(bool show) {
    if (!frameRate) return;  // not on the stage yet
    if (show && !frameRateShown) {
        frameRateShown = true;
        sprite.addChild(frameRate);
        if (screenDisplay) screenDisplay->PlaceFrameRate();
    } else if (!show && frameRateShown) {
        frameRateShown = false;
        if (sprite.contains(frameRate)) sprite.removeChild(frameRate);
    }
}
