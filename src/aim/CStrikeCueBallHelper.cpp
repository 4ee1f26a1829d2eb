// CStrikeCueBallHelper: the picture and its marker, the fade, the strike on a press.
#include "aim/CStrikeCueBallHelper.h"

#include "aim/AimContext.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "aim/DrawMiniCam.h"
#include "base/NumberText.h"
#include "kit/Bitmap.h"
#include "kit/Trace.h"
#include "view/AssetPicture.h"

#include <cmath>

// Shows a faint picture of the cue ball with a red marker on it and turns a press into a strike
// through DrawMiniCam. Nothing is built until the object joins the stage; until then the marker
// update and Destroy return early. Show sets the flag that Process reads on each call to move the
// alpha toward alphaOn or toward zero. UpdateBeetle places the marker by scaling a close-up offset
// to the picture's size through BeetleAt.
CStrikeCueBallHelper::CStrikeCueBallHelper(AimContext& context) : ctx(context) {
    bShow = true;
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CStrikeCueBallHelper::OnAddedToStage);
}

CStrikeCueBallHelper::~CStrikeCueBallHelper() = default;

void CStrikeCueBallHelper::OnAddedToStage(kit::Event&) {
    // Removed first, so that joining the stage again does not build a second picture and marker.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CStrikeCueBallHelper::OnAddedToStage);
    strikeBallBmp = AssetPicture("CStrikeCueBallHelper", "img/strikeball.png");
    strikeBallBmp->setScaleX(ctx.geometry.gameScale * 0.65);
    strikeBallBmp->setScaleY(ctx.geometry.gameScale * 0.65);
    strikeBallSpr = kit::Sprite::create();
    strikeBallSpr->addChild(strikeBallBmp);
    addChild(strikeBallSpr);
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CStrikeCueBallHelper::OnMouseDown);
    beetleSpr = kit::Sprite::create();
    kit::Graphics& g = beetleSpr->graphics();
    g.beginFill(0xFF4444);
    g.drawCircle(0, 0, ctx.geometry.gameScale * 4);
    g.endFill();
    // Centred before it is added as a child, so width() and height() still measure the picture
    // alone.
    beetleSpr->setX(width() * 0.5);
    beetleSpr->setY(height() * 0.5);
    addChild(beetleSpr);
    setAlpha(0);
    setVisible(true);
    // Starts hidden at alpha 0: Process has nothing to fade in until Show(true).
    bShow = false;
}

void CStrikeCueBallHelper::OnMouseDown(kit::MouseEvent&) {
    AimWidgets* view = ctx.widgets();
    if (view && view->drawMiniCam) view->drawMiniCam->StrikeBall();
}

void CStrikeCueBallHelper::Show(bool show) {
    bShow = show;
    setVisible(show);
    KIT_TRACE("CStrikeCueBallHelper", "Show", std::string("CStrikeCueBall - ") + (bShow ? "true" : "false"));
}

void CStrikeCueBallHelper::Process() {
    if (bShow) {
        if (alpha() < alphaOn)
            setAlpha(alpha() + 0.05);
        else
            setAlpha(alphaOn);
    } else if (alpha() > 0.05) {
        // Each call keeps nine tenths, so from 0.35 it takes about 19 calls to get under 0.05,
        // where the last step cuts to 0.
        setAlpha(alpha() * 0.9);
    } else {
        setAlpha(0);
    }
}

double CStrikeCueBallHelper::BeetleAt(double offset, double closeUpSide, double hintSide) {
    // Written as a negated test so that a NaN side is caught along with zero and negative ones;
    // the marker then rests in the centre.
    if (!(closeUpSide > 0) || !std::isfinite(offset)) return hintSide * 0.5;
    // For an offset of 50 on a close-up 200 wide and a hint 60 wide: 30 + 60 * (55 / 200) = 46.5.
    return hintSide * 0.5 + hintSide * (offset * 1.1 / closeUpSide);
}

void CStrikeCueBallHelper::UpdateBeetle(double x, double y, double width, double height) {
    if (!beetleSpr || !strikeBallSpr) return;
    // The picture's own size: the marker may stand beyond it and must not grow the base.
    const double W = strikeBallSpr->width(), H = strikeBallSpr->height();
    beetleSpr->setX(BeetleAt(x, width, W));
    beetleSpr->setY(BeetleAt(y, height, H));
}

void CStrikeCueBallHelper::Destroy() {
    // A second call, or one before the stage was joined, does nothing. Once the picture is gone
    // UpdateBeetle returns early too.
    if (!strikeBallSpr) return;
    strikeBallSpr->removeChildren();
    strikeBallBmp.reset();
    removeChild(strikeBallSpr);
    strikeBallSpr.reset();
}
