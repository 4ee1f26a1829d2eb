// DrawAimFineTuner: the track and the knob, the grab, the turn, the fade.
#include "aim/DrawAimFineTuner.h"

#include "aim/AimContext.h"
#include "aim/AimWidgets.h"
#include "aim/CCallShots.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/Console.h"
#include "sim/Ball.h"
#include "view/DrawTable.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "kit/Geom.h"
#include "kit/Trace.h"

#include <cmath>

namespace {

// Draws a small vertical track with a knob that turns an already set aim by fractions of a degree.
// A grab starts a vertical drag, and while it lasts ProcessTriggered converts the knob's distance
// from the middle into an angle, turns the original aim point around the ball and hands the result
// to the cue. ProcessEnterFrame runs the fade and, once it is invisible, tells the view that the
// tuner is no longer wanted. Presses on a call-shot marker, or outside phase 2, are passed on to
// the table.
constexpr int kFadeFrames = 60;

int cueSelect(const AimContext& ctx) {
    const AimWidgets* view = ctx.widgets();
    // Without a cue the result is -1, which equals no phase, so the tests against 2 fail as they
    // should.
    return view && view->cue ? view->cue->select : -1;
}

} // namespace

DrawAimFineTuner::DrawAimFineTuner(AimContext& context) : ctx(context) {
    const double g = ctx.geometry.gameScale;
    bFineTunerOn = false;
    // Starts as if the pointer were over it, so it fades in by itself and stays until a MOUSE_OUT
    // arrives.
    bMouseOver = true;
    finetuner_bg = kit::Sprite::create();
    kit::Graphics& tg = finetuner_bg->graphics();
    tg.beginFill(0x000000, 0.2);
    tg.drawRoundRect(0, 0, 20 * g, 140 * g, 5, 5);
    tg.endFill();
    addChild(finetuner_bg);
    spr = kit::Sprite::create();
    kit::Graphics& kg = spr->graphics();
    kg.beginFill(0xFFFFFF, 0.3);
    kg.drawRoundRect(0, 0, 18 * g, 40 * g, 4, 4);
    kg.endFill();
    spr->setButtonMode(true);
    addChild(spr);
    // Comes after both shapes are drawn, since it centres the knob from their measured sizes.
    Reset();
    AddEventListeners();
    setAlpha(0);
    _fadeDelay = kFadeFrames;
}

DrawAimFineTuner::~DrawAimFineTuner() = default;

void DrawAimFineTuner::AddEventListeners() {
    spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawAimFineTuner::OnAimFineTunerGrab);
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawAimFineTuner::OnMouseDown);
    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &DrawAimFineTuner::OnMouseOver);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &DrawAimFineTuner::OnMouseOut);
    spr->setButtonMode(true);
}

void DrawAimFineTuner::RemoveEventListeners() {
    spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawAimFineTuner::OnAimFineTunerGrab);
    removeEventListener(kit::MouseEvent::MOUSE_DOWN, this, &DrawAimFineTuner::OnMouseDown);
    removeEventListener(kit::MouseEvent::MOUSE_OVER, this, &DrawAimFineTuner::OnMouseOver);
    removeEventListener(kit::MouseEvent::MOUSE_OUT, this, &DrawAimFineTuner::OnMouseOut);
    spr->setButtonMode(false);
}

// The tuner is placed where the shot was set, which may be on a call-shot marker: the marker
// shows through it and the player presses the marker, so the press is the marker's.
int DrawAimFineTuner::MarkerUnder(const kit::MouseEvent& e) const {
    const AimWidgets* view = ctx.widgets();
    const CCallShots* calls = view && view->drawTable ? view->drawTable->callShotsCtrl.get() : nullptr;
    return calls ? calls->MarkerAt({e.stageX, e.stageY}) : -1;
}

