#pragma once
// CHelpers: two bouncing arrows that point a player with a set shot to the controls that
// still adjust it: one beside the power bar, one beside the fine tuner. They show under the
// touch control while the shot is set, the pointer is over the table (x from 1.5 times the
// tuner arrow's x to the power-bar arrow's x) and not over the close-up; leaving that range
// fades them out by 0.1 a frame. The owner puts it over the play controller, steps it once a
// frame and calls Resize after a screen resize; the whole component hides while balls roll.
//
// A self-contained component: no screen of the game adds it yet.
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

#include <memory>

struct AimContext;
class CHelpers : public kit::Sprite {
public:
    // What the program hands the aiming.
    AimContext& ctx;
    // The owner is not kept.
    explicit CHelpers(AimContext& ctx, kit::DisplayObject* app = nullptr);

    void Process();
    // Back to the design positions and bounce, both arrows at scale 1.
    void Resize();

    std::shared_ptr<kit::Sprite> ArrowPowerBar;
    std::shared_ptr<kit::Bitmap> ArrowPowerBarBmp;
    std::shared_ptr<kit::Sprite> ArrowFineTuner;
    std::shared_ptr<kit::Bitmap> ArrowFineTunerBmp;
    double counter = 0;  // bounce phase
    bool bArrowPowerBarOn = true;
    bool bArrowFineTunerOn = true;
    double _arrowPowerBarX = 710, _arrowPowerBarY = 180;
    double _arrowFineTunerX = 23, _arrowFineTunerY = 180;
    double _amplitudeBounce = 6;
};
