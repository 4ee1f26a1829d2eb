// BallSprite: the picture; pointer input and ball in hand.
#include "view/BallSprite.h"
#include "view/ViewContext.h"
#include "view/ViewNeeds.h"
#include "base/DisplayOptions.h"
#include "base/LocalPlayer.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"

#include "comms/Outbox.h"
#include "proto/GameMessages.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Scheduler.h"
#include "kit/Sprite.h"
#include "kit/Trace.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/CueBallPlace.h"
#include "view/BallView.h"
#include "view/TablePlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero; a value no int can hold (never a real table position) gives 0.
std::int32_t truncToInt(double v) {
    if (!std::isfinite(v) || v <= std::numeric_limits<std::int32_t>::min() - 1.0 ||
        v >= std::numeric_limits<std::int32_t>::max() + 1.0)
        return 0;
    return static_cast<std::int32_t>(v);
}

// A ball picture from the asset store, or null (nothing drawn) with a trace line when the
// store has no such picture: a missing file must not stop the table.
std::shared_ptr<kit::BitmapData> ballPicture(const std::string& id) {
    if (kit::Assets::exists(id)) return kit::Assets::getBitmapData(id);
    KIT_TRACE("Ball", "ballPicture", "no picture \"" + id + "\"");
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

BallSprite::BallSprite(Ball& b, BallView& view) : ball(b), view_(view), ctx(view.ctx) {
    spr = kit::Sprite::create();
    spr->setName("ball_spr");
    bmp = kit::Bitmap::create(ballPicture(ball.bmpName));
    spr->addChild(bmp);
    Sync();
    if (ball.m_bListening) installListeners();
}

BallSprite::~BallSprite() {
    // The table layer may keep the sprite alive after the ball is gone: it must not reach
    // back into a dead ball, nor stay dragged.
    removeListeners();
    if (ball.g_CubBallGrab) spr->stopDrag();
    if (auto* p = spr->parent()) p->removeChild(spr.get());
}

void BallSprite::Sync() {
    spr->setVisible(ball.sprVisible);
    spr->setAlpha(ball.sprAlpha);
}

void BallSprite::Place(double sx, double sy) {
    spr->setX(sx);
    spr->setY(sy);
    spr->setX(spr->x() - bmp->width() * 0.5);
    spr->setY(spr->y() - bmp->height() * 0.5);
}

void BallSprite::PlaceAtBall() { Place(ball.MyApp->V2Sx(ball.m_P.x), ball.MyApp->V2Sy(ball.m_P.y)); }

void BallSprite::PictureChanged() {
    if (auto data = ballPicture(ball.bmpName)) bmp->setBitmapData(data);
}

void BallSprite::SyncListening() {
    if (ball.m_bListening)
        installListeners();
    else
        removeListeners();
}

void BallSprite::Resize() {
    double scale = ctx.geometry._scaleFactor * 0.49;
    // The cue ball's picture is drawn at half size.
    if (ball.m_colour == 0) scale *= 2;
    bmp->setScaleX(scale);
    bmp->setScaleY(scale);
    PlaceAtBall();
}

// ---------------------------------------------------------------------------------------------
// Pointer input and ball in hand
// ---------------------------------------------------------------------------------------------

void BallSprite::installListeners() {
    if (downToken_ != 0) return;
    downToken_ = spr->addEventListener<kit::MouseEvent>(kit::MouseEvent::MOUSE_DOWN,
                                                       [this](kit::MouseEvent& e) { OnMouseDown(e); });
    upToken_ = spr->addEventListener<kit::MouseEvent>(kit::MouseEvent::MOUSE_UP,
                                                     [this](kit::MouseEvent& e) { OnMouseUp(e); });
    // A ball resting on a pocket's lip or against a cushion may lie under a widget on the rail:
    // the press the player aims at the ball is still the ball's.
    spr->setPressClaim([this](const kit::InteractiveObject& over) { return view_.BallTakesPressOver(ball, over); });
}

void BallSprite::removeListeners() {
    if (downToken_ == 0) return;
    spr->removeEventListener(kit::MouseEvent::MOUSE_DOWN, downToken_);
    spr->removeEventListener(kit::MouseEvent::MOUSE_UP, upToken_);
    spr->setPressClaim(nullptr);
    downToken_ = upToken_ = 0;
}

void BallSprite::OnMouseDown(kit::MouseEvent&) {
    KIT_TRACE("Ball", "OnMouseDown", "Ball OnMouseDown");
    ctx.needs.tablePressed();
    view_.ShopShow(false);
    if (ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_PC) Click();
    view_.SetBallMouseDown(true);
    // On a touch screen a press on a ball picks the cue ball up for placing instead.
    ctx.cueBallHeld = ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE;
    ball.MyApp->ProcessMouseMove(ctx.needs.frameInput());
}

void BallSprite::OnMouseUp(kit::MouseEvent&) { MouseUp(view_); }

void BallSprite::MouseUp(BallView& view) {
    view.ctx.cueBallHeld = false;
    view.SetBallMouseDown(false);
}

void BallSprite::OnMouseOver(kit::MouseEvent&) {
    ball.m_bMouseOver = true;
    ball.select_counter = 0;
    if (ball.m_idx == 0) view_.MouseOverCueBall();
}

void BallSprite::OnMouseOut(kit::MouseEvent&) {
    ball.m_bMouseOver = false;
    if (ball.m_idx == 0) view_.MouseOutCueBall();
}

void BallSprite::Click() {
    KIT_TRACE("Ball", "Click", "Ball Click");
    if (!ball.Motionless()) return;
    int t = -1;
    if (!view_.MayChooseBall(t)) return;
    if (!view_.GetSimEnd(t)) return;
    view_.CueSetBallSelect(ball.m_idx);
    const kit::Point p = kit::Scheduler::instance().pointer();
    view_.MouseCtrlClick(p.x, p.y, true);
}

void BallSprite::SetPosition(int x, int y) {
    view_.MouseCtrlResetClick(true);
    g_oldx = truncToInt(ball.MyApp->V2Sx(ball.m_P.x));
    g_oldy = truncToInt(ball.MyApp->V2Sy(ball.m_P.y));
    Place(x, y);
    ball.m_P.x = ball.MyApp->S2Vx(x);
    ball.m_P.y = ball.MyApp->S2Vy(y);
    if (ball.view3DReady()) view_.UpdateSphereTransform(ball.m_idx, ball.m_P);
}

void BallSprite::CueBallGrab() {
    ball.g_CubBallGrab = true;
    ctx.display.g_bCueBallGrab = true;
    spr->startDrag(false, CueBallDragRegion());
}

kit::Rectangle BallSprite::CueBallDragRegion() const {
    // The rules' region for the ball's centre, moved by the picture's half size: the held
    // ball can never be dragged where the rules refuse it.
    const cueplace::Area a = cueplace::Region(view_.IsBreak());
    const Console& c = *ball.MyApp;
    const double hw = bmp->width() * 0.5, hh = bmp->height() * 0.5;
    const double left = c.V2Sx(a.left) - hw, top = c.V2Sy(a.top) - hh;
    return kit::Rectangle(left, top, c.V2Sx(a.right) - hw - left, c.V2Sy(a.bottom) - hh - top);
}

void BallSprite::ClampToCueBallRegion(int& cx, int& cy) const {
    const kit::Rectangle r = CueBallDragRegion();
    const double hw = bmp->width() * 0.5, hh = bmp->height() * 0.5;
    // Rounded inward, so the truncated place still lies inside.
    const int left = static_cast<int>(std::ceil(r.x + hw)), right = static_cast<int>(std::floor(r.x + r.width + hw));
    const int top = static_cast<int>(std::ceil(r.y + hh)), bottom = static_cast<int>(std::floor(r.y + r.height + hh));
    if (left <= right) cx = std::clamp(cx, left, right);
    if (top <= bottom) cy = std::clamp(cy, top, bottom);
}

void BallSprite::ProcessTriggered() {
    if (ball.m_colour != 0 || !Ball::TestFlag(ball.m_flags, Ball::Flg_BALL_ACTIVE) ||
        Ball::TestFlag(ball.m_flags, Ball::Flg_BALL_POTTED) || !ball.g_CubBallGrab)
        return;
    ball.m_P.x = ball.MyApp->S2Vx(bmp->width() * 0.5 + spr->x());
    ball.m_P.y = ball.MyApp->S2Vy(bmp->height() * 0.5 + spr->y());
    if (ball.view3DReady()) view_.UpdateSphereTransform(ball.m_idx, ball.m_P);
}

void BallSprite::CueBallRelease() {
    if (!ball.g_CubBallGrab) return;
    spr->stopDrag();
    ball.g_CubBallGrab = false;
    ctx.display.g_bCueBallGrab = false;
    // The place is checked as it will travel, narrowed to single precision: every other
    // client checks that very place by the same rule.
    const double placedX = static_cast<float>(ball.m_P.x), placedY = static_cast<float>(ball.m_P.y);
    if (!cueplace::Problem(*ball.MyApp, placedX, placedY, view_.IsBreak()).empty()) {
        TableText t;
        t.text = kPlacementRefused;
        // Over the cloth's middle at the table view's scale, as at 950x700: unscaled it would
        // stand over the rack's side in a larger window. It shows for seconds: a window resized
        // meanwhile places and sizes it as a window opened there.
        t.follow = [](const Geometry& g) {
            return FontEngineSpot{380 * g._scaleFactor, 235 * g._scaleFactor, truncToInt(g.gameScale * 18)};
        };
        const FontEngineSpot at = t.follow(ctx.geometry);
        t.x = at.x;
        t.y = at.y;
        t.size = at.size;
        t.colour = 0xAACCAA;
        t.fade = true;
        t.fadeDelay = 1000;
        t.centred = true;
        view_.ShowTableInfoTextSub(t);
        // Back to where it lay before it was last put under the pointer; nothing is sent.
        SetPosition(g_oldx, g_oldy);
        return;
    }
    // The cue-ball message carries single-precision reals; the placing client keeps the same
    // rounded place, so its replay of the next strike starts where every other client's does.
    ball.m_P.x = placedX;
    ball.m_P.y = placedY;
    if (ball.view3DReady()) view_.UpdateSphereTransform(ball.m_idx, ball.m_P);
    SendCueBallPlace();
    view_.CueBallPlaced(ball);
}

void BallSprite::SendCueBallPlace() {
    Outbox* out = ctx.outbox();
    const int table = ctx.local.tableIdx;
    if (!out || table == -1) return;
    // The play controller's cue ball, where every client's replay of the next strike reads it.
    const Console* console = ctx.play.console();
    const Ball* cueBall = console && !console->balls.empty() ? console->balls[0].get() : nullptr;
    if (!cueBall) return KIT_TRACE("BallSprite", "SendCueBallPlace", "no cue ball; nothing sent");
    out->Send(proto::CueBallPlace{table, "all", cueBall->m_P.x, cueBall->m_P.y});
}

bool BallSprite::CheckHitTest(double x, double y, double radius) {
    dx = spr->x() + bmp->width() * 0.5 - x;
    dy = spr->y() + bmp->height() * 0.5 - y;
    return dx * dx + dy * dy < radius * radius;
}