void DrawAimFineTuner::OnAimFineTunerGrab(kit::MouseEvent& e) {
    // The cue has an aim to refine only in phase 2, once the shot is set.
    if (cueSelect(ctx) != 2) return;
    if (MarkerUnder(e) != -1) return;  // the tuner's own press handler calls the pocket
    // Vertical only: a zero-width box fixes x.
    const double trackH = finetuner_bg->height(), knobH = spr->height();
    // The knob's top edge may run from 1 to trackH - 1 - knobH, which keeps a one pixel margin at
    // both ends: 1 to 99 for a track of 140 and a knob of 40.
    spr->startDrag(false, kit::Rectangle(fineTunerXPos - spr->width() * 0.5, 1, 0, trackH - 2 - knobH));
    bFineTunerOn = true;
}

void DrawAimFineTuner::OnAimFineTunerRelease() {
    spr->stopDrag();
    // Ends the turning in ProcessTriggered and lets the fade-out begin once the pointer has left.
    bFineTunerOn = false;
}

void DrawAimFineTuner::OnMouseDown(kit::MouseEvent& e) {
    // Checked before the phase, so a marker under the tuner can be called at any time.
    if (const int pocket = MarkerUnder(e); pocket != -1) {
        AimWidgets* view = ctx.widgets();
        KIT_TRACE("DrawAimFineTuner", "OnMouseDown", "the press lies on pocket " + std::to_string(pocket) + "'s marker");
        // A pocket other than -1 means MarkerUnder found the view, the table and its call-shot
        // control, so they need no second check.
        view->drawTable->callShotsCtrl->CallPocket(pocket);
        return;
    }
    // From here on the press belongs to the knob, and passing it to the table would count as a
    // click there.
    if (cueSelect(ctx) == 2) return;
    // Before the shot is set the tuner is just more of the table.
    AimWidgets* view = ctx.widgets();
    const kit::Point p = aim::stagePointer();
    if (view && view->mouseCtrl) view->mouseCtrl->Click(p.x, p.y);
}

void DrawAimFineTuner::OnMouseOver(kit::MouseEvent&) { bMouseOver = true; }

void DrawAimFineTuner::OnMouseOut(kit::MouseEvent&) { bMouseOver = false; }

double DrawAimFineTuner::TurnDegrees(double offset, double trackHeight, double knobHeight) {
    // For a track of 140 and a knob of 40 this is 30. It scales the curve and is not the end of
    // the knob's travel, which reaches 49 either way.
    double m = trackHeight * 0.5 - knobHeight;
    if (m == 0 || !std::isfinite(offset) || !std::isfinite(m)) return 0;
    // Takes the sign of the offset so that offset / m is positive and pow gets a base above 1.
    if (offset < 0) m = -m;
    const double v = offset * std::pow(offset / m + 1, 0.4);
    // Squaring makes the middle very fine and the ends coarser. With m at 30, an offset of 10
    // gives v of about 11.2 and 0.022 degrees, while 49 gives about 72.2 and 0.93 degrees. The
    // sign lost in the square is put back below.
    const double a = (v / 75) * (v / 75);
    return v < 0 ? -a : a;
}

void DrawAimFineTuner::Turn(double cx, double cy, double x, double y, double degrees, double& outX, double& outY) {
    const double e = degrees * DEG2RAD;
    const double dx = x - cx, dy = y - cy;
    // With y pointing down, positive degrees turn counterclockwise on the screen: (100, 0) around
    // the origin by 90 becomes (0, -100). The distance to the centre is kept.
    outX = cx + dx * std::cos(e) + dy * std::sin(e);
    outY = cy + dy * std::cos(e) - dx * std::sin(e);
}

