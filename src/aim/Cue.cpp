// Cue: construction, the frame and the 20 ms step, aiming, the stroke, the cue messages.
#include "aim/Cue.h"

#include "aim/AimContext.h"
#include "aim/AimNeeds.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/Console.h"
#include "sim/Ball.h"
#include "aim/CPowerBar.h"
#include "aim/DrawMiniCam.h"
#include "aim/DrawSightLine.h"
#include "aim/MouseCtrl.h"
#include "base/FloatUtil.h"
#include "base/NumberText.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"
#include "view/AssetPicture.h"
#include "ui/FontEngine.h"

#include <cmath>

// Draws the cue beside the addressed ball and keeps its angle, power and tip offset. Local aiming
// enters through ProcessTriggered and UpdateCue, which set the angle at once; a received state
// enters through ServerUpdateCue, which sets a target that ProcessCueFromServer eases toward.
// Process runs the fade, the stroke and the swing's clock, while a 20 ms timer, started when the
// cue joins the stage, has ProcessCue place the picture from that clock. bReady and bHideCue
// decide whether it may be placed, and select decides which input is accepted.
const std::array<const char*, Cue::kSkins> Cue::kSkinPaths = {
    "img/cues/cue_house.png",       "img/cues/cue_blackwhite.png", "img/cues/cue_bluelightning.png",
    "img/cues/cue_protonpink.png",  "img/cues/cue_purplechrome.png", "img/cues/cue_wood.png",
    "img/cues/cue_dungeon.png",     "img/cues/cue_darkknight.png",  "img/cues/cue_meangreen.png",
    "img/cues/cue_emeraldgem.png",  "img/cues/cue_combatcamo.png",  "img/cues/cue_rosebud.png",
    "img/cues/cue_reddragon.png",   "img/cues/cue_royalblue.png",   "img/cues/cue_flamethrower.png",
    "img/cues/cue_killer.png"};

