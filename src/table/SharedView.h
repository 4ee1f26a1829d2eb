#pragma once
// SharedView: what the table screen reads and sets of the shared controller, each member
// naming the controller's own field: the controller as a display object (the layer over every
// screen), its screen display, the cloth's tint it keeps, the profile its panels show and its
// frame-rate counter. The shared controller makes it over itself and publishes it beside its
// dialogs; the table screen's context refers to the published one, null while the program has
// no shared controller.
#include <memory>

class CProfile;
class CScreenDisplay;
class HueColorMatrixFilter;
namespace kit {
struct ColorTransform;
class FPS;
class Sprite;
} // namespace kit

struct SharedView {
    kit::Sprite& sprite;
    std::shared_ptr<CScreenDisplay>& screenDisplay;
    // Rewritten in place by every change of cloth (SetClothTint), never replaced.
    HueColorMatrixFilter& clothFilter;
    kit::ColorTransform& clothColorTransform;
    // The player the profile panels show (friendUID) and the pointer is over (mouseoverUID).
    const std::shared_ptr<CProfile>& profileData;
    // The frame-rate counter (null until the controller first goes on the stage), and whether
    // it is shown.
    const std::shared_ptr<kit::FPS>& frameRate;
    bool& frameRateShown;

    // The frame-rate counter on the controller, placed by the screen display, or off it; only
    // the counter changes (nothing before it is made). The set-up dialog's "Show Frame Rate"
    // box and the controller's ShowFPS come here.
    void ShowFrameRate(bool show);
};
