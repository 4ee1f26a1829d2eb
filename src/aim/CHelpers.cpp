/*
 * Animates two arrows from a single phase counter, moving them in mirror image. Process does all
 * the work each frame: it hides the component during a simulation, fades or restores the arrows by
 * the pointer's x, then places them if the shot is set. The two On flags carry the pointer test
 * over to the next frame, where the fade reads them.
 */
#include "aim/CHelpers.h"
#include "aim/AimContext.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"

#include "aim/Cue.h"
#include "aim/DrawMiniCam.h"
#include "kit/Stage.h"
#include "sim/Console.h"
#include "view/AssetPicture.h"

#include <cmath>

CHelpers::CHelpers(AimContext& context, kit::DisplayObject*) : ctx(context) {
    ArrowPowerBar = kit::Sprite::create();
    ArrowPowerBarBmp = AssetPicture("CHelpers", "img/arrowwhite_r.png");
    ArrowPowerBar->addChild(ArrowPowerBarBmp);
    ArrowPowerBar->setVisible(false);
    ArrowFineTuner = kit::Sprite::create();
    ArrowFineTunerBmp = AssetPicture("CHelpers", "img/arrowcueball.png");
    ArrowFineTuner->addChild(ArrowFineTunerBmp);
    ArrowFineTuner->setVisible(false);
    addChild(ArrowPowerBar);
    addChild(ArrowFineTuner);
}

void CHelpers::Resize() {
    _arrowPowerBarX = 710;
    _arrowPowerBarY = 180;
    _arrowFineTunerX = 23;
    _arrowFineTunerY = 180;
    _amplitudeBounce = 6;
    for (const auto& arrow : {ArrowPowerBar, ArrowFineTuner}) {
        arrow->setScaleX(1);
        arrow->setScaleY(1);
    }
}

void CHelpers::Process() {
    kit::Stage* onStage = stage();
    if (!onStage) return;
    const Console* console = ctx.console();
    if (console && console->bActiveSim) {
        setVisible(false);
        return;
    }
    setVisible(true);
    counter += 0.08;
    // Runs between -1 and 0. The absolute cosine repeats every pi, so one bounce takes about 39
    // frames.
    const double b = -std::fabs(std::cos(counter));
    // These flags still hold the previous frame's result, so fading starts one frame after the
    // pointer leaves.
    if (!bArrowPowerBarOn && ArrowPowerBar->alpha() > 0) ArrowPowerBar->setAlpha(ArrowPowerBar->alpha() - 0.1);
    if (!bArrowFineTunerOn && ArrowFineTuner->alpha() > 0) ArrowFineTuner->setAlpha(ArrowFineTuner->alpha() - 0.1);

    const double mx = onStage->stageMouseX();
    // With the default positions the range is 34.5 to 710, both ends included. Returning here
    // leaves position and visibility alone, so the arrows fade where they stand.
    if (1.5 * _arrowFineTunerX > mx || mx > _arrowPowerBarX) {
        bArrowPowerBarOn = bArrowFineTunerOn = false;
        return;
    }
    bArrowPowerBarOn = bArrowFineTunerOn = true;
    ArrowPowerBar->setAlpha(1);
    ArrowFineTuner->setAlpha(1);

    const AimWidgets* view = ctx.widgets();
    const bool shotSet = view && view->cue && view->cue->select == 2;
    const bool overCloseUp = view && view->drawMiniCam && view->drawMiniCam->bMouseOver;
    const bool show = ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE && shotSet && !overCloseUp;
    ArrowPowerBar->setVisible(show);
    ArrowFineTuner->setVisible(show);
    if (!show) return;
    // At b = -1 the tuner arrow is at (29, 174) and the power arrow at (704, 174); at b = 0 both
    // are at their base positions.
    ArrowFineTuner->setX(_arrowFineTunerX - b * _amplitudeBounce);
    ArrowFineTuner->setY(_arrowFineTunerY + b * _amplitudeBounce);
    ArrowPowerBar->setX(_arrowPowerBarX + b * _amplitudeBounce);
    ArrowPowerBar->setY(_arrowPowerBarY + b * _amplitudeBounce);
}