namespace {

// The room's user record at a slot, or null.
const User* userAt(const AimContext& ctx, int slot) {
    const Users* all = ctx.view.users();
    if (!all) return nullptr;
    const auto& users = all->users;
    // Also turns away the -1 that playerSlot gives for an empty seat.
    if (slot < 0 || slot >= static_cast<int>(users.size())) return nullptr;
    return &users[static_cast<std::size_t>(slot)];
}

// The room slot of the player in a seat of a table; -1 for an empty seat or no such table.
int playerSlot(const AimContext& ctx, int table, int seat) {
    const std::optional<TableSeats> rec = ctx.view.needs.tableSeats(table);
    const Users* users = ctx.view.users();
    const std::optional<std::string> uid = rec ? rec->SeatUid(seat) : std::nullopt;
    return uid && users ? users->GetUserIdxFromUID(*uid) : -1;
}

// A cue index as a skin: one the shop does not sell shows the house cue.
int skinOf(int cueIdx) { return cueIdx >= 0 && cueIdx < Cue::kSkins ? cueIdx : 0; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction, the frame and the 20 ms step
// ---------------------------------------------------------------------------------------------

Cue::Cue(AimContext& context, int cueIdx) : ctx(context) {
    spr = kit::Sprite::create();
    m_cueidx = skinOf(cueIdx);
    // All the skins are loaded here, but one at a time is a child of spr; UpdatePlayersCue swaps
    // the child without loading again.
    for (int i = 0; i < kSkins; ++i) {
        auto bmp = AssetPicture("Cue", kSkinPaths[static_cast<std::size_t>(i)]);
        // The picture's centre line on the sprite's axis, its left edge (the tip) at the origin.
        bmp->setY(bmp->y() - bmp->height() / 2);
        cues_bmp[static_cast<std::size_t>(i)] = std::move(bmp);
    }
    setX(0);
    setY(0);
    spr->addChild(cues_bmp[static_cast<std::size_t>(m_cueidx)]);
    addChild(spr);
    spr->setMouseEnabled(false);
    spr->addEventListener(kit::MouseEvent::CLICK, this, &Cue::Click);
    // Clipped to the table view.
    maskRect = kit::Sprite::create();
    maskRect->graphics().beginFill(0xFFFFFF);
    // A starting size that holds until Resize redraws the clip from the table's measured size.
    maskRect->graphics().drawRect(0, 0, 760, 414);
    maskRect->graphics().endFill();
    addChild(maskRect);
    spr->setMask(maskRect);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &Cue::OnAddedToStage);
    setMouseEnabled(false);
}

Cue::~Cue() {
    // The timer exists once the cue has joined the stage. Its callback is bound to this object, so
    // it has to be stopped and unhooked before the object goes.
    if (timer) {
        timer->stop();
        timer->removeEventListener(kit::TimerEvent::TIMER, this, &Cue::OnTimer);
    }
}

void Cue::OnAddedToStage(kit::Event&) {
    // Unhooked first, so that joining the stage again cannot start a second timer beside the
    // first.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &Cue::OnAddedToStage);
    timer = kit::Timer::create(20);
    timer->addEventListener(kit::TimerEvent::TIMER, this, &Cue::OnTimer);
    timer->start();
}

void Cue::OnTimer(kit::TimerEvent&) {
    const Console* c = ctx.console();
    // Drawn by the swing just while a ball is addressed and SimStage is 0; otherwise the picture
    // stays where it was last put.
    if (ball_select != -1 && c && c->SimStage == 0) ProcessCue();
}

void Cue::Process() {
    if (!bHideCue) {
        setVisible(true);
        setAlpha(alpha() < 1 ? std::min(1.0, alpha() + 0.1) : 1.0);
    } else if (alpha() > 0) {
        setAlpha(std::max(0.0, alpha() - 0.1));
    } else {
        setAlpha(0);
        setVisible(false);
    }
    // The stroke comes after the fade above so that its own alpha wins in the last frames.
    if (cueStrikeTimer > 0) {
        ShowCueStrike();
        --cueStrikeTimer;
        // The stroke fades over its last frames: with 15 left the alpha is 0.5, and at 0 the cue
        // is gone.
        if (cueStrikeTimer < 30) setAlpha(cueStrikeTimer / 30.0);
        if (cueStrikeTimer == 0) {
            setVisible(false);
            bReady = false;
            // Without this the fade at the top would bring the cue back on the next frame.
            bHideCue = true;
        }
        // Leaving here keeps the swing's clock, the cue messages and the easing still for as long
        // as the stroke plays.
        return;
    }
    const Console* c = ctx.console();
    if (ball_select == -1 || !c || c->SimStage != 0) return;
    cueingTimer += 0.1;
    ++ServerUpdateTimer;
    // The counter keeps rising while there is nothing to send, so the first change after a quiet
    // spell of 90 frames goes out at once.
    if (ctx.onTurn() && bUpdateServer && ServerUpdateTimer >= 90) {
        SendServerCue();
        ServerUpdateTimer = 0;
    }
    ProcessCueFromServer();
}

void Cue::ProcessCue() {
    if (bHideCue || !bReady) return;
    const double g = ctx.geometry.gameScale;
    const double p = cuePower * 0.25;
    // The gap swings between 2 and 2p + 12 in units of g. At 40 percent p is 10, so it runs from
    // 17 - 15 = 2 to 17 + 15 = 32. The clock gains 0.1 a frame and is multiplied by 0.8, so one
    // full swing takes about 79 frames.
    cueing_dist = ((p + 7) - std::cos(cueingTimer * 0.8) * (p + 5)) * g;
    const double a = cueAngle * DEG2RAD;
    // The cosine and sine of the gap run along the aim line, and the cueTipX terms run at right
    // angles to it. At angle 0 a tip offset shifts the cue in y alone. The cue lies on the same
    // side of the ball as the aim point, because the picture's tip is at the sprite's origin and
    // its body extends along cueAngle.
    sideOffsetX = ((cueing_dist + 10) * std::cos(a) + cueTipX * 12 * std::sin(a)) * g;
    sideOffsetY = ((cueing_dist + 10) * std::sin(a) - cueTipX * 12 * std::cos(a)) * g;
    spr->setX(_x + sideOffsetX);
    spr->setY(_y + sideOffsetY);
    spr->setRotation(cueAngle);
}

double Cue::GetShortAngle(double a, double b) {
    // fmod keeps the sign of b - a, which the last line uses to give the turn its direction. From
    // 350 to 10, c is -340, d is 340 and r is -20, so the result is +20: forward across zero
    // rather than 340 back.
    const double c = std::fmod(b - a, 360.0);
    const double d = std::fabs(c);
    const double r = d <= 180 ? d : d - 360;
    return c < 0 ? -r : r;
}

void Cue::ProcessCueFromServer() {
    // Exact equality is enough, because the snap below assigns the target itself.
    if (cueAngle == cueAngleTarget) return;
    // Local aiming leaves angles from -180 to 180, so negative ones are lifted by a full turn
    // before they are compared and traced.
    if (cueAngle < 0) cueAngle += 360;
    if (cueAngleTarget < 0) cueAngleTarget += 360;
    if (traceNextTurn) {
        traceNextTurn = false;
        KIT_TRACE("Cue", "ProcessCueFromServer",
                  "the cue turns from " + NumberText::realToText(std::round(cueAngle)) + " toward " +
                      NumberText::realToText(std::round(cueAngleTarget)) + " degrees");
    }
    const double d = GetShortAngle(cueAngle, cueAngleTarget) * 0.1;
    // The test is on the step, a tenth of the gap, so the snap covers a remaining gap of under 0.1
    // degrees. Without it the gap would shrink by a tenth each time and linger; with it a 90
    // degree turn ends in about 65 steps.
    if (std::fabs(d) < 0.01) {
        cueAngle = cueAngleTarget;
        KIT_TRACE("Cue", "ProcessCueFromServer",
                  "the cue turned to " + NumberText::realToText(std::round(cueAngle)) + " degrees");
    } else {
        // This may carry the angle past 360 on the way to a small target; GetShortAngle still
        // finds the short way, and the snap ends on the target's own value.
        cueAngle += d;
    }
}

// ---------------------------------------------------------------------------------------------
// Aiming
// ---------------------------------------------------------------------------------------------

void Cue::ProcessTriggered() {
    // Three cases in which pointer moves must leave the cue alone: the cue ball is held, the
    // player is not on turn, or a simulation is active.
    if (ctx.view.cueBallHeld) return;
    if (!ctx.onTurn()) return;
    const Console* c = ctx.console();
    if (c && c->bActiveSim) return;
    AimWidgets* view = ctx.widgets();
    const double tipX = view && view->drawMiniCam ? view->drawMiniCam->m_cuetip.x : 0;
    if (select == 1 && ball_select != -1) {
        // Without a screen aim the last pointer position is used again.
        if (const ScreenAim* screen = ctx.view.play.screenAim()) {
            sMouseX = screen->_lMouseX;
            sMouseY = screen->_lMouseY;
        }
        // A table-view position for the moment; UpdateCue replaces it with the stage position,
        // which the fine tuner then turns around.
        spos = CVector(_x, _y, 0);
        UpdateCue(sMouseX, sMouseY);
        // Kept apart from epos because the fine tuner turns this point afresh each time; its own
        // calls to UpdateCue change epos but not this.
        epos_orig = CVector(sMouseX, sMouseY, 0);
        bDoOnce = true;
        cueTipX = tipX;
        bUpdateServer = true;
    } else if (select == 2) {
        cueTipX = tipX;
        bUpdateServer = true;
        // The first move after the shot is set sends the state at once instead of waiting for the
        // 90 frames; aiming again in phase 1 arms this once more.
        if (bDoOnce) {
            bDoOnce = false;
            SendServerCue();
        }
    }
    // After an UpdateCue the angle equals its target and this does nothing.
    ProcessCueFromServer();
    bReady = true;
}

double Cue::PowerOf(double dxTable, double dyTable) {
    // An aim vector of (600, 800) is 1000 units long, giving 100 / 400 = 25 percent. From 4000
    // units on the result holds at 100.
    const double len = std::sqrt(dxTable * dxTable + dyTable * dyTable) * 0.1;
    return std::min(len, 400.0) / 400 * 100;
}

void Cue::UpdateCue(double x, double y, bool force, bool setPower) {
    // Phase 0 has no shot to aim, so the whole update is skipped unless the caller forces it.
    if (select < 1 && !force) return;
    if (force) bUpdateServer = true;
    // Refreshes _x and _y first, since the aim's origin on the next line is built from them.
    UpdateXY();
    spos = CVector(ctx.view.play.gameX() + _x, ctx.view.play.gameY() + _y, 0);
    epos = CVector(x, y, 0);
    vects = CVector(1, 0, 0);
    AimWidgets* view = ctx.widgets();
    if (setPower) {
        // Each axis is converted with its own factor before the length is taken, so the power
        // depends on table distance and not on the window's proportions.
        cuePower = PowerOf((x - spos.x) * ctx.geometry.ScreenToVPTableWidth, (y - spos.y) * ctx.geometry.ScreenToVPTableHeight);
        if (select >= 1 && view && view->powerBar) {
            // The percentage is written and the bar redrawn directly. Going through the bar's
            // UpdatePower would move the aim point and come back here.
            view->powerBar->powerPercent = cuePower;
            view->powerBar->UpdatePowerBar();
        }
    }
    // A pointer on the ball has no direction: the cue keeps the angle it had.
    const double dx = epos.x - spos.x, dy = epos.y - spos.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len > 0 && std::isfinite(len)) {
        vectd = CVector(dx / len, dy / len, 0);
        double dot = vects.x * vectd.x + vects.y * vectd.y;
        // Rounding can push the product of two unit vectors just past 1, where acos would return
        // NaN.
        dot = std::max(-1.0, std::min(1.0, dot));
        cueAngle = std::acos(dot) * RAD2DEG;
        // acos gives 0 to 180 and cannot tell up from down. For a direction of (0, -1) the product
        // is 0 and acos gives 90, which this turns into -90.
        if (vectd.y < 0) cueAngle = -cueAngle;
    }
    // The target moves along, or the easing would pull the cue back toward an older angle.
    cueAngleTarget = cueAngle;
    t_Vector3D = CVector(_x, _y, 0);
    if (view && view->drawSightLineCueBall) {
        DrawSightLine& line = *view->drawSightLineCueBall;
        const ScreenAim* screen = ctx.view.play.screenAim();
        const double screenWidth = screen ? screen->_screenWidth : ctx.geometry._screenWidth;
        line.UpdateSightLine(t_Vector3D, cueAngle, screenWidth, 4.0, 0xFFFFFF, false, 0.5);
        line.setVisible(true);
        line.setMouseEnabled(false);
        line.setMouseChildren(false);
    }
    UpdatePowerStr();
}

