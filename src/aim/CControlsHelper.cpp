/*
 * Waits out an idle period, then plays a looping finger gesture over the table. Process runs once
 * a frame and counts helpDelay down; at zero it shows the sprite on the player's turn and, under
 * the mobile control, hands over to ProcessAdvanced. That method lets gestureStep advance the
 * gesture, then adds the resulting velocity to the finger's position. fingerMotionStage,
 * fingerDelay and fingerMotionType carry the gesture from frame to frame, and ResetHelpDelay
 * rewinds the stage and type along with the wait.
 */
#include "aim/CControlsHelper.h"
#include "aim/AimContext.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"

#include "aim/Cue.h"
#include "aim/DrawMiniCam.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Assets.h"
#include "kit/Graphics.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "view/AssetPicture.h"

CControlsHelper::CControlsHelper(AimContext& context) : ctx(context) {
    // Clicks go through to the table underneath.
    setMouseEnabled(false);
    setMouseChildren(false);

    fingerSpr = kit::Sprite::create();
    pressringsBmp = AssetPicture("CControlsHelper", "img/help/pressrings.png", false);
    fingerBmp = AssetPicture("CControlsHelper", "img/help/finger.png", true);
    // The rings are added before the finger so that they are drawn beneath it.
    fingerSpr->addChild(pressringsBmp);
    fingerSpr->addChild(fingerBmp);
    addChild(fingerSpr);

    surface = kit::Sprite::create();
    textField = kit::TextField::create();
    const char* font = "fonts/BaccaratUpright Regular.ttf";
    if (kit::Assets::exists(font)) textFormat.font = kit::Assets::getFont(font).fontName;
    textFormat.color = 0xFFFFFF;
    textFormat.size = 12;
    textField->setDefaultTextFormat(textFormat);
    textField->setAutoSize("left");
    textField->setEmbedFonts(true);
    surface->addChild(textField);
    addChild(surface);

    setVisible(false);
    fingerSpr->setAlpha(0);
    fingerSpr->setScaleX(ctx.geometry.gameScale);
    fingerSpr->setScaleY(ctx.geometry.gameScale);
    pressringsBmp->setVisible(false);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &CControlsHelper::OnAddedToStage);
}

void CControlsHelper::OnAddedToStage(kit::Event&) {
    // Listening stops after the first time on stage, so adding the helper again does not rebuild
    // the mask; UpdateViewport has to be called for that.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &CControlsHelper::OnAddedToStage);
    UpdateViewport();
}

void CControlsHelper::UpdateViewport() {
    viewport = kit::Shape::create();
    viewport->graphics().beginFill(0xFFFFFF, 1);
    // The height follows from the width alone: a screen width of 800 gives a mask 440 high.
    viewport->graphics().drawRect(0, 0, ctx.geometry._screenWidth, ctx.geometry._screenWidth * 0.55);
    viewport->graphics().endFill();
    setMask(viewport);
}

void CControlsHelper::Resize() {
    // The cast drops the fraction: a gameScale of 1.25 gives 17.5, so size 17.
    textFormat.size = static_cast<int>(14 * ctx.geometry.gameScale);
    textField->setTextFormat(textFormat);
    textField->setDefaultTextFormat(textFormat);
}

void CControlsHelper::ResetHelpDelay() {
    setVisible(false);
    helpDelay = g_myShotCount == 0 ? 120 : g_myShotCount == 1 ? 300 : 900;
    if (Users* users = ctx.view.users()) {
        const User* me = users->slot(0);
        if (me && me->wins > 1) helpDelay = 1200;
    }
    // The finger's position needs no reset here, because stage 0 sets it again on its first frame.
    fingerMotionStage = 0;
    fingerMotionType = 0;
    f_vx = f_vy = 0;
    fingerSpr->setScaleX(ctx.geometry.gameScale);
    fingerSpr->setScaleY(ctx.geometry.gameScale);
    pressringsBmp->setVisible(false);
}

void CControlsHelper::Process(bool shopShown) {
    const AimWidgets* view = ctx.widgets();
    const Console* console = ctx.console();
    // A press held on the close-up restarts the wait every frame, so the full delay begins only
    // once it is released.
    if (view && view->drawMiniCam && view->drawMiniCam->bMouseDown) {
        ResetHelpDelay();
        return;
    }
    // The wait pauses, without starting over, while the balls roll, the shop is open or the
    // game buttons are up.
    if (console && console->bActiveSim) return;
    if (shopShown) return;
    if (view && view->gameButtonsUp()) return;
    // A delay of 120 uses up 120 calls; the 121st is the first to get past this test.
    if (helpDelay > 0) {
        --helpDelay;
        return;
    }
    // The turn decides only whether the helper becomes visible; the gesture below steps on either
    // way. Once shown, it stays until ResetHelpDelay hides it.
    if (ctx.onTurn()) setVisible(true);
    if (ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE) ProcessAdvanced();
}