void DrawAimFineTuner::ProcessTriggered() {
    if (ctx.display.g_bContrlType != DisplayOptions::CONTROL_TYPE_PC || !bFineTunerOn) return;
    AimWidgets* view = ctx.widgets();
    Cue* cue = view ? view->cue.get() : nullptr;
    if (!cue) return;
    const double trackH = finetuner_bg->height(), knobH = spr->height();
    // Centre of the knob less centre of the track: negative above the middle, 0 at rest.
    const double f = spr->y() + knobH * 0.5 - trackH * 0.5;
    // Always from the aim as it was set: the turn depends only on where the knob is.
    double X = 0, Y = 0;
    Turn(cue->spos.x, cue->spos.y, cue->epos_orig.x, cue->epos_orig.y, TurnDegrees(f, trackH, knobH), X, Y);
    if (!std::isfinite(X) || !std::isfinite(Y)) {
        KIT_TRACE("DrawAimFineTuner", "ProcessTriggered", "an aim point that is not a number is ignored");
        return;
    }
    // Not forced, and with the power left alone: a fine turn changes direction only.
    cue->UpdateCue(X, Y, false, false);
    if (Console* console = ctx.console()) console->TestBall(ctx.view.needs.frameInput(), X, Y, true);
    // The stored pointer follows the turned point, so code that reads the last aim from the screen
    // gets the refined one.
    if (ScreenAim* screen = ctx.view.play.screenAim()) {
        screen->_lMouseX = X;
        screen->_lMouseY = Y;
    }
}

void DrawAimFineTuner::ProcessEnterFrame() {
    if (bMouseOver || bFineTunerOn) {
        // The delay is armed again once the fade-in is complete, so the countdown starts in full
        // after the pointer leaves.
        if (alpha() < 1)
            setAlpha(alpha() + 0.1);
        else
            _fadeDelay = kFadeFrames;
        return;
    }
    // Waits 60 frames at the present alpha before the fade-out of 0.05 a frame, about 20 frames
    // from full.
    if (_fadeDelay > 0) {
        --_fadeDelay;
        return;
    }
    if (alpha() > 0) setAlpha(alpha() - 0.05);
    // The view is told just while it still holds this tuner and not another. It is the last step,
    // so nothing here uses the tuner after that call.
    if (alpha() <= 0)
        if (AimWidgets* view = ctx.widgets())
            if (view->drawAimFineTuner.get() == this) view->fineTunerWanted(false);
}

void DrawAimFineTuner::Reset() {
    fineTunerXPos = finetuner_bg->width() * 0.5;
    fineTunerYPos = finetuner_bg->height() * 0.5;
    // Puts the knob's centre on the track's centre, where ProcessTriggered measures an offset of 0
    // and the aim is not turned.
    spr->setX(fineTunerXPos - spr->width() * 0.5);
    spr->setY(fineTunerYPos - spr->height() * 0.5);
}

void DrawAimFineTuner::CentreOn(double x, double y) {
    const double scale = ctx.geometry._scaleFactor;
    // The negated test also refuses a NaN scale, and a scale of 0 would make the division below
    // meaningless.
    if (!std::isfinite(x) || !std::isfinite(y) || !(scale > 0)) {
        KIT_TRACE("DrawAimFineTuner", "CentreOn", "a point that is not a number is ignored");
        return;
    }
    // Stored free of the scale so that Resize can apply the new one: 300 at a scale of 1.5 is kept
    // as 200 and comes back as 400 at a scale of 2.
    centre_ = kit::Point{x / scale, y / scale};
    setX(x - width() * 0.5);
    setY(y - height() * 0.5);
}

void DrawAimFineTuner::Resize() {
    // Where the shot was set, on the cloth by the cue ball, which the table's scale moves: moved
    // to the cloth's left it would jump away from the ball it turns at every resize.
    if (centre_) {
        const double scale = ctx.geometry._scaleFactor;
        setX(centre_->x * scale - width() * 0.5);
        setY(centre_->y * scale - height() * 0.5);
        return;
    }
    // The place used until CentreOn has been given a point.
    setX(15);
    setY(ctx.geometry.TABLE_CLOTH_HEIGHT * 0.5 + 30);
}