void Cue::UpdateXY() {
    // With no ball, or one the console does not have, _x and _y keep their last values.
    if (ball_select == -1) return;
    const Console* c = ctx.console();
    const Ball* b = c ? c->ball(ball_select) : nullptr;
    if (!b) return;
    _x = b->m_P.x * ctx.geometry.VPToScreenTableWidth;
    _y = b->m_P.y * ctx.geometry.VPToScreenTableHeight;
}

void Cue::UpdatePlayersCue() {
    const int table = ctx.view.local.tableIdx;
    const auto rules = ctx.view.needs.rulesNow();
    // Seat 0 counts as the one on turn while there are no rules to ask.
    const int slot = playerSlot(ctx, table, !rules || rules->turn1P ? 0 : 1);
    // An empty seat (or no table) shows the local player's own cue.
    const User* user = userAt(ctx, slot == -1 ? 0 : slot);
    if (!user) return;
    const int skin = skinOf(user->cueIdx);
    // Most updates end here, which spares removing and adding the same picture.
    if (skin == m_cueidx) return;
    spr->removeChildren();
    m_cueidx = skin;
    spr->addChild(cues_bmp[static_cast<std::size_t>(m_cueidx)]);
}

std::string Cue::PowerText(double power) {
    const double shown = power < 1 ? FloatUtil::fixedFloat(power, 1) : FloatUtil::fixedFloat(power, 0);
    return NumberText::realToText(shown) + "%";
}