void CControlsHelper::ProcessAdvanced() {
    const Console* console = ctx.console();
    if (!console || console->SimStage != 0) return;
    const Ball* cueBall = console->balls.empty() ? nullptr : console->balls[0].get();
    if (!cueBall || (cueBall->m_flags & Ball::Flg_BALL_ACTIVE) == 0) return;
    const AimWidgets* view = ctx.widgets();
    const Cue* cue = view ? view->cue.get() : nullptr;
    if (cue && cue->select == 1) {
        if (fingerMotionType == 0)
            ProcessMotionVertical();
        else if (fingerMotionType == 1)
            ProcessMotionHorrizontal();
    }
    // Movement comes after the gesture step, so a velocity changed in this frame already counts.
    // In stage 0 the velocity is zero and the finger stays at its start point.
    spos_x += f_vx;
    spos_y += f_vy;
    fingerSpr->setX(spos_x);
    fingerSpr->setY(spos_y);
    fingerSpr->setAlpha(fingerAlpha);
}

void CControlsHelper::ProcessMotionVertical() { gestureStep(true); }

void CControlsHelper::ProcessMotionHorrizontal() { gestureStep(false); }

// A state machine that runs one stage per frame. A stage that waits on fingerDelay lasts one frame
// more than the number set, since the frame that finds 0 makes the switch: 30 means 31 frames.
void CControlsHelper::gestureStep(bool vertical) {
    const double s = ctx.geometry.gameScale;
    switch (fingerMotionStage) {
    case 0:  // fade in at the start point
        spos_x = (vertical ? 530 : 300) * ctx.geometry.gameScaleX;
        spos_y = vertical ? 320 * ctx.geometry.gameScaleY : 0;
        if (fingerAlpha < 1) {
            fingerAlpha += 0.05;
            return;
        }
        fingerMotionStage = 1;
        fingerDelay = 30;
        f_scale = -0.015 * s;
        pressringsBmp->setAlpha(0);
        pressringsBmp->setVisible(true);
        return;
    case 1:  // press: the finger shrinks ever less, the rings come up in the second half
        // The steps shrink by a tenth each frame and add up to about 0.13 of s over 31 frames, so
        // the finger ends near 0.87 of its normal scale.
        f_scale *= 0.9;
        fingerSpr->setScaleX(fingerSpr->scaleX() + f_scale);
        fingerSpr->setScaleY(fingerSpr->scaleY() + f_scale);
        if (fingerDelay < 15 && pressringsBmp->alpha() < 1) pressringsBmp->setAlpha(pressringsBmp->alpha() + 0.1);
        if (fingerDelay > 0) {
            --fingerDelay;
        } else {
            fingerMotionStage = 2;
            fingerDelay = 30;
        }
        return;
    case 2:  // hold
        if (fingerDelay > 0) {
            --fingerDelay;
        } else {
            fingerMotionStage = 3;
            fingerDelay = vertical ? 40 : 45;
        }
        return;
    case 3:  // drag: up for the vertical gesture, right for the horizontal one
        // The speed builds up by 0.2 * s a frame. The vertical drag's 41 frames end at 8.2 * s,
        // having covered about 172 * s.
        if (vertical)
            f_vy -= 0.2 * s;
        else
            f_vx += 0.2 * s;
        if (fingerDelay > 0)
            --fingerDelay;
        else
            fingerMotionStage = 4;
        return;
    case 4:  // release: the drag coasts while the finger fades
        if (vertical)
            f_vy *= 0.95;
        else
            f_vx *= 0.95;
        if (fingerAlpha > 0) {
            fingerAlpha -= 0.05;
            return;
        }
        fingerDelay = 10;
        fingerMotionStage = 5;
        // Repeated steps of 0.05 may not land exactly on zero, so the value is set outright before
        // the next fade-in.
        fingerAlpha = 0;
        return;
    case 5:  // pause, then the other gesture
        if (fingerDelay > 0) {
            --fingerDelay;
            return;
        }
        fingerMotionStage = 0;
        f_vx = f_vy = 0;
        // Undoes the shrinking of the press; without this each gesture would start smaller than
        // the last.
        fingerSpr->setScaleX(s);
        fingerSpr->setScaleY(s);
        pressringsBmp->setVisible(false);
        fingerMotionType = vertical ? 1 : 0;
        return;
    default: return;
    }
}