void Cue::UpdatePowerStr() {
    AimWidgets* view = ctx.widgets();
    if (!view || !view->CuePowerText) return;
    view->CuePowerText->Create(_x + 6 * ctx.geometry.gameScaleX, _y + 12 * ctx.geometry.gameScaleY, PowerText(cuePower),
                               static_cast<int>(14 * ctx.geometry.gameScaleY), 0xFFFFFF, 0, 0, false, 0, false, 1.3, 5);
}

// ---------------------------------------------------------------------------------------------
// The stroke
// ---------------------------------------------------------------------------------------------

void Cue::ShowCueStrike() {
    // The tip's travel builds up with a speed that gains 0.2 and loses 2 percent each frame, so it
    // tends toward 9.8 pixels a frame whatever it began with.
    cueing_strikedist += cueing_strikedist_vel;
    cueing_strikedist_vel = (cueing_strikedist_vel + 0.2) * 0.98;
    const double limit = cueStrikePower + 5;
    // The tip starts 10 pixels out and moves in, going negative once it is past the ball's centre,
    // and stops at 5 - cueStrikePower. For a strike 400 units long the speed starts at 4 and the
    // limit is 25, so d is 6 after one frame, about 1.9 after two, and rests at -15.
    const double d = cueing_strikedist > limit ? 10 - limit : 10 - cueing_strikedist;
    const double a = cueAngle * DEG2RAD;
    spr->setX(std::cos(a) * d + _x + std::sin(a) * cueTipX * 17);
    spr->setY(std::sin(a) * d + _y - std::cos(a) * cueTipX * 17);
    spr->setRotation(cueAngle);
    spr->setVisible(true);
}

void Cue::StartStrike(const CVector& P, const CVector& Q) {
    // Phase 3 keeps SetBallSelect from taking a ball until ResetClick returns the phase to 0.
    select = 3;
    const double dx = P.x - Q.x, dy = P.y - Q.y, dz = P.z - Q.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Process counts this down and plays one frame of the stroke for each.
    cueStrikeTimer = 70;
    cueStrikePower = len * 0.05;
    cueing_strikedist_vel = len * 0.01;
    cueing_strikedist = 0;
    if (AimWidgets* view = ctx.widgets())
        for (DrawSightLine* line : {view->drawSightLineCueBall.get(), view->drawSightLineObjectBall.get()})
            if (line) line->setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// Phases and visibility
// ---------------------------------------------------------------------------------------------

bool Cue::SetBallSelect(int ball) {
    if (select != 0) return false;
    ball_select = ball;
    cuePower = 1;
    cueingTimer = 0;
    // Both are set alike, so the easing does not turn a newly addressed cue from the last shot's
    // angle.
    cueAngle = cueAngleTarget = 0;
    return true;
}

void Cue::ShowCue() {
    // The alpha is left as it is, so Process fades the cue in from there.
    setVisible(true);
    bReady = true;
    bHideCue = false;
}

void Cue::HideCue() {
    // Disappears at once, while the alpha goes on falling in Process; a ShowCue soon after starts
    // from whatever is left.
    setVisible(false);
    bReady = false;
    bHideCue = true;
}

namespace {
// Players and watchers at the local player's table.
int usersAtMyTable(const AimContext& ctx) {
    const Users* users = ctx.view.users();
    if (!users) return 0;
    return users->GetTotalUsersAtTable(ctx.view.local.tableIdx);
}
} // namespace

void Cue::ResetClick() {
    KIT_TRACE("Cue", "ResetClick", "Reset Click -1");
    select = 0;
    ball_select = -1;
    // Told to the others just when there is a table, it is the local player's turn and someone
    // else is there.
    if (ctx.view.local.tableIdx != -1 && ctx.onTurn() && usersAtMyTable(ctx) > 1)
        if (Outbox* out = ctx.view.outbox()) out->SendServerCancelShot();
}

void Cue::SendServerCue() {
    // With nobody else at the table there is no one to show the aim to.
    if (ctx.view.local.tableIdx == -1 || usersAtMyTable(ctx) <= 1) return;
    // Once the shot clock has run out the turn is the server's to pass: an aim sent now would
    // reach it from a seat no longer on turn.
    if (ctx.needs.shotClockRanOut()) return;
    const AimWidgets* view = ctx.widgets();
    cueTipX = select == 1 && view && view->drawMiniCam ? view->drawMiniCam->m_cuetip.x : 0;
    const User* me = userAt(ctx, 0);
    if (Outbox* out = ctx.view.outbox()) out->SendServerCue(cueAngle, cuePower, cueTipX, me ? me->cueIdx : 0, ball_select);
    // The early returns above leave the flag set, so Process tries again after the next 90 frames.
    bUpdateServer = false;
}

void Cue::ServerUpdateCue(double angle, double power, double tipOffset, int ball) {
    // The angle alone is eased; ball, power and tip offset take effect at once.
    cueAngleTarget = angle;
    traceNextTurn = cueAngle != cueAngleTarget;
    ball_select = ball;
    cuePower = power;
    cueTipX = tipOffset;
    // Must follow the new ball_select, since it looks that ball up, and must come before
    // ProcessCue, which places the cue from _x and _y.
    UpdateXY();
    UpdatePlayersCue();
    // Does nothing if the cue was hidden or not ready until now; the flags set below let the next
    // timer step place it.
    ProcessCue();
    setVisible(true);
    bReady = true;
    bHideCue = false;
}

void Cue::Resize() {
    maskRect->graphics().clear();
    maskRect->graphics().beginFill(0xFFFFFF);
    maskRect->graphics().drawRect(0, 0, static_cast<int>(ctx.geometry._tableWidth), static_cast<int>(ctx.geometry._tableHeight));
    maskRect->graphics().endFill();
    spr->setScaleX(ctx.geometry._scaleFactor * 0.8);
    spr->setScaleY(ctx.geometry._scaleFactor * 0.8);
    // The ball's pixel place moved with the table: the cue follows it now, not at the next aim.
    UpdateXY();
    ProcessCue();
    // The power by the cue is written at the ball's place and the window's scale: written
    // again for both, or it stays where and as large as the old size had it until the pointer
    // moves.
    if (const AimWidgets* view = ctx.widgets(); view && view->CuePowerText && view->CuePowerText->exists(0)) UpdatePowerStr();
}

void Cue::Click(kit::MouseEvent&) {
    AimWidgets* view = ctx.widgets();
    if (!view || !view->mouseCtrl) return;
    // The current stage pointer is passed on, since a position relative to the moved and turned
    // cue would be of no use to the table.
    const kit::Point p = aim::stagePointer();
    view->mouseCtrl->Click(p.x, p.y);
}
